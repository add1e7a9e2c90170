#pragma once

#include "platform/Dialogs.h"

namespace kavo {

// Dialogs as Qt widgets: the file panel is a QFileDialog, the alert a
// QMessageBox, the question a small QDialog of our own (a message box would
// turn a link in its text into a live one and grow past the screen with a
// long word). All open without a nested event loop, window-modal on the
// active window when there is one (a sheet on it) and free-standing
// otherwise, and delete themselves when closed. Needs a QApplication.
class QtDialogs final : public Dialogs {
public:
    void chooseFile(std::string_view title, std::string_view startFolder,
                    const std::vector<std::string>& nameFilters,
                    std::function<void(std::optional<std::string> path)> completion) override;
    void alert(std::string_view message, std::string_view informativeText) override;
    void ask(std::string_view message, std::string_view informativeText,
             const std::vector<std::string>& buttons,
             std::function<void(std::optional<std::size_t> chosen)> completion) override;
};

} // namespace kavo
