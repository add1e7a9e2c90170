#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace kavo {

// A desktop whose motion setting the test sets; links it is asked to open
// are recorded, and taken while `opensURLs` holds.
class FakeDesktop final : public Desktop {
public:
    bool motionReduced = false;
    bool opensURLs = true;
    std::vector<std::string> openedURLs;

    bool reduceMotion() const override { return motionReduced; }
    bool openURL(std::string_view url) override {
        openedURLs.emplace_back(url);
        return opensURLs;
    }
};

} // namespace kavo
