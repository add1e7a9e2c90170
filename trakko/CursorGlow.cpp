/*
 * Keeps the pointer halo up until a deadline: pulse and preview set the deadline and call show,
 * which makes the view once and starts a repeating timer whose tick follows the pointer and calls
 * hide once uptime reaches the deadline. A running timer means the window is up, so isVisible
 * reads it and hide only touches the view then.
 */
#include "trakko/CursorGlow.h"

#include "platform/Desktop.h"
#include "platform/Displays.h"
#include "platform/MainQueue.h"
#include "trakko/GlowView.h"

namespace kavo {

CursorGlow::CursorGlow(GlowView& view, Displays& displays, Desktop& desktop, MainQueue& queue)
    : view_(view)
    , displays_(displays)
    , desktop_(desktop)
    , queue_(queue) {}

void CursorGlow::setColor(const GlowColor& color) {
    color_ = color;
    // Before the view is made the colour is only kept; show applies it once make succeeds.
    if (made_) view_.setColor(color_);
}

const GlowColor& CursorGlow::color() const {
    return color_;
}

void CursorGlow::pulse() {
    previewing_ = false;
    // A pulse during a preview cuts the deadline from up to 2 s down to 0.12 s from now.
    deadline_ = queue_.uptime() + pulseFor;
    show();
}

void CursorGlow::preview() {
    previewing_ = true;
    deadline_ = queue_.uptime() + previewFor;
    show();
}

void CursorGlow::hide() {
    // Asked on every pointer move without a gesture; the window is up
    // exactly while the timer runs.
    if (timer_.isActive()) view_.hide();
    timer_.cancel();
    timer_ = {};
    previewing_ = false;
}

bool CursorGlow::isPreviewing() const {
    return previewing_;
}

bool CursorGlow::isVisible() const {
    return timer_.isActive();
}

void CursorGlow::show() {
    if (!made_) {
        made_ = view_.make();
        // made_ stays false, so the next pulse or preview tries to make the window again.
        if (!made_) return;
        view_.setColor(color_);
    }
    // Already up: the new deadline alone keeps it there longer.
    if (timer_.isActive()) return;
    // One tick first places the window at the pointer before it appears.
    tick();
    view_.show(!desktop_.reduceMotion());
    timer_ = queue_.every(tickInterval, lifetime_.guard([this] { tick(); }));
}

void CursorGlow::tick() {
    if (queue_.uptime() >= deadline_) {
        hide();
        return;
    }
    const Point pointer = displays_.pointerLocation();
    view_.moveTo({pointer.x - offset.x, pointer.y - offset.y});
}

} // namespace kavo
