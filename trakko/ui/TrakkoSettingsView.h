#pragma once

#include "core/AppLanguage.h"
#include "trakko/Keyboard.h"
#include "trakko/TrakkoSettingsModel.h"
#include "trakko/ui/SettingsRowRenderer.h"
#include "trakko/ui/SettingsScroll.h"

#include <QWidget>
#include <string>

class QLabel;
class QScrollArea;

namespace kavo {

class TrakkoController;

// The gesture settings: a header with "Redar" and the feature switch, and
// under it one of the four pages in a scrolling area, groups 560 points
// wide. Drawn from TrakkoSettingsModel; a change of the store brings the
// controls in line in place, or renders the page anew on the next pass of
// the event loop when its shape changed. The appearance setting picks the
// palette of this view alone. Main thread only.
class TrakkoSettingsView final : public QWidget {
public:
    TrakkoSettingsView(TrakkoController& controller, const KeyboardLayout& layout,
                       AppLanguage language, QWidget* parent = nullptr);
    ~TrakkoSettingsView() override;

    // 0 Gestures, 1 Shortcuts, 2 Ignored apps, 3 General; anything else is
    // ignored. Another page than the one on show takes the keyboard focus
    // away from the window first.
    void showSection(int section);
    // The store changed: controls follow in place, or the page is rendered
    // anew later. Writes nothing.
    void refresh();

    TrakkoSettingsModel& model() { return model_; }
    SettingsRowRenderer& renderer() { return renderer_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The user is typing: the focus is in a text field of this view or in
    // a shortcut editor.
    bool userTyping() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringUpToDate();
    void followAppearance();

    TrakkoController& controller_;
    Keyboard keyboard_;
    AppLanguage language_;
    TrakkoSettingsModel model_;
    SettingsRowRenderer renderer_;
    SettingsScroll* scroll_ = nullptr;
    QWidget* headerBand_ = nullptr;
    QWidget* headerSwitch_ = nullptr;
    std::string appearance_;
};

} // namespace kavo
