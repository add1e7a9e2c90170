#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace kavo {

// Refusals of our own when a path is not what the program will work with.
// They travel as std::error_code like the system's errno values, so a
// std::system_error reads "<path>: <reason>" either way.
enum class FileError {
    // A FIFO, device, socket or folder where a file was expected: reading it
    // could block for ever or never end.
    notRegularFile = 1,
    // A symbolic link where the program keeps a folder of its own: changing
    // its mode or deleting inside it would act on the link's target.
    linkedFolder,
};

const std::error_category& fileErrorCategory();

inline std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), fileErrorCategory()};
}

} // namespace kavo

template <> struct std::is_error_code_enum<kavo::FileError> : std::true_type {};
