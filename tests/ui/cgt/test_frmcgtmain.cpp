// The capital gains main window through its object names: the File menu over the shared
// entity file windows, the data entry and CPI windows, the schedule it hands over (equal to
// kaltor-cli's report of the stored file) and Exit's offer to save.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "../div7a/div7atestkit.h"
#include "../grid/gridtestkit.h"
#include "calculators/casefile.h"
#include "calculators/registerfilereport.h"
#include "cgt/frmcgtadd.h"
#include "cgt/frmcgtmain.h"
#include "cgt/parcelentry.h"
#include "cgt/registerfile.h"
#include "shell/entityfiles.h"
#include "testmain.h"

using namespace kaltor;

namespace {

struct Window {
    Div7aTestSession s;
    CgtRegisterCase& reg = s.context.cases.Get<CgtRegisterCase>();
    CurrentEntityFile& current = s.context.cases.Get<CurrentEntityFile>();
    std::unique_ptr<frmcgtmain> w;

    Window() {
        reg.clientName = "Zo\xEB Family Trust";
        reg.otherDetails = "Trustee";
        reg.yearEnd = "30/06/2024";
        reg.entityType = EntityType::Individual;
        ParcelRow row;
        row.code = "BHP";
        row.description = "BHP shares";
        row.purchaseDate = ParcelDateOfText("15/02/1990", s.session.dates);
        row.saleDate = ParcelDateOfText("01/08/2024", s.session.dates);
        row.quantity = 100;
        row.cost = 10000;
        row.salePrice = 25000;
        reg.rows.push_back(row);
        w = std::make_unique<frmcgtmain>(s.context);
    }
    void Trigger(const char* action) {
        Control<QAction>(w.get(), action)->trigger();
        Settle();
    }
    QString Box(const char* name) { return Control<QLineEdit>(w.get(), name)->text(); }
    // The schedule the window hands over, as its File button writes it.
    QByteArray WindowReport() {
        std::optional<PreparedReport> report = w->PrepareReport(ReportTarget::File);
        if (!report) return {};
        std::ostringstream out;
        if (!WriteModeReport(s.session, s.platform, *report, out).Ok()) return {};
        return QByteArray::fromStdString(out.str());
    }
};

}  // namespace

class CgtMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void storeNewRetrieveShowsTheRegisterAgain() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.Box("txtCname"), QString::fromUtf8("Zo\xC3\xAB Family Trust"));
        for (const char* name : {"mnuOpen", "mnuSave", "mnuSaveAs", "mnuDelete"})
            QVERIFY2(Control<QAction>(t.w.get(), name)->isEnabled(), name);

        ModalWatcher saveAs(t.w.get(), [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frmdatsav"));
            auto* code = Control<QLineEdit>(modal, "txtsave");
            code->setText(QStringLiteral("ZOE"));
            Click(modal, "cmdok");
        });
        t.Trigger("mnuSaveAs");
        QTRY_COMPARE(saveAs.seen, QStringList{QStringLiteral("frmdatsav")});
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        const QByteArray stored = ReadBytes(t.s.WorkFile("ZOE.DCM"));
        QVERIFY(!stored.isEmpty());
        QCOMPARE(t.current.entityCode, std::string("ZOE"));

        // The schedule of the window is kaltor-cli's report of the stored file.
        const QByteArray shown = t.WindowReport();
        QVERIFY(shown.contains("BHP"));
        PreparedReport fromFile;
        CaseContext cli{t.s.session, t.s.context.cases};
        QVERIFY(PrepareRegisterFileReport(cli, t.s.WorkFile("ZOE.DCM"), fromFile).Ok());
        std::ostringstream out;
        QVERIFY(WriteModeReport(t.s.session, t.s.platform, fromFile, out).Ok());
        QCOMPARE(shown, QByteArray::fromStdString(out.str()));

        t.Trigger("mnuNew");
        QCOMPARE(t.Box("txtCname"), QString());
        QVERIFY(t.reg.rows.empty());

        ModalWatcher open(t.w.get(), [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frmdatacc"));
            Control<QLineEdit>(modal, "txtfname")->setText(QStringLiteral("ZOE"));
            Click(modal, "cmdok");
        });
        t.Trigger("mnuOpen");
        QTRY_COMPARE(open.seen, QStringList{QStringLiteral("frmdatacc")});
        QCOMPARE(t.Box("txtCname"), QString::fromUtf8("Zo\xC3\xAB Family Trust"));
        QCOMPARE(t.Box("txtodet"), QStringLiteral("Trustee"));
        QCOMPARE(t.reg.rows.size(), std::size_t(1));

        // Save writes under the current code without a window, the same bytes again.
        t.Trigger("mnuSave");
        QCOMPARE(ReadBytes(t.s.WorkFile("ZOE.DCM")), stored);
    }

    void dataInputAndCpiOpenTheirWindows() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        for (const auto& [action, window] : {std::pair{"mnuDataInput", "frmCGTadd"}, std::pair{"mnuUpdateCpi", "frmcpi"}}) {
            ModalWatcher watcher(t.w.get(), [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
            t.Trigger(action);
            QTRY_COMPARE(watcher.seen, QStringList{QString::fromLatin1(window)});
        }
        QVERIFY(t.w->isVisible());
    }

    void aMaximisedWindowKeepsItsFormInTheMiddle() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.w->resize(1600, 1000);
        Settle();
        // The boxes do not stretch across the screen: the form keeps its natural size.
        auto* form = Control<QWidget>(t.w.get(), "cgtform");
        QCOMPARE(form->size(), form->sizeHint());
        QVERIFY(std::abs(form->geometry().center().x() - t.w->rect().center().x()) <= 1);
        QVERIFY(form->isAncestorOf(Control<QLabel>(t.w.get(), "lblprtname")));
    }

    void exitOffersToSaveARegisterWithRows() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.s.platform.answers.push_back(MessageAnswer::No);
        t.Trigger("mnuExit");
        QCOMPARE(QString::fromStdString(t.s.platform.LastText()), QStringLiteral("Do you want to Save Data File"));
        QVERIFY(t.reg.rows.empty());
        QVERIFY(!t.w->isVisible());
        QVERIFY(ReadBytes(t.s.WorkFile("ZOE.DCM")).isEmpty());
    }
    // New and Open replace the register, so they make Exit's offer to save first: No goes
    // on, Yes with the store window cancelled keeps everything, and an unchanged register
    // is replaced without a question.
    void newAndOpenOfferToSaveAChangedRegister() {
        for (const char* action : {"mnuNew", "mnuOpen"}) {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            ModalWatcher cancel(t.w.get(), [](QWidget* modal) { Click(modal, "cmdcancel"); });
            t.s.platform.answers = {MessageAnswer::Yes};
            t.Trigger(action);
            QTRY_COMPARE(cancel.seen, QStringList{QStringLiteral("frmdatsav")});
            QCOMPARE(QString::fromStdString(t.s.platform.LastText()), QStringLiteral("Do you want to Save Data File"));
            QVERIFY2(t.reg.rows.size() == 1, action);
            QCOMPARE(t.Box("txtCname"), QString::fromUtf8("Zo\xC3\xAB Family Trust"));
        }

        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.s.platform.answers = {MessageAnswer::No};
        t.Trigger("mnuNew");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.reg.rows.empty());
        QCOMPARE(t.Box("txtCname"), QString());
        // Nothing changed since: Open asks nothing and goes straight to its window.
        t.s.platform.Clear();
        ModalWatcher open(t.w.get(), [](QWidget* modal) { Click(modal, "cmdcancel"); });
        t.Trigger("mnuOpen");
        QTRY_COMPARE(open.seen, QStringList{QStringLiteral("frmdatacc")});
        QVERIFY(t.s.platform.messages.empty());
    }

    // Every save says in the status line what was written and where, or that it was not;
    // a save as the window closes says it in a message.
    void aSaveSaysWhereItWrote() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        const QString path = QString::fromStdString(t.s.WorkFile("ZOE.DCM"));
        const auto status = [&] { return LabelText(t.w.get(), "lblstatus"); };
        ModalWatcher store(t.w.get(), [](QWidget* modal) {
            Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("ZOE"));
            Click(modal, "cmdok");
        });
        t.Trigger("mnuSaveAs");
        QTRY_VERIFY(!store.seen.isEmpty());
        const QRegularExpression saved(QStringLiteral("^Capital gains register saved to %1 at \\d\\d:\\d\\d:\\d\\d$")
                                           .arg(QRegularExpression::escape(path)));
        QVERIFY2(saved.match(status()).hasMatch(), qPrintable(status()));
        QVERIFY(t.s.platform.messages.empty());

        // The disk fills up twenty bytes into the file: the status line says it was not saved.
        const QByteArray before = ReadBytes(t.s.WorkFile("ZOE.DCM"));
        Type(t.w.get(), "txtodet", QStringLiteral("Changed"));
        {
            FileSizeLimit limit(20);
            t.Trigger("mnuSave");
        }
        QVERIFY2(status().startsWith(QStringLiteral("NOT saved: %1 could not be written at ").arg(path)),
                 qPrintable(status()));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QCOMPARE(ReadBytes(t.s.WorkFile("ZOE.DCM")), before);

        // Exit, Yes: saved to its own file as the window closes, and said in a message.
        t.s.platform.Clear();
        t.s.platform.answers = {MessageAnswer::Yes};
        t.Trigger("mnuExit");
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
        QVERIFY(t.s.platform.messages[1].kind == MessageKind::Information);
        QVERIFY2(saved.match(QString::fromStdString(t.s.platform.messages[1].text)).hasMatch(),
                 t.s.platform.messages[1].text.c_str());
        QVERIFY(ReadBytes(t.s.WorkFile("ZOE.DCM")).contains("Changed"));
    }

    // The current file may be another client's: the code of the last Division 7A file is
    // only offered in the store window, and writing over that client's register asks.
    void saveOfANewRegisterOpensTheStoreWindow() {
        Window t;
        t.current = {"SMITH.D7M", "SMITH", "Smith Pty Ltd"};
        CgtRegister smith;
        smith.clientName = "Smith Pty Ltd";
        smith.rows.push_back(ParcelRow{});
        const QByteArray theirs = QByteArray::fromStdString(RegisterFileText(smith, t.s.session.dates));
        WriteBytes(t.s.WorkFile("SMITH.DCM"), theirs);
        QVERIFY(ShowAndActivate(t.w.get()));

        QString offered;
        bool stayedOpen = false;
        ModalWatcher store(t.w.get(), [&](QWidget* modal) {
            auto* code = Control<QLineEdit>(modal, "txtsave");
            offered = code->text();
            // OK on the code offered: the question names the client in that file; No.
            Click(modal, "cmdok");
            stayedOpen = modal->isVisible();
            code->setText(QStringLiteral("ZOE"));
            Click(modal, "cmdok");
        });
        t.s.platform.answers = {MessageAnswer::No};
        t.Trigger("mnuSave");
        QTRY_COMPARE(store.seen, QStringList{QStringLiteral("frmdatsav")});
        QCOMPARE(offered, QStringLiteral("SMITH"));
        QVERIFY(stayedOpen);
        QVERIFY(QString::fromStdString(t.s.platform.messages.at(0).text)
                    .contains(QStringLiteral("holds the data of Smith Pty Ltd.")));
        QCOMPARE(ReadBytes(t.s.WorkFile("SMITH.DCM")), theirs);
        QVERIFY(!ReadBytes(t.s.WorkFile("ZOE.DCM")).isEmpty());

        // Now the register has a file of its own: Save writes it without a window, also
        // when the work folder has changed since.
        const std::string folder = t.s.session.workDirectory;
        QDir(QString::fromStdString(folder)).mkdir(QStringLiteral("elsewhere"));
        t.s.session.workDirectory = folder + "/elsewhere";
        Type(t.w.get(), "txtodet", QStringLiteral("Trustee of the fund"));
        {
            ModalWatcher none(t.w.get(), [](QWidget* modal) { QFAIL(qPrintable(modal->objectName())); });
            t.Trigger("mnuSave");
        }
        QVERIFY(ReadBytes(folder + "/ZOE.DCM").contains("Trustee of the fund"));
        QVERIFY(ReadBytes(t.s.WorkFile("ZOE.DCM")).isEmpty());
        QCOMPARE(ReadBytes(folder + "/SMITH.DCM"), theirs);

        // A new register has no file again.
        t.Trigger("mnuNew");
        ModalWatcher cancel(t.w.get(), [](QWidget* modal) { Click(modal, "cmdcancel"); });
        t.Trigger("mnuSave");
        QTRY_COMPARE(cancel.seen, QStringList{QStringLiteral("frmdatsav")});
    }

    // Exit asks "Do you want to Save Data File" only when the register changed since it
    // was last saved or retrieved (before either, when it has rows).
    void exitAsksOnlyAfterAChange() {
        struct Case {
            const char* name;
            std::function<void(Window&)> before;
            bool asks;
        };
        const auto saveAs = [](Window& t) {
            ModalWatcher store(t.w.get(), [](QWidget* modal) {
                Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("ZOE"));
                Click(modal, "cmdok");
            });
            t.Trigger("mnuSaveAs");
            QTRY_VERIFY(!store.seen.isEmpty());
        };
        const auto retrieve = [](Window& t) {
            CgtRegister stored = t.reg;
            stored.clientName = "Stored Client";
            WriteBytes(t.s.WorkFile("STORED.DCM"),
                       QByteArray::fromStdString(RegisterFileText(stored, t.s.session.dates)));
            ModalWatcher open(t.w.get(), [](QWidget* modal) {
                Control<QLineEdit>(modal, "txtfname")->setText(QStringLiteral("STORED"));
                Click(modal, "cmdok");
            });
            // Open first offers to save the rows on screen, which were never saved.
            t.s.platform.answers = {MessageAnswer::No};
            t.Trigger("mnuOpen");
            QTRY_VERIFY(!open.seen.isEmpty());
        };
        const auto dataEntry = [](Window& t, std::function<void(QWidget*)> inside) {
            ModalWatcher entry(t.w.get(), [inside](QWidget* modal) {
                inside(modal);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            t.Trigger("mnuDataInput");
            QTRY_VERIFY(!entry.seen.isEmpty());
        };
        const Case cases[] = {
            {"rows never saved", [](Window&) {}, true},
            {"saved", saveAs, false},
            {"saved, then a parcel's cost typed",
             [&](Window& t) {
                 saveAs(t);
                 dataEntry(t, [](QWidget* entry) {
                     DataGrid* grid = static_cast<frmCGTadd*>(entry)->Grid();
                     grid->SetCurrentCell(0, static_cast<int>(ParcelColumn::Cost));
                     grid->FocusCell();
                     Settle();
                     Keys("12000");
                     Enter();
                 });
                 QCOMPARE(t.reg.rows.at(0).cost, 12000.0);
             },
             true},
            {"saved, then only an empty row added",
             [&](Window& t) {
                 saveAs(t);
                 dataEntry(t, [](QWidget*) { Key(Qt::Key_Down); });
                 QCOMPARE(t.reg.rows.size(), std::size_t(2));
             },
             false},
            {"retrieved", retrieve, false},
            {"retrieved, then the client renamed",
             [&](Window& t) {
                 retrieve(t);
                 Type(t.w.get(), "txtCname", QStringLiteral("Renamed"));
             },
             true},
            {"new register, only the data entry opened",
             [&](Window& t) {
                 t.s.platform.answers = {MessageAnswer::No};
                 t.Trigger("mnuNew");
                 dataEntry(t, [](QWidget*) {});
             },
             false},
        };
        for (const Case& c : cases) {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            c.before(t);
            t.s.platform.Clear();
            t.s.platform.answers = {MessageAnswer::No};
            t.Trigger("mnuExit");
            const bool asked = !t.s.platform.messages.empty() &&
                               t.s.platform.messages.back().text == "Do you want to Save Data File";
            QVERIFY2(asked == c.asks, c.name);
            QVERIFY2(!t.w->isVisible(), c.name);
        }

        // Yes, then Cancel in the store window: nothing saved, so the window stays, rows and all.
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        ModalWatcher cancel(t.w.get(), [](QWidget* modal) { Click(modal, "cmdcancel"); });
        t.s.platform.answers = {MessageAnswer::Yes};
        t.Trigger("mnuExit");
        QTRY_COMPARE(cancel.seen, QStringList{QStringLiteral("frmdatsav")});
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.reg.rows.size(), std::size_t(1));
    }
};

KALTOR_TEST_MAIN(CgtMainWindowTest)
#include "test_frmcgtmain.moc"
