/*
 * Caches the values read from data files, keyed by path, value type and variant, and keeps each
 * value only while the file's stat stamp stays the same. StampOf takes a regular file's device,
 * inode, size and nanosecond times. GetErased compares a fresh stamp with the kept one, reads the
 * file under the mutex when they differ, and stores the result only when the file last changed at
 * least settleNs_ ago.
 */
#include "shell/datafilecache.h"

#include <sys/stat.h>

#include <ctime>

namespace kaltor {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(time.tv_nsec);
}

std::int64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat info {};
    // Directories, devices and missing paths give no stamp, and so are never cached.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<std::uintmax_t>(info.st_dev);
    stamp.inode = static_cast<std::uintmax_t>(info.st_ino);
    stamp.size = static_cast<std::intmax_t>(info.st_size);
    stamp.modifiedNs = Nanoseconds(info.st_mtim);
    stamp.changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

std::shared_ptr<const void> DataFileCache::GetErased(const std::filesystem::path& path, std::type_index type,
                                                     int variant,
                                                     const std::function<std::shared_ptr<const void>()>& read) {
    // The stamp is taken before the lock, and so before any read.
    const std::optional<FileStamp> stamp = StampOf(path);
    Key key{path.string(), type, variant};
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stamp) {
        const auto found = entries_.find(key);
        if (found != entries_.end() && found->second.stamp == *stamp) return found->second.value;
    }
    // The stamp is taken before the read: a change during the read shows at the next use.
    ++filesRead_;
    std::shared_ptr<const void> value = read();
    // With the default 2 s setting, a file changed 0.5 s ago is read but not kept. Its old entry
    // is erased as well, so a stale value cannot be returned once the file settles.
    if (stamp && NowNs() - stamp->changedNs >= settleNs_) {
        entries_[std::move(key)] = Entry{*stamp, value};
    } else {
        entries_.erase(key);
    }
    return value;
}

std::size_t DataFileCache::FilesRead() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return filesRead_;
}

void DataFileCache::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace kaltor
