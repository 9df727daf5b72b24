#pragma once
// What makes the entity file windows of one module: its data files' extension, the
// captions of its windows, its list line and how it lists, stores, retrieves and deletes
// an entity. The Division 7A windows (frm7datsav, frm7datacc) and the capital gains ones
// (frmdatsav, frmdatacc) are the same windows over two of these.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/entityfiles.h"

namespace kaltor {

// What the retrieve and delete window does with the entity chosen.
enum class EntityFileMode { Retrieve, Delete };

// The stored entities of a folder as the list shows them.
struct EntityListing {
    struct Line {
        std::string code;  // upper-cased: what a click puts in the code box
        std::string text;  // the list line, Windows-1252
    };
    std::vector<Line> lines;
    std::optional<FileProblem> problem;  // told after the list is shown
};

// What a store, retrieve or delete did.
struct EntityFileResult {
    EntityFileStatus status = EntityFileStatus::Failed;
    std::optional<FileProblem> problem;  // Failed: the message
};

struct EntityFileModule {
    std::string extension;  // "D7M", "DCM"

    // The store window.
    QString storeObjectName;  // frm7datsav, frmdatsav
    QString storeFrame;       // "Select File", "Select Data File"
    // Whether "&Save File" may store without showing the window (the code of the current file).
    bool storesWithoutAsking = false;

    // The retrieve and delete window.
    QString accessObjectName;  // frm7datacc, frmdatacc
    QString retrieveCaption;
    QString deleteCaption;
    QString listFrame;
    QString directoryFrame;
    QString driveFrame;
    QString listHeading;    // over the list, in the list's font
    int listPointSize = 0;  // 0: the font's own size
    bool boldList = false;
    bool passwordBox = false;  // txtpword: six characters, shown as "#", never used

    std::function<EntityListing(const std::filesystem::path& folder)> list;
    // Writes the module's case under a code; never destroys the earlier file when it fails.
    std::function<EntityFileResult(const std::filesystem::path& folder, const std::string& code)> store;
    // Reads the file of a code into the module's case (left as it was unless Done).
    std::function<EntityFileResult(const std::filesystem::path& folder, const std::string& code)> retrieve;
    std::function<EntityFileResult(const std::filesystem::path& folder, const std::string& code)> remove;

    // The client of the case to be stored, and the client the stored file of a code names
    // (nothing when it cannot be read): storing over another client's file asks first.
    std::function<std::string()> caseClient;
    std::function<std::optional<std::string>(const std::filesystem::path& folder, const std::string& code)> fileClient;
};

}  // namespace kaltor
