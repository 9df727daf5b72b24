/*
 * Builds a session whose settings file, program, work and help paths all lie inside a new
 * QTemporaryDir, so each test starts empty and its files go away with the fixture. Tests write
 * inputs with WriteProgramFile and read what a window stored through Settings.
 */
#pragma once
// Shared set-up of the shell window tests: a session in a scratch directory with
// day-first dates, its own settings file and program directory.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "base/appcontext.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/inifile.h"
#include "shell/session.h"

namespace kaltor::testing {

struct ShellFixture {
    QTemporaryDir scratch;
    SessionState session;
    RecordingPlatform platform;
    // Declared after session and platform because members are built in declaration order and the
    // context is made from both.
    AppContext context{session, platform};

    ShellFixture() {
        QDir(scratch.path()).mkpath(QStringLiteral("program"));
        session.dates = DateSettingsFor('d');
        session.sessionDate = "01/07/2024";
        session.settingsPath = std::filesystem::path(Path("QUOREL.INI"));
        session.programDirectory = Path("program") + "/";
        session.workDirectory = Path("program");
        session.helpFile = Path("program") + "/help/index.html";
    }

    // Only builds the path inside the scratch directory; nothing is created on disk.
    std::string Path(const char* name) const { return QDir(scratch.path()).filePath(QString::fromLatin1(name)).toStdString(); }

    void WriteProgramFile(const char* name, const QByteArray& bytes) const {
        // programDirectory ends in "/", so the name is appended directly. If the file cannot be
        // opened, nothing is written.
        QFile file(QString::fromStdString(session.programDirectory) + QString::fromLatin1(name));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    // Gives a new IniFile over settingsPath on each call, not a cached one.
    IniFile Settings() const { return IniFile(session.settingsPath); }
};

}  // namespace kaltor::testing
