#include "engine/platform/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<SaveFolderLock> SaveFolderLock::TryTake(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(-1));
    // An open-file lock: a second open of the file, in this process or another, does not share it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(descriptor));
}

SaveFolderLock::~SaveFolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace engine
