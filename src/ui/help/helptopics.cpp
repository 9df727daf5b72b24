#include "helptopics.h"

#include <algorithm>

namespace kaltor {

namespace {

constexpr const char* kStart = "Starting KALTOR";
constexpr const char* kLoans = "Loan Calculations";
constexpr const char* kOther = "Other Functions";
constexpr const char* kFiles = "Data files";
constexpr const char* kUtilities = "Utilities";
constexpr const char* kReports = "Reports and printing";
constexpr const char* kSupplier = "Your supplier";
constexpr const char* kHelp = "About this help";

}  // namespace

const std::vector<HelpTopic>& HelpTopics() {
    static const std::vector<HelpTopic> topics = {
        {"", kHelpContentsContext, "index.html", "Contents", kHelp},
        {"", 0, "windows.html", "Windows of KALTOR", kHelp},
        {"", 0, "sources.html", "Where the reference figures come from", kHelp},
        {"frmhelp", 0, "helpwindow.html", "The help window", kHelp},

        {"frmKlstart", 0, "start.html", "Start window", kStart},
        {"frmKlmain", 0, "mainmenu.html", "Main menu", kStart},
        {"frmabout", 0, "about.html", "About KALTOR", kStart},
        {"frmother", 0, "otherproducts.html", "Other products", kStart},

        {"frmKllint", 0, "leasehp.html", "Lease/HP calculations", kLoans},
        {"frmKlcint", 0, "compoundinterest.html", "Compound interest", kLoans},
        {"frmKlsint", 0, "simpleinterest.html", "Simple interest", kLoans},
        {"frmodet", 0, "otherloandetails.html", "Other loan details", kLoans},
        {"frmklrptsel1", 0, "reportselection.html", "Loan report selection", kLoans},
        {"frmvarloan", 0, "variableloan.html", "Variable payments (simple)", kLoans},
        {"frmvarloan1", 0, "splitloan.html", "Variable payments (split)", kLoans},
        {"frmvarrepay", 0, "apportion.html", "Apportioning a repayment", kLoans},
        {"frmr78", 0, "ruleof78.html", "Rule 78 apportionment", kLoans},
        {"frmlb", 0, "leasebuy.html", "Lease/buy comparison", kLoans},
        {"frmsink", 0, "sinkingfund.html", "Sinking fund and present value", kLoans},
        {"frmcumi", 0, "cumulative.html", "Cumulative investment", kLoans},
        {"frmpropsh", 0, "propertyshares.html", "Property compared with shares", kLoans},
        {"frmklca", 0, "compoundaccrual.html", "Compound accrual", kLoans},
        {"frmdiv7", 0, "division7a.html", "Division 7A loan calculation", kLoans},
        {"frmrateoninv", 0, "effectiverate.html", "Effective interest rate", kLoans},

        {"frmdydte", 0, "daysbetween.html", "Days between dates", kOther},
        {"frmsllmv", 0, "leasedcar.html", "Sale of a leased motor vehicle", kOther},
        {"frmkllsll", 0, "lslprojection.html", "Projected long service leave liability", kOther},
        {"frmlslc", 0, "lslcalculation.html", "Long service leave calculation", kOther},
        {"frmlslex", 0, "lslexample.html", "Long service leave example", kOther},
        {"frmcgtmain", 0, "capitalgains.html", "Capital gains module", kOther},
        {"frmCGTadd", 0, "cgtentry.html", "Capital gains data entry", kOther},
        {"frmcpi", 0, "cpitable.html", "CPI table", kOther},
        {"frmqtc", 0, "quicktax.html", "Quick personal tax calculator", kOther},
        {"frmcadd", 0, "columnadder.html", "Column adder", kOther},
        {"frmap", 0, "allocatedpension.html", "Allocated pension limits", kOther},

        {"frm7datsav", 0, "div7astore.html", "Storing a Division 7A file", kFiles},
        {"frm7datacc", 0, "div7aretrieve.html", "Retrieving or deleting a Division 7A file", kFiles},
        {"frmdatsav", 0, "cgtstore.html", "Storing a capital gains file", kFiles},
        {"frmdatacc", 0, "cgtretrieve.html", "Choosing or deleting a capital gains file", kFiles},
        {"frmrelocate", kRelocateHelpContext, "relocate.html", "Relocating data files", kFiles},

        {"frmUsrOpt", 0, "useroptions.html", "User options", kUtilities},
        {"frmDefWrk", 0, "datadirectory.html", "Default data directory", kUtilities},
        {"frmsettoday", 0, "settoday.html", "Set today's date", kUtilities},

        {"frmDisplay", 0, "viewer.html", "The report viewer", kReports},
        {"frmPrint", 0, "print.html", "Printing a report", kReports},
        {"frmToFileSel", 0, "textfilename.html", "Choosing a text file", kReports},
        {"frmToFile", 0, "textfile.html", "Writing a report to a text file", kReports},
        {"frmrbpmode", kPrinterModeHelpContext, "printermode.html", "Printer selection", kReports},
        {"frmPageSetup", 0, "pagesetup.html", "Page setup", kReports},

        {"sugemail", 0, "email.html", "E-mail to your supplier", kSupplier},
        {"SetupForm", 0, "emailsetup.html", "E-mail set-up", kSupplier},
        {"frmcheckv", 0, "versioncheck.html", "Version check", kSupplier},
    };
    return topics;
}

const HelpTopic& HelpContents() { return *HelpTopicOfContext(kHelpContentsContext); }

const HelpTopic* HelpTopicOfWindow(std::string_view window) {
    if (window.empty()) return nullptr;
    const auto& topics = HelpTopics();
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return window == t.window; });
    return it == topics.end() ? nullptr : &*it;
}

const HelpTopic* HelpTopicOfContext(int context) {
    if (context <= 0) return nullptr;
    const auto& topics = HelpTopics();
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.context == context; });
    return it == topics.end() ? nullptr : &*it;
}

const HelpTopic* HelpTopicOfPage(std::string_view page) {
    const auto& topics = HelpTopics();
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return page == t.page; });
    return it == topics.end() ? nullptr : &*it;
}

std::string HelpFolderOf(const std::string& helpFile) {
    const std::size_t slash = helpFile.find_last_of('/');
    return slash == std::string::npos ? std::string() : helpFile.substr(0, slash + 1);
}

}  // namespace kaltor
