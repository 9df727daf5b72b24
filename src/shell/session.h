#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "shell/datafilecache.h"
#include "shell/dates.h"
#include "shell/reportcontext.h"

namespace kaltor {

// The process-wide record of the run. The application owns one; tests make their own.
struct SessionState {
    std::string productName = "KALTOR";
    std::string messageTitle = "KALTOR Message";
    std::string version = "16.00";
    std::string lineSeparator = "\n";
    std::string settingsFileName = "QUOREL.INI";
    std::string dataFileExtension = "DKL";

    // Where things live on this machine.
    std::filesystem::path settingsPath;      // full path of QUOREL.INI
    std::string programDirectory;            // installed data directory, ends in "/"
    std::string userDataDirectory;           // writable copy of program files, ends in "/"
    std::string workDirectory;

    std::string sessionDate;                 // long form
    DateSettings dates;

    std::string applicationPrinter;          // blank = system default
    std::string applicationPrinterCaption;
    int helpKind = 0;      // "finger": 1 own help window, else the browser
    std::string helpFile;  // contents page; the other pages are beside it
    double gstRate = 10;
    int div7aRowLimit = 500;
    int variableLoanRowLimit = 200;
    int loadedTaxYear = -1;
    int orientationChoice = 0;               // 0 default, 1 portrait, 2 landscape, -1 ask
    bool resultsValid = false;
    int printBold = 0;                       // "prtbold": 0 bold

    ReportContext report;

    // The data files as read (the tax scales), kept while they stay unchanged; a copy of
    // the session, as each case of a run makes, shares them.
    std::shared_ptr<DataFileCache> dataFiles = std::make_shared<DataFileCache>();
};

}  // namespace kaltor
