#pragma once

#include "platform/InstalledApps.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kavo {

// InstalledApps from two tables the test fills: display name to id, and the
// ids that count as installed. A named app need not be in `installed`.
class FakeInstalledApps final : public InstalledApps {
public:
    std::optional<std::string> idForName(std::string_view name) const override {
        auto it = names.find(name);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }

    bool isInstalled(std::string_view id) const override {
        return installed.find(id) != installed.end();
    }

    std::map<std::string, std::string, std::less<>> names;
    std::set<std::string, std::less<>> installed;
};

} // namespace kavo
