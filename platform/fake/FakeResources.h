/*
 * Looks resources up in a map the test fills, keyed by name, a dot and extension.
 */
#pragma once

#include "platform/Resources.h"

#include <map>
#include <string>

namespace kavo {

// Resources a test puts in place, by "name.extension".
class FakeResources final : public Resources {
public:
    std::map<std::string, std::filesystem::path> files;

    std::optional<std::filesystem::path> find(std::string_view name,
                                              std::string_view extension) const override {
        // find("icon", "png") looks up the key "icon.png".
        auto it = files.find(std::string(name) + "." + std::string(extension));
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

} // namespace kavo
