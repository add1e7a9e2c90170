#pragma once

#include "app/DashboardHost.h"
#include "dictation/Page.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kavo::testsupport {

// One dashboard window, made the first time it is shown. Each request is
// logged with the page the session names at that moment, so a test sees
// whether the page was set first.
class FakeDashboardHost final : public DashboardHost {
public:
    struct Call {
        std::string what; // "show", "raise" or "activate"
        Page page;

        friend bool operator==(const Call&, const Call&) = default;
    };

    explicit FakeDashboardHost(std::function<Page()> currentPage)
        : currentPage_(std::move(currentPage)) {}

    void showOrRaise() override {
        if (shown) {
            calls.push_back({"raise", currentPage_()});
            return;
        }
        if (windowsMade == 0) windowsMade = 1;
        shown = true;
        calls.push_back({"show", currentPage_()});
    }
    void activate() override { calls.push_back({"activate", currentPage_()}); }

    // The user closes the window; it is hidden, not destroyed.
    void close() { shown = false; }

    std::vector<Call> calls;
    int windowsMade = 0;
    bool shown = false;

private:
    std::function<Page()> currentPage_;
};

} // namespace kavo::testsupport
