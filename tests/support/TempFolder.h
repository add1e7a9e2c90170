/*
 * Makes a uniquely named folder with mkdtemp and deletes its whole tree on destruction, with
 * copying deleted so one object alone removes it; free helpers read and write whole files in
 * binary and report permission bits.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

namespace kavo::testsupport {

// A fresh folder under the system's temporary directory, removed with
// everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kavo-data-XXXXXX").string();
        // mkdtemp fills in the Xs of `pattern` in place.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    // A path that cannot be stat'ed reads as 0; the mask keeps permission, setuid, setgid and
    // sticky bits and drops the file type.
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

} // namespace kavo::testsupport
