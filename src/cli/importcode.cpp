/*
 * Reads an access code from standard input, with the terminal's echo off, checks its form and
 * stores it in the settings file through StoreImportAccessCode, making the file's folder first.
 * The line is read inside a block holding a NoEcho, so echo comes back before any message is
 * printed.
 */
#include "importcode.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "general/importaccesscode.h"
#include "shell/codepage.h"
#include "shell/inifile.h"

namespace kaltor {

namespace {

// Turns the terminal's echo off while the code is typed, and back on.
class NoEcho {
public:
    NoEcho() {
        // On a pipe, or when the terminal's state cannot be read, echo is left alone and active_
        // stays false, so the destructor restores nothing.
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (!active_) return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        // The user's Enter was not echoed, so this newline ends the prompt's line.
        std::cerr << "\n";
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

int SetImportCode(const std::filesystem::path& settingsPath) {
    std::string code;
    {
        if (isatty(STDIN_FILENO)) std::cerr << "Access code of the column adder's import: " << std::flush;
        NoEcho quiet;
        std::getline(std::cin, code);
    }
    while (!code.empty() && (code.back() == '\r' || code.back() == '\n')) code.pop_back();
    if (!IsImportAccessCodeForm(code)) {
        std::cerr << "kaltor-cli: an access code is three digits followed by four capital letters (such as "
                     "123ABCD)\n";
        return 2;
    }
    std::error_code ec;
    // The error_code form keeps a folder that cannot be made from throwing here.
    std::filesystem::create_directories(settingsPath.parent_path(), ec);
    IniFile settings(settingsPath);
    if (const auto error = StoreImportAccessCode(settings, code)) {
        // The reason names the settings file (in Windows-1252, as the core's messages are).
        std::cerr << "kaltor-cli: " << Cp1252ToUtf8(*error) << "\n";
        return 5;
    }
    std::cerr << "kaltor-cli: the access code's hash is stored in " << settingsPath.string() << "\n";
    return 0;
}

}  // namespace kaltor
