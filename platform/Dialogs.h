#pragma once

#include <cstddef>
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

    // Puts a question to the user: a short `message`, a longer
    // `informativeText` and one button per entry of `buttons`, the first
    // being the default. The text shows every character as it is (markup
    // and links stay plain text) and scrolls when it is too long for the
    // screen, so the buttons stay in reach. Our application comes to the
    // front for it; it belongs to the active window of ours like the alert.
    // The completion is called exactly once, on the main thread and never
    // from inside this call, with the index of the chosen button, or none
    // when the question is closed without a choice or goes away unanswered.
    virtual void ask(std::string_view message, std::string_view informativeText,
                     const std::vector<std::string>& buttons,
                     std::function<void(std::optional<std::size_t> chosen)> completion) = 0;
};

} // namespace kavo
