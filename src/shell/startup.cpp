/*
 * Builds the session's settings for a run and holds the helpers that read and store single entries
 * of the settings file. RunStartup goes through its steps in order: it reads the short date format
 * and may offer to switch it, derives the date settings from its first letter, resets the fixed
 * values, resolves the application printer, fills in the folders, asks about a second running
 * copy, then reads the work folder, the help choice and the bold flag. Settings(session) opens the
 * file at session.settingsPath on each call, so that path must be set before any helper reads.
 * Printer names are compared after trimming and lowering case. The last helpers read os-release,
 * kernel and cpuinfo text, and fall back to a fixed text when these cannot be read.
 */
#include "shell/startup.h"

#include <fstream>
#include <sstream>

#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

const std::string kIntl = "intl";
const std::string kDefaultShortDate = "dd/MM/yy";
const std::string kMissingPrinterText = "Application Default Printer Does not Exist, System Default will be used";
const std::string kMenuPrinterWarning =
    "Selected Application Printer Does not Exist, System Printer will be Selected";

std::string WithFinalSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

// The regional short date format: our own "intl" section once the user has let
// us set it, otherwise the desktop's.
std::string SystemShortDate(const IniFile& settings, const StartupEnvironment& env) {
    // Once the "intl" section holds sShortDate, it wins over the desktop's format, even when the
    // stored value is blank (a blank then falls back to dd/MM/yy below).
    std::string format = settings.HasKey(kIntl, "sShortDate") ? settings.ReadText(kIntl, "sShortDate", {}, 39)
                                                             : env.systemShortDateFormat;
    format = Trim(format);
    return format.empty() ? kDefaultShortDate : format;
}

// Matches with case and surrounding blanks ignored, so a stored " laser " finds an installed
// "Laser"; a blank name never matches.
bool IsInstalled(Platform& platform, const std::string& name) {
    const std::string wanted = ToLower(Trim(name));
    if (wanted.empty()) return false;
    for (const std::string& printer : platform.InstalledPrinters()) {
        if (ToLower(Trim(printer)) == wanted) return true;
    }
    return false;
}

std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string OsReleaseValue(const std::string& raw) {
    std::string v = Trim(raw);
    // Takes off one matching pair of quotes; inside double quotes a backslash escapes the next
    // character, so "A\"B" gives A"B, while single quotes are taken literally.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        const char quote = v.front();
        std::string inner;
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            // The i + 2 check keeps a backslash that stands just before the closing quote as a
            // plain character.
            if (quote == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
            inner += v[i];
        }
        v = inner;
    }
    return v;
}

}  // namespace

IniFile Settings(const SessionState& session) { return IniFile(session.settingsPath); }

void SetProgramFolders(SessionState& session, const ProgramFolders& folders) {
    session.settingsPath = folders.configDirectory / session.settingsFileName;
    session.programDirectory = WithFinalSlash(folders.programDirectory);
    session.userDataDirectory = folders.userDataDirectory.empty() ? std::string()
                                                                  : WithFinalSlash(folders.userDataDirectory);
}

DataFolders DataFoldersOf(const SessionState& session) {
    return DataFolders(session.programDirectory, session.userDataDirectory);
}

std::string ReadWorkDirectory(const SessionState& session) {
    std::string value = Settings(session).ReadText(session.productName, "wrkpath", {});
    if (Trim(value).empty()) {
        std::string directory = session.programDirectory;
        // Drops the final "/" that SetProgramFolders added, but leaves a lone "/" as it is.
        if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
        return directory;
    }
    return value;
}

bool StoreWorkDirectory(const SessionState& session, const std::string& directory, std::string* error) {
    // The reader trims a value and takes off one pair of quotes around it.
    const bool trimmed = Trim(directory) != directory;
    const bool quoted = directory.size() >= 2 && (directory.front() == '"' || directory.front() == '\'') &&
                        directory.back() == directory.front();
    // Example: " work" is stored as "\" work\"", and 'x' (with its quotes) as "\"'x'\"", so the
    // reader's trim and quote removal give back the exact bytes.
    const std::string value = trimmed || quoted ? "\"" + directory + "\"" : directory;
    return Settings(session).WriteText(session.productName, "wrkpath", value, error);
}

void ChooseDefaultWorkDirectory(SessionState& session) {
    // Runs only on a first run: any non-blank stored "wrkpath" is kept.
    if (!Trim(Settings(session).ReadText(session.productName, "wrkpath", {})).empty()) return;
    if (session.userDataDirectory.empty()) return;
    const std::filesystem::path work = std::filesystem::path(session.userDataDirectory) / "work";
    std::error_code ec;
    std::filesystem::create_directories(work, ec);
    // create_directories reports no error when the folder already exists; the is_directory test
    // turns down a plain file named "work".
    if (ec || !std::filesystem::is_directory(work, ec)) return;
    // Kept for this run even when the settings file cannot take it.
    session.workDirectory = work.string();
    StoreWorkDirectory(session, session.workDirectory);
}

void ChooseHelpFile(SessionState& session) {
    // Both kinds show the same pages; "finger" only chooses who shows them.
    session.helpKind = Settings(session).ReadInt(session.productName, "finger", 0) == 1 ? 1 : 0;
    session.helpFile = session.programDirectory + "help/index.html";
}

void LoadApplicationPrinter(SessionState& session, Platform& platform) {
    // The default is a single blank, which trims to empty, meaning no application printer is
    // stored.
    session.applicationPrinter = Settings(session).ReadText(session.productName, "wrkprint", " ", 127);
    session.applicationPrinterCaption.clear();
    const std::string wanted = ToLower(Trim(session.applicationPrinter));
    if (wanted.empty()) return;
    for (const std::string& printer : platform.InstalledPrinters()) {
        if (ToLower(Trim(printer)) == wanted) {
            // The installed spelling is passed on, not the stored one, so a case difference does
            // not reach the platform.
            platform.SetDefaultPrinter(printer);
            session.applicationPrinterCaption = session.applicationPrinter;
            return;
        }
    }
    // The name is replaced by the warning text, which is never blank, so PrinterDisplayName shows
    // that text and CheckApplicationPrinter then finds it not installed.
    session.applicationPrinter = kMissingPrinterText;
}

void CheckApplicationPrinter(SessionState& session, Platform& platform) {
    if (IsInstalled(platform, PrinterDisplayName(session, platform))) return;
    // Only a printer the user stored can be missing: with none stored the system's
    // own printer is shown, and a machine without printers is not warned at every turn.
    IniFile settings = Settings(session);
    // The stored value is read again rather than taken from the session, because
    // session.applicationPrinter may already hold the warning text.
    if (Trim(settings.ReadText(session.productName, "wrkprint", " ")).empty()) return;
    ShowWarning(platform, session, kMenuPrinterWarning);
    session.applicationPrinterCaption.clear();
    // Writes a blank rather than removing the key, matching the default that
    // LoadApplicationPrinter reads.
    settings.WriteText(session.productName, "wrkprint", " ");
}

std::string PrinterDisplayName(const SessionState& session, Platform& platform) {
    if (!Trim(session.applicationPrinter).empty()) return session.applicationPrinter;
    std::string name = platform.DefaultPrinterName();
    // Keeps only the text before the first comma ("Laser,extra" gives "Laser"); with no comma find
    // returns npos and the whole name is kept.
    name = name.substr(0, name.find(','));
    if (name.size() > 126) name.resize(126);
    return Trim(name);
}

StartupResult RunStartup(SessionState& session, Platform& platform, const StartupEnvironment& env) {
    // Set here as well as in SetProgramFolders, because LoadApplicationPrinter in step 4 reads the
    // settings before SetProgramFolders runs in step 8.
    session.settingsPath = env.folders.configDirectory / session.settingsFileName;
    IniFile settings(session.settingsPath);

    // 1. Date-format check.
    std::string shortDate = SystemShortDate(settings, env);
    // SystemShortDate never returns an empty text, so the first character always exists; any
    // format not starting with 'd' (such as "M/d/yyyy") prompts the question.
    if (shortDate[0] != 'd') {
        const MessageAnswer answer =
            Ask(platform, session, MessageKind::Question, MessageButtons::YesNo,
                JoinLines({"Control Panel International Date Format is not set to",
                           "Australian dd/mm/yy format. This is not recommended.",
                           "Change to Australian Date format?"}));
        if (answer == MessageAnswer::Yes) {
            std::string error;
            // The && chain stops at the first failed write, so error holds that write's reason and
            // no later key is written.
            const bool saved = settings.WriteText(kIntl, "iDate", "1", &error) &&
                               settings.WriteText(kIntl, "sDate", "/", &error) &&
                               settings.WriteText(kIntl, "sShortDate", kDefaultShortDate, &error) &&
                               settings.WriteText(kIntl, "sLongDate", "dddd','d''MMMM''yyyy", &error);
            // The user's answer holds for this run even when it could not be kept.
            shortDate = kDefaultShortDate;
            if (!saved)
                ShowWarning(platform, session, JoinLines({"The date format could not be saved.", error}));
        }
    }

    // 2. Date settings.
    session.dates = DateSettingsFor(shortDate[0]);

    // 3. Fixed values.
    session.version = "16.00";
    session.lineSeparator.assign(1, '\n');  // not = "\n": GCC 12 warns falsely (-Wrestrict) on that
    session.messageTitle = "KALTOR Message";
    session.productName = "KALTOR";
    session.settingsFileName = "QUOREL.INI";
    session.dataFileExtension = "DKL";

    // 4. Application printer.
    LoadApplicationPrinter(session, platform);

    // 5-8.
    session.sessionDate = TodayLongDate(session.dates);
    session.gstRate = 10;
    session.div7aRowLimit = 500;
    session.variableLoanRowLimit = 200;
    session.loadedTaxYear = -1;
    SetProgramFolders(session, env.folders);
    session.orientationChoice = 0;

    // 9. Single instance.
    if (env.anotherInstanceRunning) {
        const MessageAnswer answer =
            Ask(platform, session, MessageKind::Question, MessageButtons::OkCancel,
                JoinLines({session.productName + " is already running", "Start another copy?"}),
                MessageAnswer::Cancel);
        // Any answer but Ok, including closing the box, ends start-up before the work folder and
        // help are read.
        if (answer != MessageAnswer::Ok) return StartupResult::Quit;
    }

    // 10-11.
    session.workDirectory = ReadWorkDirectory(session);
    ChooseHelpFile(session);
    // Uses the settings object opened at the start; an unreadable value gives 0.
    session.printBold = settings.ReadInt(session.productName, "prtbold", 0);
    return StartupResult::Continue;
}

std::string WindowsVersionName(const std::string& osReleaseText) {
    std::string prettyName, name;
    std::istringstream lines(osReleaseText);
    std::string line;
    // Blank lines, "#" comments and lines without "=" are skipped; when a key appears twice the
    // later value wins.
    while (std::getline(lines, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(t.substr(0, eq));
        if (key == "PRETTY_NAME") prettyName = OsReleaseValue(t.substr(eq + 1));
        else if (key == "NAME") name = OsReleaseValue(t.substr(eq + 1));
    }
    // PRETTY_NAME is preferred; NAME is used only when PRETTY_NAME is missing or blank.
    if (!prettyName.empty()) return prettyName;
    if (!name.empty()) return name;
    return "Unable to identify your version of Linux.";
}

std::string WindowsVersionName() {
    std::string text = ReadWholeFile("/etc/os-release");
    // The second file is read only when the first is missing or empty.
    if (text.empty()) text = ReadWholeFile("/usr/lib/os-release");
    return WindowsVersionName(text);
}

std::string ProcessBitness() {
    // A 64-bit process can only run on a 64-bit machine, so no files are read in that case.
    if constexpr (sizeof(void*) == 8) {
        return "64 Bit";
    } else {
        // A 32-bit process asks the kernel what machine it runs on.
        if (ReadWholeFile("/proc/sys/kernel/arch").find("64") != std::string::npos) return "64 Bit";
        std::istringstream cpuinfo(ReadWholeFile("/proc/cpuinfo"));
        std::string line;
        while (std::getline(cpuinfo, line)) {
            // rfind with position 0 tests whether the line starts with "flags".
            if (line.rfind("flags", 0) != 0) continue;
            // A line without ':' gives npos, and npos + 1 wraps to 0, so the whole line is split
            // into words.
            std::istringstream flags(line.substr(line.find(':') + 1));
            std::string flag;
            while (flags >> flag) {
                if (flag == "lm") return "64 Bit";
            }
        }
        return "32 Bit";
    }
}

}  // namespace kaltor
