/*
 * Builds the list of stored registers from a folder's ".DCM" files: ListEntityFiles names the
 * files, LoadRegisterHeader reads each file's first three header fields, and each success adds the
 * file name, code and client name. The first folder or header error becomes the list's problem,
 * with its text from RegisterListErrorText. RegisterEntityListLine then lays an entry out as a
 * fixed-width line.
 */
#include "cgt/registerlist.h"

#include <algorithm>

#include "cgt/registerfile.h"
#include "shell/codepage.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// Zero-based index of column 12, where the client name starts.
constexpr std::size_t kNameColumn = 11;

}  // namespace

RegisterEntityList ListRegisterEntities(const std::filesystem::path& folder) {
    RegisterEntityList list;
    std::error_code ec;
    const std::vector<EntityFileName> files = ListEntityFiles(folder, kRegisterFileExtension, ec);
    if (ec) {
        const int number = FileErrorNumber(ec);
        list.problem = FileProblem{number, RegisterListErrorText(number, folder.string(), {})};
        return list;
    }
    for (const EntityFileName& file : files) {
        RegisterHeader header;
        const CgtFileStatus status = LoadRegisterHeader(folder / file.fileName, header);
        if (!status.Ok()) {
            list.problem =
                FileProblem{status.errorNumber, RegisterListErrorText(status.errorNumber, folder.string(), file.fileName)};
            // Stopping here keeps the entities already read before the failing file.
            break;
        }
        list.entities.push_back({file.fileName, file.code, header.clientName});
    }
    return list;
}

std::string RegisterEntityListLine(const RegisterEntity& entity) {
    std::string line(kRegisterListLineWidth, ' ');
    // The code is converted to Windows-1252 so that both parts of the line share the client name's
    // code page; each part is cut so the line stays 72 characters.
    const std::string code = Utf8ToCp1252(entity.code).substr(0, kRegisterListLineWidth);
    line.replace(0, code.size(), code);
    // The name gets at most 72 - 11 = 61 characters. With code "ABC", the line is "ABC", 8 blanks,
    // then the name from index 11.
    const std::string name = entity.clientName.substr(0, kRegisterListLineWidth - kNameColumn);
    line.replace(kNameColumn, name.size(), name);
    return line;
}

std::string RegisterListErrorText(int number, const std::string& folder, const std::string& fileName) {
    switch (number) {
    case 62: {
        // A folder that already ends in "/" gets no second separator before the file name.
        const bool separated = !folder.empty() && folder.back() == '/';
        return "End of File - " + Utf8ToCp1252(folder + (separated ? "" : "/") + fileName) +
               "\nThis file needs to be deleted.";
    }
    case 6: {
        const bool separated = !folder.empty() && folder.back() == '/';
        return "Too many parcels - " + Utf8ToCp1252(folder + (separated ? "" : "/") + fileName) + "\n" +
               kParcelRowLimitMessage + ".";
    }
    case 68: return "Disk Not Available";
    // These numbers take the short file error text; any number not listed here gets the general
    // message.
    case 53:
    case 70:
    case 71:
    case 72:
    case 75:
    case 76: return FileErrorText(number, FileErrorForm::Short);
    default: return ErrorOccurredText(number);
    }
}

}  // namespace kaltor
