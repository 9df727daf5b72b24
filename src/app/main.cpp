#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLockFile>

#include "base/appcontext.h"
#include "base/qtplatform.h"
#include "base/windowcatalog.h"
#include "app/installwindows.h"
#include "shell/frmklstart.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace {

// An XDG base directory: the variable when it holds an absolute path, else the default under home.
QString XdgDirectory(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + '/' + fallbackUnderHome);
}

QString WithSlash(const QString& dir) { return dir.endsWith('/') ? dir : dir + '/'; }

// A build tree keeps the program data beside the executable; an installed copy in share/kaltor.
QString FindProgramDirectory() {
    const QDir exe(QCoreApplication::applicationDirPath());
    if (exe.exists(QStringLiteral("data"))) return WithSlash(QDir::cleanPath(exe.filePath(QStringLiteral("data"))));
    return WithSlash(QDir::cleanPath(exe.filePath(QStringLiteral("../share/kaltor"))));
}

std::filesystem::path NativePath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// The program directory is read-only once installed, so a first run works in a
// folder of the user's own data directory and remembers it.
void ChooseDefaultWorkDirectory(kaltor::SessionState& session, const QString& dataHome) {
    kaltor::IniFile settings = kaltor::Settings(session);
    if (!kaltor::Trim(settings.ReadText(session.productName, "wrkpath", "")).empty()) return;
    const QString work = QDir::cleanPath(dataHome + QStringLiteral("/kaltor/work"));
    if (!QDir().mkpath(work)) return;
    session.workDirectory = kaltor::FromQt(work);
    settings.WriteText(session.productName, "wrkpath", session.workDirectory);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALTOR"));

    const QString configHome = XdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString dataHome = XdgDirectory("XDG_DATA_HOME", QStringLiteral(".local/share"));
    QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty() || !QDir(runtimeDir).exists()) runtimeDir = QDir::tempPath();

    const QString configDir = configHome + QStringLiteral("/kaltor");
    const QString userDataDir = WithSlash(dataHome + QStringLiteral("/kaltor"));
    QDir().mkpath(configDir);
    QDir().mkpath(userDataDir);

    // Held for the whole run; a second copy finds it taken.
    QLockFile instanceLock(runtimeDir + QStringLiteral("/kaltor.lock"));
    instanceLock.setStaleLockTime(0);
    const bool anotherRunning = !instanceLock.tryLock(0);

    kaltor::StartupEnvironment env;
    env.configDirectory = NativePath(configDir);
    env.programDirectory = kaltor::FromQt(FindProgramDirectory());
    env.userDataDirectory = kaltor::FromQt(userDataDir);
    env.systemShortDateFormat = kaltor::FromQt(QLocale::system().dateFormat(QLocale::ShortFormat));
    env.anotherInstanceRunning = anotherRunning;

    kaltor::SessionState session;
    kaltor::QtPlatform platform;
    if (kaltor::RunStartup(session, platform, env) == kaltor::StartupResult::Quit) return 0;
    ChooseDefaultWorkDirectory(session, dataHome);

    kaltor::AppContext context{session, platform};
    kaltor::WindowCatalog catalog;
    kaltor::InstallProgram(catalog);

    kaltor::frmKlstart start(context, catalog);
    start.exec();
    return 0;
}
