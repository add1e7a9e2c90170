#include "service/FileError.h"

namespace kavo {

namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "kavo.file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
        case FileError::notRegularFile:
            return "Not a regular file";
        case FileError::linkedFolder:
            return "Is a symbolic link, not a folder of its own";
        }
        return "Unknown file error";
    }
};

} // namespace

const std::error_category& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

} // namespace kavo
