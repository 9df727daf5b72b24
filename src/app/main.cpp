/*
 * Starts the desktop program. The application comes first, ending the process at once when no
 * desktop can be reached; then the program's folders are found and created, a per-user instance
 * lock is taken, the startup runs, and the start window runs with exec until it closes. The lock
 * lives in main's scope, so it is held until return.
 */
#include <QApplication>
#include <QLocale>
#include <filesystem>
#include <system_error>

#include "app/desktopsession.h"
#include "app/installwindows.h"
#include "base/appcontext.h"
#include "base/qtplatform.h"
#include "base/windowcatalog.h"
#include "desktop/instancelock.h"
#include "desktop/programfolders.h"
#include "shell/frmklstart.h"
#include "shell/startup.h"

int main(int argc, char* argv[]) {
    const std::unique_ptr<QApplication> app = kaltor::StartOnDesktop(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALTOR"));

    const kaltor::ProgramFolders folders = kaltor::FindProgramFolders(kaltor::CurrentExecutable(argv[0]));
    std::error_code ec;
    // A folder that already exists is not an error; any failure only lands in ec and does not stop
    // the start.
    std::filesystem::create_directories(folders.configDirectory, ec);
    std::filesystem::create_directories(folders.userDataDirectory, ec);

    // Held for the whole run; a second copy of the same user finds it taken.
    const kaltor::InstanceLock instance(folders);

    kaltor::StartupEnvironment env;
    env.folders = folders;
    env.systemShortDateFormat = kaltor::FromQt(QLocale::system().dateFormat(QLocale::ShortFormat));
    env.anotherInstanceRunning = instance.AnotherRunning();

    kaltor::SessionState session;
    kaltor::QtPlatform platform;
    // A Quit answer ends the run with code 0 before any window or catalog is made.
    if (kaltor::RunStartup(session, platform, env) == kaltor::StartupResult::Quit) return 0;
    kaltor::ChooseDefaultWorkDirectory(session);

    kaltor::AppContext context{session, platform};
    kaltor::WindowCatalog catalog;
    kaltor::InstallProgram(catalog);

    kaltor::frmKlstart start(context, catalog);
    start.exec();
    return 0;
}
