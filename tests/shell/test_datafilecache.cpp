// The data-file cache: a file is read once while it stays as it was, and again after any
// way a user or an installer replaces it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/datafilecache.h"
#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

// The file's bytes, and how many times this reader ran.
struct CountingReader {
    int calls = 0;
    std::string operator()(const fs::path& path) {
        ++calls;
        return fs::exists(path) ? TempDir::Read(path) : std::string("(missing)");
    }
};

// Sets a file's modification time back an hour, as an old installed file has.
void Age(const fs::path& path) {
    const auto old = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, old);
}

TEST(DataFileCache, EachWayOfReplacingAFileIsSeen) {
    TempDir dir;
    const fs::path file = dir / "PPTAX.DAT";
    TempDir::Write(file, "first");
    DataFileCache cache(0);
    CountingReader reader;
    const auto get = [&] { return *cache.Get<std::string>(file, 0, reader); };

    struct Step {
        const char* name;
        std::function<void()> change;  // done before the two reads of the step
        std::string seen;
        int reads;  // reader calls the step's two reads make
    };
    const Step steps[] = {
        {"first use", [] {}, "first", 1},
        {"unchanged", [] {}, "first", 0},
        {"written over in place, longer", [&] { TempDir::Write(file, "second!"); }, "second!", 1},
        {"renamed into place, same size",
         [&] {
             TempDir::Write(dir / "new", "third!!");
             fs::rename(dir / "new", file);
         },
         "third!!", 1},
        {"only its time changed (same size, same inode)", [&] { Age(file); }, "third!!", 1},
        {"removed: read every time", [&] { fs::remove(file); }, "(missing)", 2},
        {"back again", [&] { TempDir::Write(file, "fourth"); }, "fourth", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const int before = reader.calls;
        EXPECT_EQ(get(), step.seen);
        EXPECT_EQ(get(), step.seen);
        EXPECT_EQ(reader.calls - before, step.reads);
    }
    EXPECT_EQ(cache.FilesRead(), static_cast<std::size_t>(reader.calls));
}

TEST(DataFileCache, AFileChangedWithinTheClocksTickIsNotKept) {
    TempDir dir;
    const fs::path file = dir / "PPTAX.DAT";
    TempDir::Write(file, "fresh");
    // A second change in the same tick of the clock, same size, same inode, would leave
    // the stamp as it was: a file that has just changed is read at every use.
    DataFileCache cache;
    CountingReader reader;
    EXPECT_EQ(*cache.Get<std::string>(file, 0, reader), "fresh");
    TempDir::Write(file, "FRESH");
    EXPECT_EQ(*cache.Get<std::string>(file, 0, reader), "FRESH");
    EXPECT_EQ(reader.calls, 2);
}

TEST(DataFileCache, ReadingsOfAnotherKindOrVariantAreKeptApart) {
    TempDir dir;
    const fs::path file = dir / "PPTAX.DAT";
    TempDir::Write(file, "12345");
    DataFileCache cache(0);
    const auto text = [](const fs::path& path) { return TempDir::Read(path); };
    const auto size = [](const fs::path& path) { return static_cast<long>(fs::file_size(path)); };
    const auto doubled = [](const fs::path& path) { return 2 * static_cast<long>(fs::file_size(path)); };
    EXPECT_EQ(*cache.Get<std::string>(file, 0, text), "12345");
    EXPECT_EQ(*cache.Get<long>(file, 0, size), 5);
    EXPECT_EQ(*cache.Get<long>(file, 1, doubled), 10);
    EXPECT_EQ(*cache.Get<long>(file, 0, doubled), 5);  // kept from the first long of variant 0
    EXPECT_EQ(cache.FilesRead(), 3u);
}

TEST(DataFileCache, ThreadsShareOneReading) {
    TempDir dir;
    const fs::path file = dir / "PPTAX.DAT";
    TempDir::Write(file, "shared");
    DataFileCache cache(0);
    std::atomic<int> calls{0};
    const auto slowRead = [&calls](const fs::path& path) {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return TempDir::Read(path);
    };
    std::vector<std::shared_ptr<const std::string>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) got[t] = cache.Get<std::string>(file, 0, slowRead);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(calls.load(), 1);
    for (const auto& value : got) EXPECT_EQ(value.get(), got[0].get());
}

}  // namespace
}  // namespace kaltor
