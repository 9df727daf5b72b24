/*
 * Tests SafeOutput, which resolves a path through any chain of symbolic links and then works in
 * one of two ways. For a regular file (ReplaceFile) it writes a temporary file beside the real
 * target and renames it over the target on Commit. For devices, pipes and FIFOs (WriteThrough) it
 * writes straight in. The helpers Names, ModeOf and Save let each test check what is left in a
 * folder, an entry's type and permission bits, and the result of the usual Open, Write, Commit
 * sequence. Further tests cover refusals with readable reasons, removal of stale temporary files
 * by a later save, a save killed before Commit, and SameOutputFile.
 */
#include "shell/safeoutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

// Lists entries by file name only, hidden dot files included, and sorts them so comparisons with
// expected vectors do not depend on the order the directory yields.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so for a symbolic link it reports the link itself rather than its target; that is
// how tests check a link survived a save. A failed lstat is recorded as a test failure and the
// zeroed mode is returned.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// The && chain stops at the first failing step: Write is skipped if Open fails, and Commit is
// skipped if Write fails, so the error copied out describes that first failure.
bool Save(const fs::path& path, const std::string& bytes, std::string* error = nullptr) {
    SafeOutput output;
    const bool done = output.Open(path) && output.Write(bytes) && output.Commit();
    if (error) *error = output.Error();
    return done;
}

// The umask for the length of a scope.
class ScopedUmask {
public:
    // umask returns the previous mask, which is kept so the destructor can restore it. The mask is
    // process-wide, so it governs every file created while the object lives.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// Checks that both links are followed to the real file, that the rename happens in the real file's
// folder, that neither link is replaced, that the target keeps its mode, and that no temporary
// file is left.
TEST(SafeOutputTarget, ALinkIsFollowedAndItsTargetReplacedKeepingItsMode) {
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const fs::path real = dir.Path() / "real" / "report.txt";
    TempDir::Write(real, "old");
    ::chmod(real.c_str(), 0600);
    // A chain: a relative link to an absolute link to the file.
    fs::create_symlink(real, dir.Path() / "inner");
    // The relative "inner" resolves against the folder holding "outer", which is dir, and leads on
    // to the absolute link.
    fs::create_symlink("inner", dir.Path() / "outer");

    SafeOutput output;
    ASSERT_TRUE(output.Open(dir.Path() / "outer")) << output.Error();
    EXPECT_EQ(output.Kind(), OutputKind::ReplaceFile);
    EXPECT_EQ(output.Target(), real);
    // Because the temporary file is created in the target's own folder, the rename in Commit never
    // has to cross into another folder or file system.
    EXPECT_EQ(output.TemporaryPath().parent_path(), real.parent_path()) << "renamed within the target's folder";
    ASSERT_TRUE(output.Write("new") && output.Commit()) << output.Error();

    EXPECT_EQ(TempDir::Read(real), "new");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path() / "outer")));
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path() / "inner")));
    EXPECT_EQ(ModeOf(real) & 07777, 0600u) << "the link's target keeps its permissions";
    // Only report.txt remains: the temporary file was renamed onto it, so nothing is left beside
    // it.
    EXPECT_EQ(Names(dir.Path() / "real"), std::vector<std::string>{"report.txt"});
}

// With umask 027 the expected 0640 is 0666 with the group-write and all other bits cleared. The
// second save expects 0604, which has an other-read bit the umask would strip, so that mode can
// only come from the replaced file.
TEST(SafeOutputTarget, ANewFileTakesTheUmaskAndAnOldOneKeepsItsMode) {
    TempDir dir;
    ScopedUmask mask(027);
    const fs::path file = dir.Path() / "new.pdf";
    ASSERT_TRUE(Save(file, "one"));
    EXPECT_EQ(ModeOf(file) & 07777, 0640u);
    ::chmod(file.c_str(), 0604);
    ASSERT_TRUE(Save(file, "two"));
    EXPECT_EQ(ModeOf(file) & 07777, 0604u);
    EXPECT_EQ(TempDir::Read(file), "two");
}

TEST(SafeOutputTarget, DanglingAndLoopingLinksAreRefusedWithAClearReason) {
    TempDir dir;
    fs::create_symlink(dir.Path() / "nowhere" / "x.txt", dir.Path() / "dangling");
    fs::create_symlink("loop2", dir.Path() / "loop1");
    fs::create_symlink("loop1", dir.Path() / "loop2");
    struct Case {
        const char* link;
        const char* reason;
    };
    // Each refusal must name both the link given and the reason, so the user can tell which path
    // failed and why.
    const Case cases[] = {{"dangling", "which does not exist"}, {"loop1", "is a symbolic link that loops"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::string error;
        EXPECT_FALSE(Save(dir.Path() / c.link, "x", &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.link), std::string::npos) << error;
    }
    // The failed saves created nothing, and the dangling link was not replaced by a regular file.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dangling", "loop1", "loop2"}));
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path() / "dangling")));
}

// /dev/null is opened as WriteThrough, with no temporary path, and is still a character device
// afterwards.
TEST(SafeOutputTarget, DevicesAreWrittenThroughAndNeverReplaced) {
    SafeOutput null;
    ASSERT_TRUE(null.Open("/dev/null")) << null.Error();
    EXPECT_EQ(null.Kind(), OutputKind::WriteThrough);
    EXPECT_TRUE(null.TemporaryPath().empty());
    ASSERT_TRUE(null.Write("nothing") && null.Commit()) << null.Error();
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));

    // A link to a device writes to the device; the link stays.
    TempDir dir;
    // Writes to /dev/full fail with ENOSPC. Write reports the failure, ErrorCode holds that errno
    // value, and Commit fails after a failed Write.
    fs::create_symlink("/dev/full", dir.Path() / "full");
    SafeOutput full;
    ASSERT_TRUE(full.Open(dir.Path() / "full")) << full.Error();
    EXPECT_FALSE(full.Write("x"));
    EXPECT_EQ(full.ErrorCode().value(), ENOSPC);
    EXPECT_FALSE(full.Commit());
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.Path() / "full")));
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
    // The folder holds only the link, so writing through it created no temporary file there.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"full"});
}

// /dev/fd/N and /proc/self/fd/N name this process's own open descriptor, here the write end of a
// pipe. Both must be written through rather than replaced.
TEST(SafeOutputTarget, OwnDescriptorsAreWrittenToDirectly) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    for (const std::string name : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(name);
        SafeOutput output;
        ASSERT_TRUE(output.Open(name + std::to_string(pipeEnds[1]))) << output.Error();
        EXPECT_EQ(output.Kind(), OutputKind::WriteThrough);
        // Text sent through Stream() rather than Write must reach the pipe by the time Commit
        // returns.
        output.Stream() << "through the pipe";
        ASSERT_TRUE(output.Commit()) << output.Error();
        char got[64] = {};
        // "through the pipe" is 16 bytes. got is zero-filled and larger, so the string built from
        // it ends right after them.
        ASSERT_EQ(::read(pipeEnds[0], got, sizeof got), 16);
        EXPECT_EQ(std::string(got), "through the pipe");
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Shows that a FIFO without a reader makes Open fail at once instead of blocking. Once a child
// process reads it, the written text arrives through the FIFO and the FIFO itself stays in place.
TEST(SafeOutputTarget, AFifoIsWrittenThroughAndOneWithNoReaderIsRefusedAtOnce) {
    TempDir dir;
    const fs::path fifo = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // No program reads it: refused, not waited on.
    std::string error;
    // The same fifo is reused below, so this refusal must leave it untouched.
    EXPECT_FALSE(Save(fifo, "x", &error));
    EXPECT_NE(error.find("a FIFO that no program is reading"), std::string::npos) << error;

    // A reader in a child process.
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reads until end of file or until the buffer holds 63 bytes, leaving a terminating
    // zero. It then forwards what it read through the result pipe and leaves with _exit.
    if (child == 0) {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char got[64] = {};
        ssize_t total = 0;
        // End of file comes when the writer closes the FIFO, which happens in this test once
        // Commit has run.
        for (ssize_t n; (n = ::read(fd, got + total, sizeof got - 1 - static_cast<size_t>(total))) > 0;) total += n;
        [[maybe_unused]] const ssize_t ignored = ::write(result[1], got, static_cast<size_t>(total));
        ::_exit(0);
    }
    ::close(result[1]);
    // Wait until the child has the FIFO open for reading.
    SafeOutput output;
    bool opened = false;
    // The child may not have opened the FIFO yet, and Open fails quickly without a reader.
    // Retrying up to 500 times at 10 ms apart allows about five seconds.
    for (int i = 0; i < 500 && !opened; ++i) {
        opened = output.Open(fifo);
        if (!opened) ::usleep(10000);
    }
    ASSERT_TRUE(opened) << output.Error();
    EXPECT_EQ(output.Kind(), OutputKind::WriteThrough);
    ASSERT_TRUE(output.Write("report text") && output.Commit()) << output.Error();
    char got[64] = {};
    // This read blocks until the child forwards its bytes: "report text" is 11 bytes.
    ASSERT_EQ(::read(result[0], got, sizeof got), 11);
    EXPECT_EQ(std::string(got), "report text");
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo))) << "the FIFO is not replaced by a plain file";
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"pipe"});
}

// The folder case expects the plain system message text. The read-only case must also leave the
// file's old contents in place.
TEST(SafeOutputTarget, FoldersAndWriteProtectedFilesAreRefused) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Save(dir.Path(), "x", &error));
    EXPECT_EQ(error, "Is a directory");
    // The superuser bypasses permission bits, so the write-protected case only means something for
    // other users.
    if (::geteuid() != 0) {  // the superuser may write anywhere
        const fs::path file = dir.Path() / "locked.txt";
        TempDir::Write(file, "locked");
        ::chmod(file.c_str(), 0444);
        EXPECT_FALSE(Save(file, "x", &error));
        EXPECT_EQ(error, "Permission denied");
        EXPECT_EQ(TempDir::Read(file), "locked");
    }
}

// Sets a file's (or a link's own) modification time the given number of seconds back.
void Age(const fs::path& path, long seconds) {
    // times[0] is the access time and times[1] the modification time. Both are set to the current
    // time minus the given seconds. AT_SYMLINK_NOFOLLOW changes a link's own times, not its
    // target's.
    struct timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A save that was killed leaves ".NAME.XXXXXX" beside its target; the next save into
// that folder removes such leftovers once they are older than a day, and nothing else.
TEST(SafeOutputLeftovers, ASaveRemovesOnlyOldLeftoversOfItsOwnNaming) {
    TempDir dir;
    TempDir elsewhere;
    constexpr long kTwoDays = 2 * 24 * 60 * 60;
    const fs::path outside = elsewhere.Path() / "keep.txt";
    TempDir::Write(outside, "someone else's");
    Age(outside, kTwoDays);
    // Also planted: a directory, a symbolic link and a file with a second hard link, all well past
    // a day old and named in the leftover pattern. The save must remove none of them.
    fs::create_directory(dir.Path() / ".folder.Ab3xYz");
    Age(dir.Path() / ".folder.Ab3xYz", kTwoDays);
    fs::create_symlink(outside, dir.Path() / ".linked.txt.Qm7Rt2");
    Age(dir.Path() / ".linked.txt.Qm7Rt2", kTwoDays);
    TempDir::Write(dir.Path() / ".shared.txt.Pz4Kq9", "two names");
    // The hard link gives the leftover-named file a link count of two.
    fs::create_hard_link(dir.Path() / ".shared.txt.Pz4Kq9", dir.Path() / "shared-copy");
    Age(dir.Path() / ".shared.txt.Pz4Kq9", kTwoDays);

    struct Case {
        const char* name;
        long age;
        bool removed;
    };
    // Each case is a file name, its age in seconds and whether the save must remove it. Only
    // hidden names of a dot, a name, a dot and exactly six letters or digits qualify, and only
    // when older than a day.
    const Case cases[] = {
        {".report.txt.aB3xYz", kTwoDays, true},       // killed while saving a report
        {".KLW.INI.9fGh2K", kTwoDays, true},          // killed while saving other settings
        {".report.txt.Q7kLm2", 10 * 60, false},       // another copy's save in progress
        {".report.txt.W1nQ8z", 23 * 60 * 60, false},  // not yet a day old
        {".bashrc", kTwoDays, false},                 // a user's own dot file
        {".zshrc.backup", kTwoDays, false},           // a user's copy: a word, not random
        {".profile.202401", kTwoDays, false},         // a date, not random
        {".report.txt.aB3xY", kTwoDays, false},       // suffix one short
        {".report.txt.aB3xYz9", kTwoDays, false},     // suffix one long
        {".report.txt.aB-xYz", kTwoDays, false},      // not a character mkostemp uses
        {"report.txt.aB3xYz", kTwoDays, false},       // not hidden
        {"..aB3xYz", kTwoDays, false},                // no name between the dots
    };
    for (const Case& c : cases) {
        TempDir::Write(dir.Path() / c.name, "partial");
        Age(dir.Path() / c.name, c.age);
    }

    // This save of report.txt also removes ".KLW.INI.9fGh2K", so cleanup is not limited to
    // leftovers of the file being saved.
    ASSERT_TRUE(Save(dir.Path() / "report.txt", "finished"));

    for (const Case& c : cases) {
        // symlink_status does not follow links, so a removed entry reads as absent even if it was
        // a link.
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.Path() / c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.Path() / ".folder.Ab3xYz"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".linked.txt.Qm7Rt2"));
    EXPECT_EQ(TempDir::Read(outside), "someone else's") << "a link is not followed";
    EXPECT_TRUE(fs::exists(dir.Path() / ".shared.txt.Pz4Kq9")) << "a file with another name is not ours";
    EXPECT_EQ(TempDir::Read(dir.Path() / "report.txt"), "finished");
}

// The link lives in linkDir, but the temporary file and the rename go to realDir. Only that
// folder's three-day-old leftover is removed.
TEST(SafeOutputLeftovers, ASaveThroughALinkCleansTheFolderItWritesTo) {
    TempDir linkDir;
    TempDir realDir;
    const fs::path real = realDir.Path() / "figures.csv";
    TempDir::Write(real, "old");
    fs::create_symlink(real, linkDir.Path() / "figures.csv");
    for (const fs::path& folder : {linkDir.Path(), realDir.Path()}) {
        TempDir::Write(folder / ".figures.csv.Tx5bN1", "partial");
        Age(folder / ".figures.csv.Tx5bN1", 3 * 24 * 60 * 60);
    }

    ASSERT_TRUE(Save(linkDir.Path() / "figures.csv", "new"));

    EXPECT_EQ(realDir.Names(), std::vector<std::string>{"figures.csv"});
    EXPECT_EQ(linkDir.Names(), (std::vector<std::string>{".figures.csv.Tx5bN1", "figures.csv"}))
        << "only the folder written to is cleaned";
}

// A save killed before its commit leaves the earlier file as it was (and its temporary
// file beside it for a later save to clear); a commit replaces the file whole, and with
// one sync of the file and one of its folder the new name is kept.
TEST(SafeOutputCommit, AKilledSaveLeavesTheEarlierFileAndACommitReplacesItWhole) {
    TempDir dir;
    const fs::path target = dir / "report.txt";
    TempDir::Write(target, "earlier");
    const pid_t child = ::fork();
    if (child == 0) {
        SafeOutput output;
        // One MiB is written but never committed before the child kills itself. Exit code 1 would
        // mean Open or Write failed first, and 2 that the kill did not happen.
        if (!output.Open(target) || !output.Write(std::string(1 << 20, 'x'))) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Only death by SIGKILL shows that the save was cut off between Write and Commit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(TempDir::Read(target), "earlier");
    // Two entries: the untouched target and the killed save's temporary file, which is too new to
    // be removed by the save below.
    EXPECT_EQ(Names(dir.Path()).size(), 2u);  // the target and the killed save's leftover

    std::string error;
    ASSERT_TRUE(Save(target, "whole new", &error)) << error;
    EXPECT_EQ(TempDir::Read(target), "whole new");
}

// Changes the working directory so relative names resolve inside dir, and restores it at the end.
TEST(SafeOutputTarget, SameFileMeansTheSameFileOnTheDisk) {
    TempDir dir;
    const fs::path a = dir.Path() / "same.x";
    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    // Before the file exists, the two names are compared by their canonical paths.
    EXPECT_TRUE(SameOutputFile("same.x", "./same.x")) << "not there yet: the same canonical path";
    EXPECT_TRUE(SameOutputFile("same.x", a));
    TempDir::Write(a, "x");
    fs::create_symlink(a, dir.Path() / "link.x");
    // Once the file exists, a link to it counts as the same file.
    EXPECT_TRUE(SameOutputFile("./same.x", "link.x"));
    EXPECT_FALSE(SameOutputFile("same.x", "other.x"));
    // A device is never reported as the same output file, even when both paths name it.
    EXPECT_FALSE(SameOutputFile("/dev/null", "/dev/null")) << "a device takes both";
    fs::current_path(old);
}

}  // namespace
}  // namespace kaltor
