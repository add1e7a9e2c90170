#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace kavo {

// An open POSIX file descriptor, closed on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : fd_(other.fd_) {
        other.fd_ = -1;
    }
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // Opens `path` for reading, refusing anything but a regular file (links
    // are followed). The open never blocks: a FIFO without a writer would
    // otherwise hang it, and a device such as /dev/zero would be read
    // without end. On failure the result is not open and `error` says why
    // (an errno value, or FileError::notRegularFile).
    static FileDescriptor openRegular(const std::filesystem::path& path, std::error_code& error);

    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean lost data).
    int close();

    // Appends what is left of the file to `out`, stopping at the end of the
    // file or as soon as `limit` bytes or more were appended by this call.
    // Returns 0, or the errno of a failed read.
    int appendTo(std::string& out,
                 std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

private:
    int fd_;
};

} // namespace kavo
