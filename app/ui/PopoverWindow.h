#pragma once

#include "app/MenuState.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kavo {

class MenuModel;
class Switch;

// The tray icon's popover: a small frameless window with the readiness
// line, the month's cost, the two feature switches, the latest text and
// the ways into the dashboard, drawn from MenuModel. It closes when it
// loses focus, on Escape, on a second click on the icon and when one of its
// buttons opens the dashboard. A tool window rather than a Qt popup, so
// screen readers find it.
class PopoverWindow final : public QWidget {
public:
    explicit PopoverWindow(MenuModel& model);

    // Redraws from the model; does nothing while closed (showing redraws).
    void refresh();
    // Opens it, unless it is open, with its top-left corner where `place`
    // puts a popover of its size for what it shows now.
    void open(const std::function<QPoint(QSize)>& place);
    // Closes it when open, else opens it. A click on the icon that closed
    // it by taking the focus away must not open it again at once.
    void toggle(const std::function<QPoint(QSize)>& place);

    // Runs just before it opens, so what it shows is read fresh (the
    // session looks at the permissions again).
    std::function<void()> beforeOpening;
    // Told true when it opens and false when it closes.
    std::function<void(bool open)> onOpenChanged;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const MenuState& state);
    // The size it opens at for the state applied last.
    QSize openSize() const;
    void rebuildGestureRows(const MenuState& state);

    MenuModel& model_;
    std::optional<MenuState> shown_;
    QElapsedTimer sinceClosed_;
    QLabel* readiness_ = nullptr;
    QPushButton* usage_ = nullptr;
    QLabel* cost_ = nullptr;
    QLabel* tokens_ = nullptr;
    Switch* voice_ = nullptr;
    Switch* smartText_ = nullptr;
    QLabel* keyTitle_ = nullptr;
    QLabel* lastText_ = nullptr;
    QToolButton* copy_ = nullptr;
    Switch* redar_ = nullptr;
    QVBoxLayout* gestureRows_ = nullptr;
};

} // namespace kavo
