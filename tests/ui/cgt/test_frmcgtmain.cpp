// The capital gains main window through its object names: the File menu over the shared
// entity file windows, the data entry and CPI windows, the schedule it hands over (equal to
// kaltor-cli's report of the stored file) and Exit's offer to save.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "../div7a/div7atestkit.h"
#include "calculators/casefile.h"
#include "calculators/registerfilereport.h"
#include "cgt/frmcgtmain.h"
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
};

KALTOR_TEST_MAIN(CgtMainWindowTest)
#include "test_frmcgtmain.moc"
