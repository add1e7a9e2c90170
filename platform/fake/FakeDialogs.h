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

// Dialogs that the test answers. Every file panel is kept, its completion
// uncalled, until the test answers it with answerFile() — or never does;
// every alert is written down.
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

    void chooseFile(std::string_view title, std::string_view startFolder,
                    const std::vector<std::string>& nameFilters,
                    std::function<void(std::optional<std::string>)> completion) override {
        filePanels.push_back(
            {std::string(title), std::string(startFolder), nameFilters, std::move(completion)});
    }
    void alert(std::string_view message, std::string_view informativeText) override {
        alerts.push_back({std::string(message), std::string(informativeText)});
    }

    // Answers the panel at `index` (the oldest by default) with a path, or
    // with none as a cancelled panel does.
    void answerFile(std::optional<std::string> path, std::size_t index = 0) {
        auto completion = std::exchange(filePanels.at(index).completion, nullptr);
        if (completion) completion(std::move(path));
    }

    std::vector<FilePanel> filePanels;
    std::vector<Alert> alerts;
};

} // namespace kavo
