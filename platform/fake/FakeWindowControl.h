#pragma once

#include "platform/WindowControl.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

// Windows of other apps set up by the test. setFrame() is written to
// `requests` and applied to the window's frame as asked, so a later read
// sees the window where it was put.
class FakeWindowControl final : public WindowControl {
public:
    struct Request {
        std::uint64_t id = 0;
        Point origin;
        std::optional<Size> size;

        friend bool operator==(const Request&, const Request&) = default;
    };

    bool trusted = true;
    // By bundle id, in the order windows() reports them.
    std::map<std::string, std::vector<WindowState>, std::less<>> byApp;
    std::vector<Request> requests;

    bool isTrusted() const override { return trusted; }
    std::vector<WindowState> windows(const RunningApp& app) const override {
        auto it = byApp.find(app.bundleID);
        return it == byApp.end() ? std::vector<WindowState>{} : it->second;
    }
    void setFrame(std::uint64_t id, Point origin, std::optional<Size> size) override {
        requests.push_back({id, origin, size});
        for (auto& [bundleID, windows] : byApp)
            for (WindowState& window : windows)
                if (window.id == id && window.frame) {
                    window.frame->origin = origin;
                    if (size) window.frame->size = *size;
                }
    }
};

} // namespace kavo
