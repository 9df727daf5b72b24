/*
 * Builds, once, the single ordered list of help topics and answers lookups in it by window object
 * name, topic number or page file name. The list's order is the contents order: the help and start
 * pages, then every calculator page from CalculatorPlaces followed by the pages of its other
 * windows, then groups whose calculator is not listed, then the data file, utility, report and
 * supplier pages. Every lookup is a linear scan that returns the first match, as a pointer into a
 * static vector that lives for the whole program.
 */
#include "helptopics.h"

#include <algorithm>

#include "calculators/calculatorplaces.h"

namespace kaltor {

namespace {

// The section headings of the contents: frmhelp starts a new heading whenever one topic's section
// differs from the one before it.
constexpr const char* kStart = "Starting KALTOR";
constexpr const char* kLoans = "Loan Calculations";
constexpr const char* kOther = "Other Functions";
constexpr const char* kFiles = "Data files";
constexpr const char* kUtilities = "Utilities";
constexpr const char* kReports = "Reports and printing";
constexpr const char* kSupplier = "Your supplier";
constexpr const char* kHelp = "About this help";

// The pages of a calculator's other windows, each group listed right after the page of
// the calculator window named first.
struct PagesAfter {
    // Object name of the calculator window whose page these pages follow.
    const char* window;
    std::vector<HelpTopic> pages;
};

// Built on first use and shared by both loops in AddCalculatorPages.
const std::vector<PagesAfter>& CalculatorSubpages() {
    static const std::vector<PagesAfter> pages = {
        {"frmKlsint",
         {{"frmodet", 0, "otherloandetails.html", "Other loan details", kLoans},
          {"frmklrptsel1", 0, "reportselection.html", "Loan report selection", kLoans}}},
        {"frmvarloan1", {{"frmvarrepay", 0, "apportion.html", "Apportioning a repayment", kLoans}}},
        {"frmlslc", {{"frmlslex", 0, "lslexample.html", "Long service leave example", kOther}}},
        {"frmcgtmain",
         {{"frmCGTadd", 0, "cgtentry.html", "Capital gains data entry", kOther},
          {"frmcpi", 0, "cpitable.html", "CPI table", kOther},
          {"frmcgtyear", 0, "cgtincomeyear.html", "Income year summary", kOther},
          {"frmcgtsell", 0, "cgtsell.html", "Selling part of a holding", kOther},
          {"frmcgtimport", 0, "cgtimport.html", "Importing trades from a broker", kOther}}},
    };
    return pages;
}

// The calculators' pages (calculators/calculatorlist.h), by menu and in its order, each
// followed by the pages of its other windows.
void AddCalculatorPages(std::vector<HelpTopic>& topics) {
    for (const CalculatorPlace& place : CalculatorPlaces()) {
        // Every menu but Loans falls under "Other Functions".
        const char* section = place.menu == CalculatorMenu::Loans ? kLoans : kOther;
        topics.push_back({place.window, 0, place.helpPage, place.helpTitle, section});
        // Every group naming this window is appended, so two groups for one window would both
        // appear, in their listed order.
        for (const PagesAfter& after : CalculatorSubpages()) {
            if (std::string_view(after.window) == place.window)
                topics.insert(topics.end(), after.pages.begin(), after.pages.end());
        }
    }
    // A group whose window is no longer listed still has its pages.
    for (const PagesAfter& after : CalculatorSubpages()) {
        const bool listed = std::any_of(
            CalculatorPlaces().begin(), CalculatorPlaces().end(),
            [&](const CalculatorPlace& place) { return after.window == std::string_view(place.window); });
        // Such pages follow all calculator pages instead of their calculator's, and no page is
        // lost.
        if (!listed) topics.insert(topics.end(), after.pages.begin(), after.pages.end());
    }
}

std::vector<HelpTopic> ListTopics() {
    // The contents page must stay first: the header promises it, and HelpContents finds it by its
    // topic number.
    std::vector<HelpTopic> topics = {
        {"", kHelpContentsContext, "index.html", "Contents", kHelp},
        {"", 0, "windows.html", "Windows of KALTOR", kHelp},
        {"", 0, "sources.html", "Where the reference figures come from", kHelp},
        {"frmhelp", 0, "helpwindow.html", "The help window", kHelp},

        {"frmKlstart", 0, "start.html", "Start window", kStart},
        {"frmKlmain", 0, "mainmenu.html", "Main menu", kStart},
        {"frmabout", 0, "about.html", "About KALTOR", kStart},
        {"frmother", 0, "otherproducts.html", "Other products", kStart},
    };
    AddCalculatorPages(topics);
    const std::vector<HelpTopic> rest = {
        {"frm7datsav", 0, "div7astore.html", "Storing a Division 7A file", kFiles},
        {"frm7datacc", 0, "div7aretrieve.html", "Retrieving or deleting a Division 7A file", kFiles},
        {"frmdatsav", 0, "cgtstore.html", "Storing a capital gains file", kFiles},
        {"frmdatacc", 0, "cgtretrieve.html", "Choosing or deleting a capital gains file", kFiles},
        {"frmrelocate", kRelocateHelpContext, "relocate.html", "Relocating data files", kFiles},

        {"frmUsrOpt", 0, "useroptions.html", "User options", kUtilities},
        {"frmDefWrk", 0, "datadirectory.html", "Default data directory", kUtilities},
        {"frmsettoday", 0, "settoday.html", "Set today's date", kUtilities},
        {"frmd7yearend", 0, "div7ayearend.html", "Division 7A year end", kUtilities},

        {"frmDisplay", 0, "viewer.html", "The report viewer", kReports},
        {"frmPrint", 0, "print.html", "Printing a report", kReports},
        {"frmToFileSel", 0, "textfilename.html", "Choosing a text file", kReports},
        {"frmToFile", 0, "textfile.html", "Writing a report to a text file", kReports},
        {"frmrbpmode", kPrinterModeHelpContext, "printermode.html", "Printer selection", kReports},
        {"frmPageSetup", 0, "pagesetup.html", "Page setup", kReports},

        {"sugemail", 0, "email.html", "E-mail to your supplier", kSupplier},
        {"SetupForm", 0, "emailsetup.html", "E-mail set-up", kSupplier},
        {"frmcheckv", 0, "versioncheck.html", "Version check", kSupplier},
        {"frmversetup", 0, "versionsetup.html", "Version check set-up", kSupplier},
    };
    topics.insert(topics.end(), rest.begin(), rest.end());
    return topics;
}

}  // namespace

// A function-local static, so ListTopics runs once, on the first call, and the references and
// pointers handed out stay valid afterwards.
const std::vector<HelpTopic>& HelpTopics() {
    static const std::vector<HelpTopic> topics = ListTopics();
    return topics;
}

// Dereferenced unchecked: it relies on the list holding a topic with kHelpContentsContext, which
// the first entry of ListTopics supplies.
const HelpTopic& HelpContents() { return *HelpTopicOfContext(kHelpContentsContext); }

const HelpTopic* HelpTopicOfWindow(std::string_view window) {
    // An empty name returns null, so the pages that belong to no window are never matched by name.
    if (window.empty()) return nullptr;
    const auto& topics = HelpTopics();
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return window == t.window; });
    return it == topics.end() ? nullptr : &*it;
}

const HelpTopic* HelpTopicOfContext(int context) {
    // Zero means no Help button, so numbers of zero or less return null instead of the first such
    // page.
    if (context <= 0) return nullptr;
    const auto& topics = HelpTopics();
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.context == context; });
    return it == topics.end() ? nullptr : &*it;
}

const HelpTopic* HelpTopicOfPage(std::string_view page) {
    const auto& topics = HelpTopics();
    // Exact, case-sensitive comparison of bare file names, the form CurrentPage returns.
    auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return page == t.page; });
    return it == topics.end() ? nullptr : &*it;
}

std::string HelpFolderOf(const std::string& helpFile) {
    const std::size_t slash = helpFile.find_last_of('/');
    // Keeps everything up to and including the last '/': "docs/help/index.txt" gives "docs/help/".
    // A name without '/' gives an empty string, and backslashes are not treated as separators.
    return slash == std::string::npos ? std::string() : helpFile.substr(0, slash + 1);
}

}  // namespace kaltor
