#include "dictation/FocusCapture.h"

#include "dictation/InputRevisions.h"

namespace kavo {

FocusCapture::FocusCapture(FocusProbe& probe, const InputRevisions& revisions)
    : probe_(probe)
    , revisions_(revisions) {}

std::optional<FocusTarget> FocusCapture::capture() {
    frontmostApp_.clear();
    if (!probe_.isAvailable()) {
        captureIssue_ = "Tilgængelighed mangler";
        return std::nullopt;
    }
    auto focus = probe_.snapshot();
    if (focus) frontmostApp_ = focus->appName;
    if (!focus || focus->ownApp) {
        captureIssue_ = "Optagelsen startede fra dashboardet";
        return std::nullopt;
    }
    if (focus->element && focus->secure) {
        captureIssue_ = "Adgangskodefelt";
        return std::nullopt;
    }
    captureIssue_.clear();
    return FocusTarget{std::move(*focus), revisions_.current()};
}

bool FocusCapture::isStillFocused(const FocusTarget& target) {
    if (target.inputRevision != revisions_.current()) return false;
    const auto current = capture();
    if (!current) return false;
    const FocusSnapshot& was = target.focus;
    const FocusSnapshot& now = current->focus;
    if (now.pid != was.pid) return false;
    // The finest name both snapshots have: the element, or else the window
    // with the keyboard focus. An application slow to answer at one of the
    // two moments (a first question to a freshly started one, a busy
    // machine) is then not taken for a move.
    if (was.element && now.element) {
        if (*now.element != *was.element) return false;
    } else if (was.inputFocus && now.inputFocus && *now.inputFocus != *was.inputFocus) {
        return false;
    }
    // The caret or selection is compared only within the same window: in
    // another window of the same application the element alone decides.
    if (was.window && now.window && *was.window == *now.window && was.selection)
        return !now.selection || *now.selection == *was.selection;
    return true;
}

} // namespace kavo
