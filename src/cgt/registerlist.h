#pragma once
// The list of stored registers that the capital gains file windows show: one line per
// register file (".DCM") of the work folder, its code and the client name of its header.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/entityfiles.h"

namespace kaltor {

constexpr const char* kRegisterListHeading = "Code            Name";
constexpr std::size_t kRegisterListLineWidth = 72;

struct RegisterEntity {
    std::string fileName;    // as the folder holds it
    std::string code;        // upper-cased, up to the first "."
    std::string clientName;  // the third field of the header line, Windows-1252
};

struct RegisterEntityList {
    std::vector<RegisterEntity> entities;
    // The folder could not be read (no entities), or a file's header could not: the list
    // then stops at that file, keeping the entities before it.
    std::optional<FileProblem> problem;
};

// The register files of a folder, sorted by upper-cased file name. Only the first three
// header fields of each are read; no register in memory is touched.
RegisterEntityList ListRegisterEntities(const std::filesystem::path& folder);
// 72 characters: the code from column 1 and the client name from column 12.
std::string RegisterEntityListLine(const RegisterEntity& entity);
// The list builder's messages: "End of File - " + the file + a line break + "This file
// needs to be deleted." for 62, "Too many parcels - " + the file + a line break +
// kParcelRowLimitMessage for 6 (a row count past it), "Disk Not Available" for 68, the short file error text
// for the other numbers it knows and "An Error Has Occurred" for the rest.
std::string RegisterListErrorText(int number, const std::string& folder, const std::string& fileName);

}  // namespace kaltor
