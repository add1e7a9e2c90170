#include "service/FileDescriptor.h"

#include "service/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor FileDescriptor::openRegular(const std::filesystem::path& path,
                                           std::error_code& error) {
    error.clear();
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error.assign(errno, std::generic_category());
        return file;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error.assign(errno, std::generic_category());
        file.close();
    } else if (!S_ISREG(info.st_mode)) {
        error = FileError::notRegularFile;
        file.close();
    }
    return file;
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
