#include "service/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace kavo {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
}

int FileDescriptor::appendTo(std::string& out, std::size_t limit) const {
    const std::size_t start = out.size();
    char chunk[64 * 1024];
    while (out.size() - start < limit) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace kavo
