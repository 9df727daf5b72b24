/*
 * Checks how an entity code and an extension become a file in a work folder. Codes that could name
 * a path outside the folder are refused with a readable reason. Lookups match file names in any
 * case, and listing and deleting stay inside the folder. WriteFileSafely and CopyFileSafely either
 * replace a file whole or leave the earlier file as it was, with no temporary file left behind.
 * Writes can be routed through a FileWriteFunction, so a test can make the disk fail after a
 * chosen number of bytes. Each test gets its own folder from TempDir.
 */
#include "shell/entityfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "tempdir.h"

namespace kaltor {
namespace {

// The names are sorted so that comparisons do not depend on the order in which the folder lists
// its entries.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer that lets `allowed` bytes through and then fails as a full or read-only disk does.
FileWriteFunction FailingAfter(std::size_t allowed, int error) {
    // The count lives behind a shared_ptr, so every copy of the returned callable adds to the same
    // total.
    auto written = std::make_shared<std::size_t>(0);
    return [=](int fd, const char* data, std::size_t size) -> std::ptrdiff_t {
        // Once the allowance is used up, every call fails the way write(2) does: it returns -1
        // with errno set to the chosen error.
        if (*written >= allowed) {
            errno = error;
            return -1;
        }
        // Each write is cut so the total never passes the allowance. With an allowance of 4096 and
        // a 100000-byte buffer, the first call writes at most 4096 bytes and the next one fails.
        const std::size_t now = std::min(size, allowed - *written);
        const ssize_t n = ::write(fd, data, now);
        if (n > 0) *written += static_cast<std::size_t>(n);
        return n;
    };
}

TEST(EntityCode, CodesThatWouldLeaveTheWorkFolderAreRefusedWithAReason) {
    struct Case {
        std::string code;
        const char* reason;
    };
    // Each reason is expected as part of the problem text. A refused code also gives an EntityPath
    // that is not Ok and has an empty path.
    const Case refused[] = {
        {"", "An entity code is needed to name the file."},
        {"..", "it contains \"..\""},
        {"../x", "it contains \"..\""},
        {"a..b", "it contains \"..\""},
        {"/etc/passwd", "it contains \"/\""},
        {"a/b", "it contains \"/\""},
        {"a\\b", "it contains \"\\\""},
        {"a\tb", "it contains a control character"},
        {std::string("a\nb"), "it contains a control character"},
        {std::string("a\x7f"), "it contains a control character"},
        {std::string(300, 'A'), "it is too long for a file name"},
    };
    for (const Case& c : refused) {
        const auto problem = EntityCodeProblem(c.code, "D7M");
        ASSERT_TRUE(problem) << c.code;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        const EntityPath path = EntityFilePath("/work", c.code, "D7M");
        EXPECT_FALSE(path.Ok());
        EXPECT_TRUE(path.path.empty());
    }
    // The full message quotes the code, gives the first reason found, then restates the rule for
    // all four kinds of character.
    EXPECT_EQ(*EntityCodeProblem("../x", "D7M"),
              "The entity code \"../x\" cannot be used: it contains \"..\". An entity code names a file in the work "
              "folder and may not contain \"..\", \"/\", \"\\\" or control characters.");
    // The echoed code shows no control character.
    EXPECT_EQ(EntityCodeProblem("a\nb", "D7M")->find('\n'), std::string::npos);

    // Spaces, dots, UTF-8 bytes and a leading '-' are allowed. The path is the folder joined with
    // code + "." + extension, and its parent is always that folder.
    for (const std::string ok : {"SMITH", "smith 2", "A.B", "Zo\xC3\xAB", "-1"}) {
        const EntityPath path = EntityFilePath("/work/data", ok, "D7M");
        EXPECT_TRUE(path.Ok()) << ok << ": " << path.problem;
        EXPECT_EQ(path.path, std::filesystem::path("/work/data") / (ok + ".D7M"));
        EXPECT_EQ(path.path.parent_path(), std::filesystem::path("/work/data"));
    }
}

TEST(EntityCode, ListedUpperCaseCodesFindTheirFilesInAnyCase) {
    TempDir dir;
    TempDir::Write(dir.Path() / "smith.D7M", "x");
    TempDir::Write(dir.Path() / "Jones.d7m", "x");
    // An upper-case code finds a file whose name differs only in case. A missing or refused code
    // gives nullopt. ResolveEntityFile falls back to the code and extension as given when no file
    // matches.
    EXPECT_EQ(FindEntityFile(dir.Path(), "SMITH", "D7M"), dir.Path() / "smith.D7M");
    EXPECT_EQ(FindEntityFile(dir.Path(), "JONES", "D7M"), dir.Path() / "Jones.d7m");
    EXPECT_EQ(FindEntityFile(dir.Path(), "BROWN", "D7M"), std::nullopt);
    EXPECT_EQ(FindEntityFile(dir.Path(), "../smith", "D7M"), std::nullopt);
    EXPECT_EQ(ResolveEntityFile(dir.Path(), "SMITH", "D7M").path, dir.Path() / "smith.D7M");
    EXPECT_EQ(ResolveEntityFile(dir.Path(), "BROWN", "D7M").path, dir.Path() / "BROWN.D7M");
    // The exact name comes first when both exist.
    TempDir::Write(dir.Path() / "SMITH.D7M", "y");
    EXPECT_EQ(FindEntityFile(dir.Path(), "SMITH", "D7M"), dir.Path() / "SMITH.D7M");
}

TEST(EntityCode, DeletesOnlyTheFileOfItsCodeInsideTheFolder) {
    TempDir parent;
    const std::filesystem::path folder = parent.Path() / "work";
    std::filesystem::create_directory(folder);
    TempDir::Write(folder / "smith.DCM", "x");
    TempDir::Write(folder / "smith.D7M", "x");
    TempDir::Write(parent.Path() / "x.DCM", "x");

    // A missing file is NotFound. A refused code is Failed with errorNumber 0, since no system
    // call failed, and its message comes from EntityCodeProblem. The file above the folder that
    // "../x" points at is left in place.
    EXPECT_EQ(DeleteEntityFile(folder, "BROWN", "DCM").status, EntityFileStatus::NotFound);
    const EntityFileDelete refused = DeleteEntityFile(folder, "../x", "DCM");
    EXPECT_EQ(refused.status, EntityFileStatus::Failed);
    ASSERT_TRUE(refused.problem);
    EXPECT_EQ(refused.problem->errorNumber, 0);
    EXPECT_EQ(refused.problem->message.rfind("The entity code \"../x\" cannot be used", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(parent.Path() / "x.DCM"));

    // Only the file of the given extension goes; smith.D7M with the same code stays.
    EXPECT_EQ(DeleteEntityFile(folder, "SMITH", "DCM").status, EntityFileStatus::Done);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"smith.D7M"});
}

TEST(EntityCode, ListsTheFilesOfAnExtensionInAnyCaseSortedByUpperName) {
    TempDir dir;
    for (const char* name : {"b.D7M", "a.d7m", "C.DCM", "notes.txt", ".hidden.D7M.tmp", "x.y.D7M", ".D7M"})
        TempDir::Write(dir.Path() / name, "");
    std::filesystem::create_directory(dir.Path() / "folder.D7M");
    std::error_code ec;
    const auto files = ListEntityFiles(dir.Path(), "D7M", ec);
    ASSERT_FALSE(ec);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].fileName, "a.d7m");
    EXPECT_EQ(files[0].upperName, "A.D7M");
    EXPECT_EQ(files[0].code, "A");
    EXPECT_EQ(files[1].code, "B");
    EXPECT_EQ(files[2].code, "X");
    EXPECT_EQ(files[2].upperName, "X.Y.D7M");

    // A missing folder yields no files and sets ec rather than throwing.
    ListEntityFiles(dir.Path() / "missing", "D7M", ec);
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(EntityCode, OfAFileNameIsItsPartBeforeTheFirstDot) {
    // The code is the text before the first dot, so a name with no dot, or one that starts with a
    // dot, has an empty code.
    EXPECT_EQ(EntityCodeOf("SMITH.D7M"), "SMITH");
    EXPECT_EQ(EntityCodeOf("a.b.D7M"), "a");
    EXPECT_EQ(EntityCodeOf("SMITH"), "");
    EXPECT_EQ(EntityCodeOf(".D7M"), "");
    EXPECT_EQ(EntityCodeOf(""), "");
}

TEST(SafeWrite, WritesAndReplacesKeepingTheFilesMode) {
    TempDir dir;
    const auto file = dir.Path() / "A.D7M";
    // WriteFileSafely returns an error_code that is empty on success. Bytes such as "\r\n" are
    // written exactly as given.
    EXPECT_FALSE(WriteFileSafely(file, "first\r\n"));
    EXPECT_EQ(TempDir::Read(file), "first\r\n");
    ::chmod(file.c_str(), 0640);
    EXPECT_FALSE(WriteFileSafely(file, "second"));
    EXPECT_EQ(TempDir::Read(file), "second");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // A replacing write keeps the mode the file already had, 0640 here, and leaves no other file
    // in the folder.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"A.D7M"});
}

TEST(SafeWrite, AWriteThatFailsHalfwayLeavesTheEarlierFileWhole) {
    for (const int error : {ENOSPC, EIO, EROFS}) {
        TempDir dir;
        const auto file = dir.Path() / "A.D7M";
        ASSERT_FALSE(WriteFileSafely(file, "the earlier file"));
        const std::string big(100000, 'x');
        // After 4096 of 100000 bytes the writer fails. The returned error carries the writer's
        // errno, the old contents survive, and the partial copy is removed.
        const std::error_code ec = WriteFileSafely(file, big, FailingAfter(4096, error));
        EXPECT_EQ(ec.value(), error);
        EXPECT_EQ(TempDir::Read(file), "the earlier file");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"A.D7M"}) << "no temporary file is left";
    }
    // A first save that fails leaves no file at all.
    TempDir dir;
    // Only one of three bytes gets through, so the save fails and leaves nothing behind.
    EXPECT_TRUE(WriteFileSafely(dir.Path() / "B.D7M", "abc", FailingAfter(1, ENOSPC)));
    EXPECT_TRUE(Names(dir.Path()).empty());
    // A writer that makes no progress is a full disk, not a hang.
    const auto stuck = [](int, const char*, std::size_t) -> std::ptrdiff_t { return 0; };
    // A writer returning 0 is reported as ENOSPC.
    EXPECT_EQ(WriteFileSafely(dir.Path() / "C.D7M", "abc", stuck).value(), ENOSPC);
    // A folder that does not exist.
    EXPECT_EQ(WriteFileSafely(dir.Path() / "missing" / "D.D7M", "abc").value(), ENOENT);
}

TEST(SafeCopy, CopiesWholeOrNotAtAll) {
    TempDir from, to;
    const std::string bytes(200000, 'q');
    TempDir::Write(from.Path() / "A.DCM", bytes);
    ::chmod((from.Path() / "A.DCM").c_str(), 0600);
    // The copy carries over the bytes and the 0600 mode of the source.
    EXPECT_FALSE(CopyFileSafely(from.Path() / "A.DCM", to.Path() / "A.DCM"));
    EXPECT_EQ(TempDir::Read(to.Path() / "A.DCM"), bytes);
    struct stat info {};
    ASSERT_EQ(::stat((to.Path() / "A.DCM").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    TempDir::Write(to.Path() / "A.DCM", "kept");
    // The copy stops at 70000 of 200000 bytes. The target keeps "kept", the source is untouched,
    // and no partial file remains.
    EXPECT_TRUE(CopyFileSafely(from.Path() / "A.DCM", to.Path() / "A.DCM", FailingAfter(70000, ENOSPC)));
    EXPECT_EQ(TempDir::Read(to.Path() / "A.DCM"), "kept");
    EXPECT_EQ(TempDir::Read(from.Path() / "A.DCM"), bytes);
    EXPECT_EQ(Names(to.Path()), std::vector<std::string>{"A.DCM"});

    EXPECT_EQ(CopyFileSafely(from.Path() / "none.DCM", to.Path() / "none.DCM").value(), ENOENT);
    // A folder as the source is refused and creates no file at the target.
    EXPECT_TRUE(CopyFileSafely(from.Path(), to.Path() / "dir.DCM"));
    EXPECT_EQ(Names(to.Path()), std::vector<std::string>{"A.DCM"});
}

}  // namespace
}  // namespace kaltor
