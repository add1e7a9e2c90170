#pragma once

#include "trakko/SettingsRow.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kavo {

// A widget that draws a custom control of a settings page. The renderer
// calls show() once after making it and again on every refresh, with
// signals blocked; the widget reports the user's changes through the
// control's callbacks (its CustomValue, or chosen/pressed).
class CustomSettingsWidget {
public:
    // Runs a user action with the control's current callbacks.
    using Act = std::function<void(const std::function<void(const SettingsControl&)>&)>;

    virtual ~CustomSettingsWidget() = default;
    virtual void show(const SettingsControl& control) = 0;

    // Set by the renderer: the widget reports every user action through it.
    Act act;
};

// Turns settings pages into widgets: groups as rounded cards of rows, each
// row a title, a hint and its controls. Controls answer the user only
// (clicked, activated, text edited), never a value set from code, and
// every user action is followed, on the next pass of the event loop, by
// afterAction, so a page is never rebuilt inside the signal of one of its
// own controls. Main thread only.
class SettingsRowRenderer {
public:
    // Makes the widget for a custom control; it must also be a
    // CustomSettingsWidget.
    using CustomFactory = std::function<QWidget*(const SettingsControl&, QWidget* parent)>;

    SettingsRowRenderer();
    ~SettingsRowRenderer();
    SettingsRowRenderer(const SettingsRowRenderer&) = delete;
    SettingsRowRenderer& operator=(const SettingsRowRenderer&) = delete;

    // Called on the next pass of the event loop after each user action.
    std::function<void()> afterAction;

    void addCustom(const std::string& customKind, CustomFactory factory);

    // The page's groups stacked in a new widget of `groupWidth` points,
    // replacing what an earlier render() made. A group with the same key
    // and shape as one of the earlier page moves over with its widgets;
    // the rest of the old widgets go later, never at once.
    QWidget* render(const SettingsPage& page, int groupWidth, QWidget* parent);
    // Brings the rendered widgets in line with `page` without making or
    // deleting any, with their signals blocked; false (and nothing changed)
    // when the page's shape differs from the rendered one and it has to be
    // rendered anew.
    bool refresh(const SettingsPage& page);

    // The widget rendered for the control with this key, while it exists.
    QWidget* widget(const std::string& key) const;

    // One control on its own, for a header or a toolbar; it answers like
    // the controls of a page, and refresh(control) updates it.
    QWidget* renderControl(const SettingsControl& control, QWidget* parent);
    void refreshControl(const SettingsControl& control);

private:
    struct Entry {
        QPointer<QWidget> widget;
        SettingsControl control;
    };
    struct RowLabels {
        QPointer<QWidget> row;
        QPointer<QWidget> separator;
        QPointer<QWidget> title;
        QPointer<QWidget> hint;
    };

    // A rendered group, with the keys its rows and controls registered.
    struct Group {
        QPointer<QWidget> widget;
        std::string shape;
        std::vector<std::string> rowKeys;
        std::vector<std::string> controlKeys;
    };

    QWidget* makeGroup(const SettingsGroup& group, int width, QWidget* parent);
    QWidget* makeRow(const SettingsRow& row, QWidget* parent);
    QWidget* makeControl(const SettingsControl& control, QWidget* parent);
    void apply(const SettingsControl& control);
    void applyAll(const SettingsPage& page);
    void applyRow(const SettingsRow& row);
    // Runs a user action of the control `key` with its current callbacks,
    // then posts afterAction.
    void act(const std::string& key, const std::function<void(const SettingsControl&)>& action);

    std::map<std::string, CustomFactory> factories_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, RowLabels> rows_;
    std::map<std::string, Group> groups_;
    std::set<std::string> standalone_;
    std::map<std::string, QPointer<QStandardItemModel>> popupModels_;
    bool rendering_ = false;
    std::string shape_;
    QPointer<QWidget> page_;
    // Stands for this renderer in posted calls; gone with it.
    std::unique_ptr<QObject> token_;
};

} // namespace kavo
