#pragma once
// The register data file (extension "DCM"): a header line with the entity, then one line a
// parcel, in register order.
//
//   line 1:  rowCount, "reservedText", "clientName", "otherDetails" + byte 255 + entity digit, "yearEnd"
//   rows:    "code", "description", cpiPurchase, cpiSale, salePrice, quantity, cost, "Y"/"N",
//            "saleDate", "purchaseDate"
//
// Dates are written in the long date form of the session's date settings ("" for none).
//
// After the rows, and only when the register holds any of it, an added section that a
// reader of the header and its row count of rows never reaches:
//
//   "KALTOR",1                 marker line, section format 1
//   "ENTITY","TRUST"           the entity is a trust (the header's digit is then 0, individual)
//   "PRIORLOSS",2023,1500      an earlier income year's net capital loss, one a year, oldest first
//   "TRADE","<key>"            a broker trade already imported, one line each
//
// A record kind not known here is skipped; a known one that cannot be read is error 13.
#include <filesystem>
#include <string>

#include "cgt/cgtrecords.h"
#include "cgt/cgtregister.h"
#include "cgt/cpitable.h"
#include "shell/dates.h"

namespace kaltor {

constexpr const char* kRegisterFileExtension = "DCM";
// Separates the other details from the entity type digit in the header.
constexpr char kEntitySeparator = static_cast<char>(0xFF);
// The largest earlier year's net capital loss the file and the boxes take.
constexpr double kMaxPriorLoss = 999999999999.99;

// The file's bytes.
std::string RegisterFileText(const CgtRegister& reg, const DateSettings& dates);
// Reads a register from the file's bytes into reg (reg is left as it was on error). Errors
// carry the reading form of the file error text: a file that ends before its row count is
// read or before a line's last field is "End of File"; a field that cannot be read as what
// it holds is error 13.
// A field holding what its box in the windows could not (a text longer than the box, a
// control character, a number past the box's width, an "E" other than Y or N) is error 13
// with a message naming the file (fileLabel), the line, the field and the limit; a row
// count past kMaxParcelRows is error 6 with the data entry's sentence.
// With a CPI table, a CPI field left empty in the file (as a file made by hand may leave
// it; KALTOR always writes a figure) takes the figure of its date's quarter from the
// table; without one it reads 0, as the windows read it.
CgtFileStatus ParseRegisterText(const std::string& bytes, const DateSettings& dates, CgtRegister& reg,
                                const CpiTable* emptyCpiFrom = nullptr, const std::string& fileLabel = {});

// Splits the header's combined details field: the other details before the byte 255 and
// the entity type after it; with no such byte the whole text is the details and the entity
// is Company.
void SplitEntityDetails(const std::string& combined, std::string& otherDetails, EntityType& entityType);

// Reads the register data file at path into reg (unchanged on error); the CPI table as
// for ParseRegisterText.
CgtFileStatus LoadRegister(const std::filesystem::path& path, const DateSettings& dates, CgtRegister& reg,
                           const CpiTable* emptyCpiFrom = nullptr);
// Creates or replaces the file at path without asking, through a temporary file and a
// rename. Errors carry the saving (long) form of the file error text.
CgtFileStatus SaveRegister(const CgtRegister& reg, const std::filesystem::path& path, const DateSettings& dates);

// The first three header fields, for the list of stored registers. A file that ends before
// they are complete gives error 62 ("End of File").
struct RegisterHeader {
    int rowCount = 0;
    std::string reservedText;
    std::string clientName;
};
CgtFileStatus LoadRegisterHeader(const std::filesystem::path& path, RegisterHeader& header);

}  // namespace kaltor
