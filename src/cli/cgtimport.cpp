/*
 * Runs the cgt-import command. It reads the arguments, reads the trade file, loads the register
 * (or starts one with the session's CPI table), then hands both to ImportBrokerTrades. It prints
 * the preview and the counts, and saves the result unless the run is a dry run or nothing new was
 * added. A failure is refused with a message on standard error and the CaseStatus value as exit
 * code; success returns 0. The register must be loaded before the import, because the import
 * starts from it and uses its CPI table.
 */
#include "cgtimport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "calculators/casefile.h"
#include "cgt/cgtregistercalculator.h"
#include "cgt/registerfile.h"
#include "cgt/tradeimport.h"
#include "shell/codepage.h"

namespace kaltor {

namespace {

// The text ends with the columns heading, and CgtImportHelp adds the column lines after it.
const char* const kHelp =
    "kaltor-cli cgt-import TRADES.csv --register CODE.DCM [--method fifo|lifo|highest|minimise] [--dry-run]\n"
    "  Adds the trades of a broker's CSV file to a stored capital gains register, as the\n"
    "  module's Import Trades window does: each buy a new parcel (cost = quantity x price +\n"
    "  brokerage), each sell taken from the holding by --method (first in first out, the\n"
    "  default; last in first out; highest cost first; or the parcels that give the smallest\n"
    "  net capital gain), a parcel sold in part split in two. The file is a trade file with\n"
    "  a header row, or the transaction list Date,Reference,Details,Debit($),Credit($),\n"
    "  Balance($). It prints one line a trade and then parcelsAdded=, salesMade= and\n"
    "  importedBefore=; a trade the register remembers from an earlier import is left out.\n"
    "  A line that is not understood, or a sell of more than is held, adds nothing (exit 3,\n"
    "  the message names the line). A register file that does not exist yet is made. The\n"
    "  register is written through a temporary file, so a failed write leaves it as it was.\n"
    "  --dry-run prints what would be added and writes nothing.\n"
    "  Columns of a trade file (header names in any letter case):\n";

// The CaseStatus value is the process exit code.
int Refuse(CaseStatus status, const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n";
    return static_cast<int>(status);
}

int Usage(const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n"
              << "Usage: kaltor-cli cgt-import TRADES.csv --register CODE.DCM [--method fifo|lifo|highest|minimise] "
                 "[--dry-run]\n";
    return static_cast<int>(CaseStatus::Usage);
}

}  // namespace

// One line per column, indented four spaces under the heading.
std::string CgtImportHelp() {
    std::string help = kHelp;
    for (const std::string& column : TradeColumnNames()) help += "    " + column + "\n";
    return help;
}

int CgtImportCommand(const SessionState& session, const std::vector<std::string>& args) {
    std::string trades;
    std::string registerPath;
    std::optional<SaleMethod> method;
    bool dryRun = false;
    // --register and --method take the next argument, which must exist and be non-empty. A lone
    // "-" is not an option, so it counts as the file argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--register" || arg == "--method") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--register") {
                if (!registerPath.empty()) return Usage("--register is given twice");
                registerPath = value;
            } else {
                if (method) return Usage("--method is given twice");
                // An unknown word gives an empty optional, which is refused below.
                method = SaleMethodOfWord(value);
                if (!method) return Usage("--method " + value + " is not fifo, lifo, highest or minimise");
            }
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (!trades.empty()) {
            return Usage("cgt-import takes one file of trades");
        } else {
            trades = arg;
        }
    }
    if (trades.empty()) return Usage("cgt-import needs a file of trades");
    if (registerPath.empty()) return Usage("cgt-import needs --register CODE.DCM");

    // An oversized trade file is a bad case; any other failure to read it is a file error.
    const TradeFileBytes tradeFile = ReadTradeFile(trades);
    if (!tradeFile.Ok())
        return Refuse(tradeFile.tooLarge ? CaseStatus::BadCase : CaseStatus::FileError, tradeFile.problem);
    const std::string& bytes = tradeFile.bytes;

    CgtRegisterCase reg;
    std::error_code ec;
    // When existence cannot be told, exists is false and a new register is started.
    const bool exists = std::filesystem::exists(registerPath, ec);
    if (exists) {
        const CgtFileStatus read = LoadRegisterForReport(registerPath, session, reg);
        if (!read.Ok()) {
            // Only errorNumber 6, 13 and 62 are reported as BadCase; every other load failure is a
            // FileError.
            const bool content = read.errorNumber == 6 || read.errorNumber == 13 || read.errorNumber == 62;
            return Refuse(content ? CaseStatus::BadCase : CaseStatus::FileError,
                          registerPath + ": " + Cp1252ToUtf8(read.message));
        }
    } else {
        // A new register still needs the CPI table, which the import reads through &reg.cpi.
        LoadCaseCpiTable(reg, session);
    }

    // Without --method, sells are taken first in first out.
    const TradeImport import = ImportBrokerTrades(reg, bytes, method.value_or(SaleMethod::FirstInFirstOut), &reg.cpi);
    if (!import.Ok()) {
        return Refuse(CaseStatus::BadCase, trades + ": " + Cp1252ToUtf8(import.problem) + "; nothing was added");
    }
    for (const std::string& line : import.preview) std::cout << Cp1252ToUtf8(line) << "\n";
    std::cout << "parcelsAdded=" << import.parcelsAdded << "\n"
              << "salesMade=" << import.salesMade << "\n"
              << "importedBefore=" << import.importedBefore << "\n";
    // Trades all imported before add nothing, so changed is false.
    const bool changed = import.parcelsAdded + import.salesMade > 0;
    if (dryRun) {
        std::cout << "written=no (dry run)\n";
    } else if (!changed && exists) {
        std::cout << "written=no (nothing new)\n";
    } else {
        const CgtFileStatus saved = SaveRegister(import.result, registerPath, session.dates);
        if (!saved.Ok()) {
            return Refuse(CaseStatus::FileError, "cannot write " + registerPath + ": " + Cp1252ToUtf8(saved.message));
        }
        std::cout << "written=" << registerPath << "\n";
    }
    // Flushing before the check means a failed write to standard output gives a FileError rather
    // than 0.
    std::cout.flush();
    if (!std::cout) return Refuse(CaseStatus::FileError, "cannot write to standard output");
    return 0;
}

}  // namespace kaltor
