#pragma once
#include <filesystem>
#include <string>

#include "shell/datafiles.h"
#include "shell/inifile.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// Where the program's files are on this machine. Both programs find them with one
// routine (desktop/programfolders.h). Paths hold the bytes the system gives them.
struct ProgramFolders {
    std::string programDirectory;           // installed data directory, ends in "/"
    std::filesystem::path configDirectory;  // QUOREL.INI lives here ($XDG_CONFIG_HOME/kaltor)
    std::string userDataDirectory;          // $XDG_DATA_HOME/kaltor/, ends in "/"
};

// What the start-up sequence learns from the machine (the desktop layer fills it).
struct StartupEnvironment {
    ProgramFolders folders;
    std::string systemShortDateFormat;      // the locale's short date format, e.g. "dd/MM/yy"
    bool anotherInstanceRunning = false;
};

// The folders into the session: settings file, program directory, user data folder.
void SetProgramFolders(SessionState& session, const ProgramFolders& folders);
// The data files of the session are read from these (the user's copy first).
DataFolders DataFoldersOf(const SessionState& session);

enum class StartupResult { Continue, Quit };

// The start-up sequence in its fixed order: date-format check, date settings,
// fixed values, application printer, session date, program directory,
// single-instance question, work directory, help file.
StartupResult RunStartup(SessionState& session, Platform& platform, const StartupEnvironment& env);

// The settings file of the session.
IniFile Settings(const SessionState& session);

// "wrkpath" with the program directory (without its final "/") as default. A path
// is never cut: a cut path names another folder.
std::string ReadWorkDirectory(const SessionState& session);

// Stores `directory` as "wrkpath" so that ReadWorkDirectory gives back exactly these
// bytes. The settings file holds a path in the system's encoding (UTF-8 here), never
// converted to Windows-1252, so any folder name reads back; a path that begins or ends
// with a blank, or is wrapped in quotes, is written inside double quotes, which the
// reader takes off. A path holding a line break cannot be stored (false, with why).
bool StoreWorkDirectory(const SessionState& session, const std::string& directory, std::string* error = nullptr);

// A first run has no "wrkpath": the program directory is read-only once installed, so
// the work folder becomes "work" in the user data folder, created and remembered.
// Leaves a stored "wrkpath" alone.
void ChooseDefaultWorkDirectory(SessionState& session);

// Help choice from "finger": 1 shows the help pages in the program's own help window,
// anything else in the desktop's browser. The help file is the contents page of the
// help folder in the program directory, whichever shows it.
void ChooseHelpFile(SessionState& session);

// The application printer step of start-up (reads "wrkprint").
void LoadApplicationPrinter(SessionState& session, Platform& platform);
// The main menu's check: warns and blanks "wrkprint" when the shown printer is not installed.
void CheckApplicationPrinter(SessionState& session, Platform& platform);
// ApplicationPrinter when not blank, else the system default printer's name.
std::string PrinterDisplayName(const SessionState& session, Platform& platform);

// "Operating System is " + WindowsVersionName() + " running on " + ProcessBitness() + " computer"
std::string WindowsVersionName();                 // the distribution's pretty name
std::string WindowsVersionName(const std::string& osReleaseText);
std::string ProcessBitness();                     // "64 Bit" on a 64-bit machine

}  // namespace kaltor
