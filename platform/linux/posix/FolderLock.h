#pragma once

#include <filesystem>

namespace kavo {

// An exclusive lock on a folder, held for the life of this object: the one
// process that may rewrite the history, ledger and settings files in it.
// The kernel drops the lock when the process ends, however it ends, so a
// crash leaves nothing to clean up.
class FolderLock {
public:
    enum class Outcome {
        held,        // this process holds the lock
        heldByOther, // another process does
        unavailable, // the folder could not be opened or locked
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    // The errno behind `unavailable`, else 0.
    int error() const { return error_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::unavailable;
    int error_ = 0;
};

} // namespace kavo
