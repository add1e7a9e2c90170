#pragma once

#include "platform/Dialogs.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo {

// Dialogs that the test answers. Every file panel and question is kept,
// its completion uncalled, until the test answers it with answerFile() or
// answer() — or never does; every alert is written down.
class FakeDialogs final : public Dialogs {
public:
    struct FilePanel {
        std::string title;
        std::string startFolder;
        std::vector<std::string> nameFilters;
        std::function<void(std::optional<std::string>)> completion;
    };
    struct Alert {
        std::string message;
        std::string informativeText;

        friend bool operator==(const Alert&, const Alert&) = default;
    };
    struct Question {
        std::string message;
        std::string informativeText;
        std::vector<std::string> buttons;
        std::function<void(std::optional<std::size_t>)> completion;
    };

    void chooseFile(std::string_view title, std::string_view startFolder,
                    const std::vector<std::string>& nameFilters,
                    std::function<void(std::optional<std::string>)> completion) override {
        filePanels.push_back(
            {std::string(title), std::string(startFolder), nameFilters, std::move(completion)});
    }
    void alert(std::string_view message, std::string_view informativeText) override {
        alerts.push_back({std::string(message), std::string(informativeText)});
    }

    void ask(std::string_view message, std::string_view informativeText,
             const std::vector<std::string>& buttons,
             std::function<void(std::optional<std::size_t>)> completion) override {
        questions.push_back(
            {std::string(message), std::string(informativeText), buttons, std::move(completion)});
    }

    // Answers the question at `index` (the oldest by default) with the
    // button at `chosen`, or with none as a question closed unanswered.
    void answer(std::optional<std::size_t> chosen, std::size_t index = 0) {
        auto completion = std::exchange(questions.at(index).completion, nullptr);
        if (completion) completion(chosen);
    }

    // Answers the panel at `index` (the oldest by default) with a path, or
    // with none as a cancelled panel does.
    void answerFile(std::optional<std::string> path, std::size_t index = 0) {
        auto completion = std::exchange(filePanels.at(index).completion, nullptr);
        if (completion) completion(std::move(path));
    }

    std::vector<FilePanel> filePanels;
    std::vector<Alert> alerts;
    std::vector<Question> questions;
};

} // namespace kavo
