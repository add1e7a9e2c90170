#pragma once

#include "trakko/SettingsRow.h"

#include <QScrollArea>
#include <functional>

namespace kavo {

class SettingsRowRenderer;

// A settings page in a scrolling column, groups `groupWidth` points wide.
// A change brings the controls in line in place; a page of another shape is
// drawn anew on the next pass of the event loop, never inside the signal of
// a control that is about to go, and keeps the place the user scrolled to.
// Main thread only.
class SettingsScroll final : public QScrollArea {
public:
    // The settings groups' width, points.
    static constexpr int groupWidth = 560;

    SettingsScroll(SettingsRowRenderer& renderer, std::function<SettingsPage()> page,
                   QWidget* parent);

    // Controls follow the page in place, or the page is drawn anew later.
    void refresh();
    // Draws the page anew later; `toTop` starts it scrolled to the top.
    void scheduleRebuild(bool toTop = false);
    // Draws the page now: for its first drawing, when none of its controls
    // can be inside a signal.
    void render();
    // A rebuild is waiting for the event loop.
    bool rebuildPosted() const { return rebuildPosted_; }

    // Runs after each new drawing of the page.
    std::function<void()> afterRebuild;

private:
    SettingsRowRenderer& renderer_;
    std::function<SettingsPage()> page_;
    bool rebuildPosted_ = false;
    bool toTop_ = false;
};

} // namespace kavo
