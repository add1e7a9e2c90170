#pragma once

#include "platform/Dialogs.h"

namespace kavo {

// Dialogs as Qt widgets: the file panel is a QFileDialog, the alert a
// QMessageBox. Both open without a nested event loop, window-modal on the
// active window when there is one (a sheet on it) and free-standing
// otherwise, and delete themselves when closed. Needs a QApplication.
class QtDialogs final : public Dialogs {
public:
    void chooseFile(std::string_view title, std::string_view startFolder,
                    const std::vector<std::string>& nameFilters,
                    std::function<void(std::optional<std::string> path)> completion) override;
    void alert(std::string_view message, std::string_view informativeText) override;
};

} // namespace kavo
