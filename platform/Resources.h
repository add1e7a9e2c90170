#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kavo {

// Data files delivered with the program.
class Resources {
public:
    virtual ~Resources() = default;

    // The file `name`.`extension`, or none when it is not installed.
    virtual std::optional<std::filesystem::path> find(std::string_view name,
                                                      std::string_view extension) const = 0;
};

} // namespace kavo
