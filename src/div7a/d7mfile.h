#pragma once
// Division 7A entity files ("CODE.D7M" in the work folder): comma-separated records,
// text between double quotes, Windows-1252, each line ended by CR LF. Line 1 holds the
// case, lines 2 to 502 the schedule rows 0 to 500 (date, amount, principal, principal
// again, balance as "###,###,##0.00" text); the interest is not stored.
//
// A repayment typed for a year of the plan, and a distributable surplus, are kept on lines
// of their own after line 502, and only when typed: "PLANNED REPAYMENT",2028,30000 and
// "DISTRIBUTABLE SURPLUS",50000. Readers of the original layout read lines 1 to 502 and
// stop, so such a file still opens there; a file with nothing typed is in the original layout.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "div7a/div7acase.h"
#include "shell/entityfiles.h"

namespace kaltor {

constexpr const char* kD7mExtension = "D7M";
constexpr int kD7mLines = 502;
// Reading trouble in a row after this one ends the reading without a message.
constexpr int kD7mQuietRow = 200;
constexpr std::size_t kEntityCodeLimit = 10;
constexpr const char* kD7mListHeading = "Code                Name";
constexpr std::size_t kD7mListLineWidth = 70;
constexpr const char* kD7mPlannedRepaymentTag = "PLANNED REPAYMENT";
constexpr const char* kD7mDistributableSurplusTag = "DISTRIBUTABLE SURPLUS";

// The bytes of a stored case. Dates are written in the long form of the date settings.
// A double quote in a text becomes an apostrophe and a line break a blank, so the file
// always reads back.
std::string D7mText(const Div7aCase& entity, const DateSettings& dates);

struct D7mParse {
    Div7aCase entity;
    std::optional<FileProblem> problem;  // the file is refused; the case is then unchanged
};

// Reads the bytes of a file into `base` (the case defaults): the header, then the rows
// the file has. Rows past the end of the file keep their default; a row after row 200 that
// cannot be read ends the reading quietly. Numbers may lack the zero before the point.
// `fileLabel` names the file in a message.
D7mParse ParseD7m(const std::string& bytes, const std::string& fileLabel, const DateSettings& dates,
                  Div7aCase base);

enum class D7mOutcome { Done, NotFound, Failed };

struct D7mStore {
    D7mOutcome outcome = D7mOutcome::Failed;
    std::filesystem::path path;          // the file written
    std::optional<FileProblem> problem;  // Failed: the message (the long form for file errors)
};

// Stores a case under an entity code, replacing a file of that code (in any letter case)
// without asking. The file is written whole under a temporary name and renamed, so a
// failed store leaves the earlier file as it was. `write` stands in for the system's
// writer in tests.
D7mStore StoreD7mFile(const std::filesystem::path& folder, const std::string& code, const Div7aCase& entity,
                      const DateSettings& dates, const FileWriteFunction& write = {});

struct D7mRetrieve {
    D7mOutcome outcome = D7mOutcome::Failed;
    Div7aCase entity;                    // the case read (the base case unless Done)
    std::filesystem::path path;
    std::optional<FileProblem> problem;  // Failed: the message (the open form for file errors)
};

// Reads the file of an entity code into the base case. NotFound when there is no such
// file (the window beeps and stays open).
D7mRetrieve RetrieveD7mFile(const std::filesystem::path& folder, const std::string& code, const DateSettings& dates,
                            Div7aCase base);

// Reads the entity file at `path` into the base case, as RetrieveD7mFile does once it has
// found the file.
D7mRetrieve ReadD7mFile(const std::filesystem::path& path, const DateSettings& dates, Div7aCase base);

struct D7mDelete {
    D7mOutcome outcome = D7mOutcome::Failed;
    std::optional<FileProblem> problem;
};

// Deletes the file of an entity code (ask first with D7mDeleteQuestion).
D7mDelete DeleteD7mFile(const std::filesystem::path& folder, const std::string& code);
// "You are Deleting", a line break and the file's folder and code.
std::string D7mDeleteQuestion(const std::string& workDirectory, const std::string& code);

struct D7mEntity {
    std::string fileName;    // as the folder holds it
    std::string code;        // upper-cased, up to the first "."
    std::string clientName;  // the second field of the header line, Windows-1252
};

struct D7mEntityList {
    std::vector<D7mEntity> entities;
    // The first trouble met: a folder that cannot be read (the list is then empty) or a
    // file whose header cannot be read (it is listed without a name).
    std::optional<FileProblem> problem;
};

// The entity files of a folder, sorted by upper-cased file name.
D7mEntityList ListD7mEntities(const std::filesystem::path& folder);
// 70 characters: the code from column 1 and the client name from column 14, cut at 70.
std::string D7mEntityListLine(const D7mEntity& entity);
// The texts the list builder knows by number: 53, 62, 68 ("Disk UnAvailable"), 70, 71,
// 72, 75 and 76 in their short form; any other number the "An Error Has Occurred" text.
std::string D7mListErrorText(int number);

}  // namespace kaltor
