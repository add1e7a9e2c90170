#pragma once

#include "dictation/FocusTarget.h"
#include "platform/FocusProbe.h"

#include <optional>
#include <string>

namespace kavo {

class InputRevisions;

// Notes the field a recording is meant for, and tells later whether the
// user is still right there: same application, same element, same
// selection, and no click or key of theirs since.
class FocusCapture {
public:
    FocusCapture(FocusProbe& probe, const InputRevisions& revisions);

    // The target now, or none with captureIssue() saying why.
    std::optional<FocusTarget> capture();
    bool isStillFocused(const FocusTarget& target);

    // Why the last capture gave no target; empty after one that did.
    const std::string& captureIssue() const { return captureIssue_; }
    // The name of the application that was frontmost at the last capture,
    // with or without a target; empty when there was none.
    const std::string& frontmostApp() const { return frontmostApp_; }

private:
    FocusProbe& probe_;
    const InputRevisions& revisions_;
    std::string captureIssue_;
    std::string frontmostApp_;
};

} // namespace kavo
