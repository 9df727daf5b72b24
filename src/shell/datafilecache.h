#pragma once
// What the program made of its data files, kept while each file stays as it was. A run
// of many cases reads the tax scales once, not once a case; a file replaced while the
// program runs (new tables installed) is read again at its next use, so its new figures
// count from then on.
//
// The session holds one (SessionState::dataFiles); copies of a session share it. A
// cache may be used from several threads: a read happens under its lock, so two
// threads never read the same file at once and both get the one result.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>

namespace kaltor {

// How a file stood: a file written over in place changes its size or its times, one
// renamed into place is another inode.
struct FileStamp {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // the inode's change time, which the system alone sets
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a file (links followed); nothing when it cannot be read.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

class DataFileCache {
public:
    // A file changed this recently is not kept: the system's clock ticks coarsely
    // enough that a second change within the same tick could leave the stamp as it was.
    static constexpr std::int64_t kSettleNs = 2'000'000'000;

    // Tests that write their files as they go keep them at once (settleNs 0) and change
    // a file's size or inode whenever they change it.
    explicit DataFileCache(std::int64_t settleNs = kSettleNs) : settleNs_(settleNs) {}

    // The value `read(path)` makes of the file, kept with the file's stamp and given
    // again while the stamp is unchanged. Values of different types, or of a different
    // `variant` (a reading of the same file another way), are kept apart. A file with no
    // stamp (missing, not a plain file) or changed within the settling time is read
    // every time.
    template <class Value, class Read>
    std::shared_ptr<const Value> Get(const std::filesystem::path& path, int variant, Read&& read) {
        return std::static_pointer_cast<const Value>(
            GetErased(path, std::type_index(typeid(Value)), variant,
                      [&]() -> std::shared_ptr<const void> { return std::make_shared<const Value>(read(path)); }));
    }

    // How many times a file was read through the cache.
    std::size_t FilesRead() const;
    void Clear();

private:
    using Key = std::tuple<std::string, std::type_index, int>;
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const void> value;
    };
    std::shared_ptr<const void> GetErased(const std::filesystem::path& path, std::type_index type, int variant,
                                          const std::function<std::shared_ptr<const void>()>& read);

    std::int64_t settleNs_;
    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::size_t filesRead_ = 0;
};

}  // namespace kaltor
