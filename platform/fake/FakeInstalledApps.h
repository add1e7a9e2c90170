#pragma once

#include "platform/InstalledApps.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// InstalledApps from tables the test fills: display name to id, the ids
// that count as installed, the apps a scan finds (`apps`, which also
// answer app() and appAt() and count as installed) and the default app per
// content type. A named app need not be in `installed`.
class FakeInstalledApps final : public InstalledApps {
public:
    std::optional<std::string> idForName(std::string_view name) const override {
        auto it = names.find(name);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }

    bool isInstalled(std::string_view id) const override {
        return installed.find(id) != installed.end() || app(id).has_value();
    }
    std::optional<InstalledApp> app(std::string_view id) const override {
        for (const auto& entry : apps)
            if (entry.bundleID == id) return entry;
        return std::nullopt;
    }
    std::optional<InstalledApp> appAt(std::string_view path) const override {
        for (const auto& entry : apps)
            if (entry.url == path) return entry;
        return std::nullopt;
    }
    std::optional<std::string> defaultHandler(std::string_view mimeType) const override {
        auto it = defaultHandlers.find(mimeType);
        if (it == defaultHandlers.end()) return std::nullopt;
        return it->second;
    }
    std::vector<InstalledApp> scan() const override {
        ++scans;
        return apps;
    }

    std::map<std::string, std::string, std::less<>> names;
    std::set<std::string, std::less<>> installed;
    std::vector<InstalledApp> apps;
    std::map<std::string, std::string, std::less<>> defaultHandlers; // content type -> id
    mutable int scans = 0;
};

} // namespace kavo
