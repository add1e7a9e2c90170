#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace kavo {

// An open POSIX file descriptor, closed on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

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
