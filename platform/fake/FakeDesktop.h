#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace kavo {

// A desktop whose motion setting the test sets; links it is asked to open
// and folders it is asked to open are recorded, and taken while `opensURLs`
// holds.
class FakeDesktop final : public Desktop {
public:
    bool motionReduced = false;
    bool opensURLs = true;
    std::vector<std::string> openedURLs;
    std::vector<std::string> openedFolders;

    bool reduceMotion() const override { return motionReduced; }
    bool openURL(std::string_view url) override {
        openedURLs.emplace_back(url);
        return opensURLs;
    }
    bool openFolder(std::string_view path) override {
        openedFolders.emplace_back(path);
        return opensURLs;
    }
};

} // namespace kavo
