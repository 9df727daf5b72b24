#pragma once
#include <filesystem>
#include <string>

#include "shell/inifile.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// What the start-up sequence learns from the machine (the desktop layer fills it).
struct StartupEnvironment {
    std::filesystem::path configDirectory;  // QUOREL.INI lives here ($XDG_CONFIG_HOME/kaltor)
    std::string programDirectory;           // installed data directory, ends in "/"
    std::string userDataDirectory;          // $XDG_DATA_HOME/kaltor/, ends in "/"
    std::string systemShortDateFormat;      // the locale's short date format, e.g. "dd/MM/yy"
    bool anotherInstanceRunning = false;
};

enum class StartupResult { Continue, Quit };

// The start-up sequence in its fixed order: date-format check, date settings,
// fixed values, application printer, session date, program directory,
// single-instance question, work directory, help file.
StartupResult RunStartup(SessionState& session, Platform& platform, const StartupEnvironment& env);

// The settings file of the session.
IniFile Settings(const SessionState& session);

// "wrkpath" with the program directory (without its final "/") as default,
// cut to `room` characters (54 at start-up, 128 afterwards).
std::string ReadWorkDirectory(const SessionState& session, std::size_t room);

// Help file choice from "finger": 1 selects the older help file, anything else the HTML help.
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
