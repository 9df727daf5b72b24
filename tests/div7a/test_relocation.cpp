/*
 * Exercises moving entity files between two folders, from listing to copying. A folder's capital
 * gains (.DCM) and Division 7A (.D7M) files are listed, entries are marked, and refusals and the
 * confirmation question are settled before any file is touched. The marked files are then copied,
 * or moved when the originals are to be erased. Replacing an existing target file first asks an
 * optional callback. The copy also takes an optional write function, which one test swaps for one
 * that runs out of space. Each test builds a fresh Locations pair, so files moved in one case
 * never reach the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "div7a/relocation.h"
#include "div7atestsupport.h"

namespace kaltor {
namespace {

// The current folder holds two files of each kind in mixed case, plus notes.txt, which no listing
// includes. The target starts empty.
struct Locations {
    TempDir current, target;
    Locations() {
        for (const char* name : {"SMITH.D7M", "brown.d7m", "JONES.DCM", "ADAMS.DCM", "notes.txt"})
            TempDir::Write(current / name, std::string("contents of ") + name);
    }
};

std::vector<std::string> Lines(const RelocationList& list) {
    std::vector<std::string> lines;
    for (const RelocationEntry& entry : list.entries) lines.push_back(RelocationListLine(entry));
    return lines;
}

// The mark leads the line, then the type and, 11 columns on, the name.
std::string Line(const char* type, const char* name, char mark) {
    // For mark '*' and type CGT, '* CGT' is five characters and resize adds eight spaces, giving
    // '* CGT        ADAMS'.
    std::string line = std::string(1, mark) + " " + type;
    line.resize(13, ' ');
    return line + name;
}

// Takes the list by value and toggles every entry, so it is applied only to freshly built lists.
// On a list already marked it would clear the marks.
RelocationList MarkAll(RelocationList list) {
    for (RelocationEntry& entry : list.entries) ToggleMark(entry);
    return list;
}

TEST(Relocation, ListsCapitalGainsFilesFirstThenDivision7aFilesByName) {
    Locations places;
    const RelocationList all = BuildRelocationList(places.current.Path(), RelocateTypes::All);
    EXPECT_FALSE(all.problem);
    // Capital gains entries come first, and names sort by their upper-cased form. brown.d7m shows
    // as BROWN before SMITH, where plain byte order would put lower-case b after S.
    EXPECT_EQ(Lines(all), (std::vector<std::string>{Line("CGT", "ADAMS", ' '), Line("CGT", "JONES", ' '),
                                                     Line("DIV7", "BROWN", ' '), Line("DIV7", "SMITH", ' ')}));
    // The entry keeps the file's real name, so copies use brown.d7m even though the list shows
    // BROWN.
    EXPECT_EQ(all.entries[2].fileName, "brown.d7m");

    const RelocationList div7 = BuildRelocationList(places.current.Path(), RelocateTypes::Division7a);
    EXPECT_EQ(Lines(div7), (std::vector<std::string>{Line("DIV7", "BROWN", ' '), Line("DIV7", "SMITH", ' ')}));
    const RelocationList cgt = BuildRelocationList(places.current.Path(), RelocateTypes::CapitalGains);
    EXPECT_EQ(cgt.entries.size(), 2u);

    RelocationEntry entry = all.entries[0];
    ToggleMark(entry);
    EXPECT_EQ(RelocationListLine(entry), "* CGT        ADAMS");
    ToggleMark(entry);
    EXPECT_EQ(RelocationListLine(entry), Line("CGT", "ADAMS", ' '));

    // A folder that does not exist gives no entries and the problem text 'File Not Found'.
    const RelocationList missing = BuildRelocationList(places.current / "none", RelocateTypes::All);
    EXPECT_TRUE(missing.entries.empty());
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->message, "File Not Found");
}

TEST(Relocation, RefusesBeforeAskingWhenNothingIsMarkedOrTheLocationIsTheSame) {
    Locations places;
    const RelocationList list = BuildRelocationList(places.current.Path(), RelocateTypes::All);
    // With nothing marked the move is refused even though the folders differ. Once every entry is
    // marked, distinct folders give no refusal.
    EXPECT_EQ(RelocationRefusal(list, places.current.Path(), places.target.Path()),
              "No Entities have been selected to Move");
    const RelocationList marked = MarkAll(list);
    EXPECT_EQ(RelocationRefusal(marked, places.current.Path(), places.target.Path()), std::nullopt);
    // The same folder however it is written.
    EXPECT_EQ(RelocationRefusal(marked, places.current.Path(), places.current / "." / ""),
              "You Cannot Relocate to Same Disk Location");
    // A link in the target that points back at the current folder is caught too, so links are
    // followed before comparing.
    std::filesystem::create_directory_symlink(places.current.Path(), places.target / "link");
    EXPECT_EQ(RelocationRefusal(marked, places.current.Path(), places.target / "link"),
              "You Cannot Relocate to Same Disk Location");
    // Folders whose names differ only in case are different folders here.
    std::filesystem::create_directory(places.target / "Data");
    std::filesystem::create_directory(places.target / "DATA");
    // Both directories really exist, so SameLocation must tell them apart without folding case.
    EXPECT_FALSE(SameLocation(places.target / "Data", places.target / "DATA"));
}

TEST(Relocation, TheQuestionSaysWhetherTheOriginalsAreErased) {
    // Erasing adds one line before the closing question; otherwise the two texts are identical.
    EXPECT_EQ(RelocationQuestion(false),
              "If you Accept, the Nominated Entities will be moved from the Current Location to the Newly Selected "
              "Location\n\nAre you sure that you want to Proceed (Y/N)?");
    EXPECT_EQ(RelocationQuestion(true),
              "If you Accept, the Nominated Entities will be moved from the Current Location to the Newly Selected "
              "Location\nand the Nominated Entities will be erased from the Current Location\n\nAre you sure that you "
              "want to Proceed (Y/N)?");
}

TEST(Relocation, CopiesOrMovesTheMarkedFilesOnly) {
    for (const bool erase : {false, true}) {
        Locations places;
        RelocationList list = BuildRelocationList(places.current.Path(), RelocateTypes::All);
        // Entries are in listing order (ADAMS, JONES, BROWN, SMITH), so indexes 1 and 2 mark one
        // file of each kind.
        ToggleMark(list.entries[1]);  // JONES.DCM
        ToggleMark(list.entries[2]);  // brown.d7m
        const auto results = RelocateMarkedFiles(list, places.current.Path(), places.target.Path(), erase, {});
        ASSERT_EQ(results.size(), 2u);
        const RelocationStatus done = erase ? RelocationStatus::Moved : RelocationStatus::Copied;
        EXPECT_EQ(results[0].status, done);
        EXPECT_EQ(results[1].status, done);
        EXPECT_EQ(places.target.Names(), (std::vector<std::string>{"JONES.DCM", "brown.d7m"}));
        EXPECT_EQ(TempDir::Read(places.target / "brown.d7m"), "contents of brown.d7m");
        // Moving leaves 5 - 2 = 3 files in the current folder; copying leaves all 5.
        EXPECT_EQ(places.current.Names().size(), erase ? 3u : 5u);
        EXPECT_EQ(std::filesystem::exists(places.current / "JONES.DCM"), !erase);
    }
}

TEST(Relocation, ACopyOntoAnExistingFileAsksFirst) {
    for (const bool answer : {false, true}) {
        Locations places;
        TempDir::Write(places.target / "SMITH.D7M", "the copy already there");
        RelocationList list = MarkAll(BuildRelocationList(places.current.Path(), RelocateTypes::Division7a));
        std::vector<std::string> asked;
        // Only SMITH.D7M already exists in the target, so it is the only name passed to the
        // callback.
        const auto results = RelocateMarkedFiles(list, places.current.Path(), places.target.Path(), true,
                                                 [&](const std::string& name) {
                                                     asked.push_back(name);
                                                     return answer;
                                                 });
        EXPECT_EQ(asked, std::vector<std::string>{"SMITH.D7M"});
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].status, RelocationStatus::Moved);  // brown.d7m, nothing to replace
        EXPECT_EQ(results[1].status, answer ? RelocationStatus::Moved : RelocationStatus::Declined);
        EXPECT_EQ(TempDir::Read(places.target / "SMITH.D7M"),
                  answer ? "contents of SMITH.D7M" : "the copy already there");
        // A declined file stays where it was.
        EXPECT_EQ(std::filesystem::exists(places.current / "SMITH.D7M"), !answer);
    }
    // Without anyone to ask, nothing is replaced.
    Locations places;
    TempDir::Write(places.target / "SMITH.D7M", "kept");
    RelocationList list = MarkAll(BuildRelocationList(places.current.Path(), RelocateTypes::Division7a));
    // An empty callback counts as a refusal to replace. Even with erase on, the source is kept.
    RelocateMarkedFiles(list, places.current.Path(), places.target.Path(), true, {});
    EXPECT_EQ(TempDir::Read(places.target / "SMITH.D7M"), "kept");
    EXPECT_TRUE(std::filesystem::exists(places.current / "SMITH.D7M"));
}

TEST(Relocation, AFailedCopyOrMoveLeavesTheSourceUntouched) {
    Locations places;
    TempDir::Write(places.target / "SMITH.D7M", "the copy already there");
    RelocationList list = MarkAll(BuildRelocationList(places.current.Path(), RelocateTypes::Division7a));
    // Stands in for the write call. A request over four bytes gets only four written, and a
    // request of four or fewer fails with ENOSPC, so no copy of these files can finish.
    const auto full = [](int fd, const char* data, std::size_t size) -> std::ptrdiff_t {
        if (size > 4) {
            const ssize_t n = ::write(fd, data, 4);
            return n;
        }
        errno = ENOSPC;
        return -1;
    };
    const auto results =
        RelocateMarkedFiles(list, places.current.Path(), places.target.Path(), true, [](const std::string&) {
            return true;
        }, full);
    ASSERT_EQ(results.size(), 2u);
    for (const RelocatedFile& result : results) {
        EXPECT_EQ(result.status, RelocationStatus::CopyFailed) << result.fileName;
        ASSERT_TRUE(result.problem);
        // The no-space failure is expected to come back as error number 61.
        EXPECT_EQ(result.problem->errorNumber, 61);
    }
    // Erase was on, yet both sources keep their contents, so a failed copy does not remove its
    // source.
    EXPECT_EQ(TempDir::Read(places.current / "SMITH.D7M"), "contents of SMITH.D7M");
    EXPECT_EQ(TempDir::Read(places.current / "brown.d7m"), "contents of brown.d7m");
    // No partial brown.d7m is left, and SMITH.D7M keeps its old text even though replacing it was
    // allowed.
    EXPECT_EQ(places.target.Names(), std::vector<std::string>{"SMITH.D7M"});
    EXPECT_EQ(TempDir::Read(places.target / "SMITH.D7M"), "the copy already there");

    // A new location that is not there: the copies fail and the originals stay.
    const auto lost = RelocateMarkedFiles(list, places.current.Path(), places.target / "none", true, {});
    for (const RelocatedFile& result : lost) EXPECT_EQ(result.status, RelocationStatus::CopyFailed);
    EXPECT_EQ(places.current.Names().size(), 5u);
}

TEST(Relocation, ALocationEndingInASeparatorGetsTheCopiesDirectly) {
    Locations places;
    RelocationList list = BuildRelocationList(places.current.Path(), RelocateTypes::CapitalGains);
    ToggleMark(list.entries[0]);
    // The path ends in '/', which std::filesystem treats as a trailing empty element. The copy
    // still lands in the target itself.
    const std::filesystem::path root = places.target.Path().string() + "/";
    const auto results = RelocateMarkedFiles(list, places.current.Path(), root, false, {});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, RelocationStatus::Copied);
    EXPECT_EQ(places.target.Names(), std::vector<std::string>{"ADAMS.DCM"});
}

TEST(Relocation, ListErrorTexts) {
    // Error 62 joins folder and file with one '/' and asks for the file to be deleted. 68 and 75
    // have fixed texts. A number without its own text, such as 61, falls back to a generic message
    // quoting it.
    EXPECT_EQ(RelocationListErrorText(62, "/data/work", "A.D7M"),
              "End of File - /data/work/A.D7M\nThis file needs to be deleted.");
    EXPECT_EQ(RelocationListErrorText(68, "/", ""), "Disk Not Available");
    EXPECT_EQ(RelocationListErrorText(75, "/", ""), "Path File Access Error");
    EXPECT_EQ(RelocationListErrorText(61, "/", ""), "An Error Has Occurred\n\nError Message 61");
}

}  // namespace
}  // namespace kaltor
