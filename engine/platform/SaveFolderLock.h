#pragma once

#include <filesystem>
#include <memory>

namespace engine {

// Tells one game from another on the same save folder: the game that holds the lock is the only one that
// saves there. The lock is the operating system's on a file of its own in the folder, so that it goes with
// the process however it ends, and the store's own file is never opened twice for it.
class SaveFolderLock {
public:
    static constexpr const char* kFileName = "preferences.lock";

    // The lock on `folder`, or nothing when another game (another process, or another lock in this one)
    // holds it. Where the lock file cannot be made nothing can be saved either: the lock answered then
    // holds nothing.
    static std::unique_ptr<SaveFolderLock> TryTake(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

private:
    explicit SaveFolderLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

}  // namespace engine
