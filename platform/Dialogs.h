#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// Questions put to the user in windows of our own. Main thread only. Both
// return at once: nothing waits for the user inside the call.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Lets the user pick one existing file, starting in `startFolder` and
    // showing the files whose names match one of `nameFilters` ("*.desktop").
    // The panel belongs to the active window of ours, when there is one,
    // and keeps the user from working in that window until it closes. The
    // completion is called exactly once, on the main thread and never from
    // inside this call, with the chosen file's path, or none when the user
    // cancels or the panel goes away unanswered.
    virtual void chooseFile(std::string_view title, std::string_view startFolder,
                            const std::vector<std::string>& nameFilters,
                            std::function<void(std::optional<std::string> path)> completion) = 0;

    // Tells the user something went wrong: a short `message` and a sentence
    // on what to do. Belongs to the active window of ours like the file
    // panel; the user closes it when they have read it.
    virtual void alert(std::string_view message, std::string_view informativeText) = 0;
};

} // namespace kavo
