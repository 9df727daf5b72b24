#pragma once
// Shared by the help tests: every window of the program, opened the way its opener
// opens it (shown, with what it needs), in a session whose help choice comes from a
// real settings file and whose program directory is the shipped data/ folder.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "cgt/cgtregister.h"
#include "cgt/frmcgtadd.h"
#include "cgt/frmcgtimport.h"
#include "cgt/frmcgtsell.h"
#include "cgt/frmcgtyear.h"
#include "cgt/frmcpi.h"
#include "div7a/frmd7yearend.h"
#include "entity/entityfilemodule.h"
#include "entity/frm7datacc.h"
#include "entity/frm7datsav.h"
#include "entity/frmdatacc.h"
#include "entity/frmdatsav.h"
#include "entity/frmrelocate.h"
#include "general/frmlslc.h"
#include "grid/frmvarloan1.h"
#include "grid/frmvarrepay.h"
#include "help/helptopics.h"
#include "loans/frmklcint.h"
#include "loans/frmklrptsel1.h"
#include "loans/frmklsint.h"
#include "loans/frmodet.h"
#include "loans/variableloan.h"
#include "print/frmpagesetup.h"
#include "print/frmprint.h"
#include "print/frmrbpmode.h"
#include "report/frmdisplay.h"
#include "report/frmtofile.h"
#include "report/frmtofilesel.h"
#include "report/manualreport.h"
#include "shell/frmabout.h"
#include "shell/frmdefwrk.h"
#include "shell/frmklmain.h"
#include "shell/frmklstart.h"
#include "shell/frmother.h"
#include "shell/frmsettoday.h"
#include "shell/frmusropt.h"
#include "shell/startup.h"
#include "supplier/frmcheckv.h"
#include "supplier/frmversetup.h"
#include "supplier/setupform.h"
#include "supplier/sugemail.h"
#include "supplier/transport.h"
#include "uitestkit.h"

namespace kaltor::helptest {

// The shipped help pages, and the build tree's copy the program finds beside itself.
inline QString SourceHelpFolder() { return QStringLiteral(KALTOR_SOURCE_DIR "/data/help/"); }
inline QString BuildHelpFolder() { return QStringLiteral(KALTOR_BINARY_DIR "/data/help/"); }

// A sending that never reaches a server: the help tests send nothing.
class NoMail : public MailTransport {
public:
    SmtpResult Send(const SmtpRequest&, const SmtpProgress&) override { return {}; }
};
class NoFetch : public FileFetcher {
public:
    FetchResult Fetch(const FetchRequest&) override { return {}; }
};

// A session over the shipped data folder whose help choice is read from "finger" as at
// start-up.
struct HelpSession {
    QTemporaryDir home;
    UiTestSession ui;
    WindowCatalog catalog;
    NoMail mail;
    NoFetch fetch;
    CgtRegister cgt;
    SplitLoanCase split;

    explicit HelpSession(const char* finger) {
        ui.session.settingsPath = QFile::encodeName(home.filePath("QUOREL.INI")).toStdString();
        ui.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ui.session.workDirectory = QFile::encodeName(home.path()).toStdString();
        Settings(ui.session).WriteText("KALTOR", "finger", finger);
        ChooseHelpFile(ui.session);
        InstallProgram(catalog);
        split.rows[0].balance = 10000;
        split.rows[0].balanceB = 20000;
    }
    AppContext& Context() { return ui.context; }
    std::string HelpFolder() const { return HelpFolderOf(ui.session.helpFile); }
};

using WindowFactory = std::function<std::unique_ptr<QDialog>(HelpSession&)>;

// One window as the user meets it. `helpControl` names its Help button or Help menu entry
// (empty when it has none) and `helpControlPage` the page that control opens.
struct WindowCase {
    const char* name;
    WindowFactory open;
    const char* helpControl = "";
    const char* helpControlPage = "";
};

template <typename W>
WindowFactory Plain() {
    return [](HelpSession& s) -> std::unique_ptr<QDialog> { return std::make_unique<W>(s.Context()); };
}

// Every window: the calculator windows of the registration, then the others.
inline const std::vector<WindowCase>& AllWindows() {
    static const std::vector<WindowCase> windows = [] {
        std::vector<WindowCase> list;
        for (const CalculatorWindow& calculator : CalculatorWindows()) {
            const WindowMaker make = calculator.make;
            list.push_back({calculator.window, [make](HelpSession& s) { return make(s.Context(), nullptr); }});
        }
        const std::vector<WindowCase> others = {
            {"frmKlstart",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmKlstart>(s.Context(), s.catalog);
             },
             "mnuhlpcon", "index.html"},
            {"frmKlmain",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmKlmain>(s.Context(), s.catalog);
             },
             "cmdhelp", "index.html"},
            {"frmabout", Plain<frmabout>()},
            {"frmother", Plain<frmother>()},
            {"frmsettoday", Plain<frmsettoday>()},
            {"frmd7yearend", Plain<frmd7yearend>()},
            {"frmUsrOpt", Plain<frmUsrOpt>()},
            {"frmDefWrk", Plain<frmDefWrk>()},

            {"frmodet", Plain<frmodet>()},
            {"frmklrptsel1", Plain<frmklrptsel1>()},
            {"frmvarrepay",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmvarrepay>(s.Context(), s.split, 1);
             }},

            {"frmlslex", Plain<frmlslex>()},
            {"frmCGTadd", Plain<frmCGTadd>()},
            {"frmcpi", Plain<frmcpi>()},
            {"frmcgtyear", Plain<frmcgtyear>()},
            {"frmcgtsell", Plain<frmcgtsell>()},
            {"frmcgtimport", Plain<frmcgtimport>()},

            {"frm7datsav", Plain<frm7datsav>()},
            {"frm7datacc",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frm7datacc>(s.Context(), EntityFileMode::Retrieve);
             }},
            {"frm7datacc (delete)",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frm7datacc>(s.Context(), EntityFileMode::Delete);
             }},
            {"frmdatsav",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmdatsav>(s.Context(), s.cgt);
             }},
            {"frmdatacc",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmdatacc>(s.Context(), s.cgt, EntityFileMode::Retrieve);
             }},
            {"frmdatacc (delete)",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmdatacc>(s.Context(), s.cgt, EntityFileMode::Delete);
             }},
            {"frmrelocate", Plain<frmrelocate>(), "cmdhelp", "relocate.html"},

            {"frmDisplay",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 auto viewer = std::make_unique<frmDisplay>(s.Context(), nullptr, PrepareManualReport());
                 if (!viewer->Load()) return nullptr;
                 return viewer;
             }},
            // Shown as its opener shows it before printing starts.
            {"frmPrint",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmPrint>(s.Context(), nullptr, nullptr, PrepareManualReport());
             }},
            {"frmToFileSel", Plain<frmToFileSel>()},
            {"frmToFile",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmToFile>(s.Context(), nullptr, PrepareManualReport());
             }},
            {"frmrbpmode", Plain<frmrbpmode>(), "cmdhelp", "printermode.html"},
            {"frmPageSetup", Plain<frmPageSetup>()},

            {"sugemail",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<sugemail>(s.Context(), s.mail);
             }},
            {"SetupForm", Plain<SetupForm>()},
            {"frmcheckv",
             [](HelpSession& s) -> std::unique_ptr<QDialog> {
                 return std::make_unique<frmcheckv>(s.Context(), s.fetch);
             }},
            {"frmversetup", Plain<frmversetup>()},
        };
        list.insert(list.end(), others.begin(), others.end());
        return list;
    }();
    return windows;
}

inline void AddWindowRows() {
    QTest::addColumn<int>("index");
    const auto& windows = AllWindows();
    for (int i = 0; i < static_cast<int>(windows.size()); ++i)
        QTest::newRow(windows[static_cast<std::size_t>(i)].name) << i;
}

// The window's object name without the "(mode)" that tells two rows of one window apart.
inline QString ObjectNameOf(const WindowCase& c) { return QString::fromLatin1(c.name).section(QLatin1Char(' '), 0, 0); }

inline QString PlainTextOfPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

// Presses F1 where the user's keys go in the window: its focus box, else the window.
inline void PressF1(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_F1);
}

// Triggers the window's Help button or Help menu entry.
inline bool UseHelpControl(QWidget* window, const char* name) {
    const QString wanted = QString::fromLatin1(name);
    if (auto* button = window->findChild<QAbstractButton*>(wanted)) {
        button->click();
        return true;
    }
    if (auto* action = window->findChild<QAction*>(wanted)) {
        action->trigger();
        return true;
    }
    return false;
}

// Closes any modal window that the code under test opens by mistake (F1 must open
// none) and remembers its name, so that a wrong key handler fails instead of hanging.
struct UnexpectedModals {
    explicit UnexpectedModals(QWidget* window)
        : poll(window, 20, [this](QWidget* modal) {
              seen << modal->objectName();
              if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
          }) {}
    QStringList seen;
    ModalPoll poll;
};

}  // namespace kaltor::helptest
