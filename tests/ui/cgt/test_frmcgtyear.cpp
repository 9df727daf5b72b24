// The income year summary window through its object names and the keyboard: the year,
// the entity and the earlier years' losses in, the return's labels and the report out, and
// the trust and the losses kept with the register the main window saves.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>
#include <sstream>

#include "calculators/casefile.h"
#include "cgt/frmcgtmain.h"
#include "cgt/frmcgtyear.h"
#include "cgt/incomeyearreport.h"
#include "cgttestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Kathleen (Guide to CGT 2002-03): 520 held less than 12 months, a 3,000 discount gain, a
// 600 loss; with the earlier 400, a net capital gain of 1,260.
void KathleensRegister(CgtRegisterCase& reg) {
    // The three parcels, traced as cost then proceeds: A gains 520 (1,520 - 1,000) over less than
    // 12 months, B gains 3,000 (8,000 - 5,000) after more than 12 months, and C loses 600 (1,000 -
    // 1,600); lblGains later shows 520 + 3,000 = 3,520.
    reg.clientName = "Kathleen";
    reg.entityType = EntityType::Company;
    reg.rows = {Parcel("A", "shares", "01/08/2002", "01/02/2003", 1000, 1520),
                Parcel("B", "land", "01/07/2000", "01/03/2003", 5000, 8000),
                Parcel("C", "units", "01/07/2001", "01/05/2003", 1600, 1000)};
    // Starts the register with no earlier losses, so the grid opens empty and any loss must come
    // from the keyboard or from the test itself.
    reg.priorLosses.clear();
}

// Returns an empty name when nothing has focus, so a focus check fails as a plain mismatch instead
// of dereferencing null.
QString FocusName(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus ? focus->objectName() : QString();
}

}  // namespace

class FrmCgtYearTest : public QObject {
    Q_OBJECT

private slots:
    void kathleensYearFromTheKeyboard() {
        // A fixed session date makes the default year determinate: 15/08/2003 falls in the income
        // year ending June 2004, hence "2004".
        CgtTestSession s("15/08/2003");
        KathleensRegister(s.reg);
        // The window works on the session's context, so its edits land directly in s.reg, which
        // the later checks read.
        frmcgtyear w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // The year starts at the income year of today's date.
        QCOMPARE(Control<QLineEdit>(&w, "txtIncomeYear")->text(), QStringLiteral("2004"));
        Type(&w, "txtIncomeYear", QStringLiteral("2003"));

        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(FocusName(&w), QStringLiteral("cboEntity"));
        // Home picks the combo's first entry; the register switches from Company to Individual at
        // once, with no Calculate needed.
        QTest::keyClick(w.focusWidget(), Qt::Key_Home);
        QCOMPARE(s.reg.entityType, EntityType::Individual);

        // Add Year (an access key presses its button a moment later): the year's cell opens for typing.
        QTest::keyClick(w.focusWidget(), Qt::Key_A, Qt::AltModifier);
        auto* losses = Control<QTableWidget>(&w, "grdLosses");
        // QTRY waits because the access key presses its button only after a delay.
        QTRY_COMPARE(losses->rowCount(), 1);
        Settle();
        // Keys go to the application's focus widget, the cell editor, since the window's own
        // focusWidget may be the table instead.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // into the loss cell's editor
        Settle();
        // The loss is set on the item directly rather than typed into the open editor.
        losses->item(0, 1)->setText(QStringLiteral("400"));

        QTest::keyClick(w.focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(LabelText(&w, "lblGains"), QStringLiteral("3,520"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // With the 50 % discount named in the report: the 1,000 of losses (600 + 400) take all of
        // A's 520 first, leaving 3,000 - 480 = 2,520, halved to 1,260; lblCarried is 0 because no
        // loss is left over.
        QCOMPARE(LabelText(&w, "lblNetGain"), QStringLiteral("1,260"));
        QCOMPARE(LabelText(&w, "lblCarried"), QStringLiteral("0"));
        // Calculate copies the grid's rows into the register as year and amount pairs.
        QCOMPARE(s.reg.priorLosses, (std::vector<PriorLoss>{{2002, 400}}));

        // What Display hands the viewer: the summary report of those boxes.
        const std::optional<PreparedReport> report = w.PrepareReport(ReportTarget::Display);
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, kIncomeYearReportMode);
        std::ostringstream out;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, out).Ok());
        const QString text = QString::fromStdString(out.str());
        QVERIFY(text.contains(QStringLiteral("Income Year Summary 2002-03 (Individual - discount 50 %)")));
        // The " +" lets any padding stand between the label text and the figure.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Net capital gain \\(label A\\) +1260"))));
        QVERIFY(text.contains(QStringLiteral("Sources: ITAA 1997 s 100-50")));
    }

    void tabAndAccessKeysReachEveryControlInOrder() {
        CgtTestSession s;
        frmcgtyear w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtIncomeYear")->setFocus();
        QStringList order{FocusName(&w)};
        // Nine Tabs from the year box give the ten names in the expected order, from the year box
        // to Close.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << FocusName(&w);
        }
        QCOMPARE(order, (QStringList{"txtIncomeYear", "cboEntity", "grdLosses", "cmdAddLoss", "cmdRemoveLoss",
                                     "cmdCalculate", "cmdDisplay", "cmdPrint", "cmdTextFile", "cmdClose"}));
        // Alt with Y, N and L must each reach its control directly, wherever focus happens to be.
        const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Y, "txtIncomeYear"}, {Qt::Key_N, "cboEntity"}, {Qt::Key_L, "grdLosses"}};
        for (const auto& [key, name] : keys) {
            QTest::keyClick(&w, key, Qt::AltModifier);
            QCOMPARE(FocusName(&w), QString::fromLatin1(name));
        }
    }

    void aYearOrALossThatCannotBeTakenIsRefusedWhereItIs() {
        CgtTestSession s("15/08/2003");
        KathleensRegister(s.reg);
        // One earlier loss in the register shows up as one grid row before anything is added.
        s.reg.priorLosses = {{2001, 50}};
        frmcgtyear w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtIncomeYear", QStringLiteral("1900"));
        Click(&w, "cmdCalculate");
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QVERIFY2(s.platform.LastText().find("year it ends in") != std::string::npos, s.platform.LastText().c_str());
        // After the refusal focus goes back to the year box, so the user can correct the year
        // where it is.
        QCOMPARE(FocusName(&w), QStringLiteral("txtIncomeYear"));

        Type(&w, "txtIncomeYear", QStringLiteral("2003"));
        auto* losses = Control<QTableWidget>(&w, "grdLosses");
        QCOMPARE(losses->rowCount(), 1);  // the register's own
        Click(&w, "cmdAddLoss");
        losses->item(1, 0)->setText(QStringLiteral("2001"));
        losses->item(1, 1)->setText(QStringLiteral("10"));
        Click(&w, "cmdCalculate");
        QCOMPARE(s.platform.messages.size(), std::size_t(2));
        // Rows are counted from one here: the added second row repeats the register's 2001.
        QVERIFY2(s.platform.LastText().find("row 2: the year 2001 is given twice") != std::string::npos,
                 s.platform.LastText().c_str());
        // A refused Calculate leaves both the register and the result labels untouched.
        QCOMPARE(s.reg.priorLosses, (std::vector<PriorLoss>{{2001, 50}}));  // nothing taken
        QCOMPARE(LabelText(&w, "lblNetGain"), QString());
    }

    void theMainWindowOffersTheTrustAndSavesItWithTheLosses() {
        CgtTestSession s("15/08/2003");
        KathleensRegister(s.reg);
        frmcgtmain main(s.context);
        QVERIFY(ShowAndActivate(&main));
        auto* types = Control<QListWidget>(&main, "lstcgtype");
        // Trust is the fourth of the four entity types; choosing its row updates the register
        // immediately.
        QCOMPARE(types->count(), 4);
        QCOMPARE(types->item(3)->text(), QStringLiteral("Trust"));
        types->setCurrentRow(3);
        QCOMPARE(s.reg.entityType, EntityType::Trust);

        // The watcher runs its lambda on the modal window the menu action opens, and records that
        // window's object name in seen.
        ModalWatcher summary(&main, [](QWidget* modal) {
            QCOMPARE(Control<QComboBox>(modal, "cboEntity")->currentText(), QStringLiteral("Trust"));
            Click(modal, "cmdAddLoss");
            auto* losses = Control<QTableWidget>(modal, "grdLosses");
            losses->item(0, 0)->setText(QStringLiteral("2002"));
            losses->item(0, 1)->setText(QStringLiteral("400"));
            // Close, not Calculate, still leaves the added loss in the register, which the next
            // check relies on.
            Click(modal, "cmdClose");
        });
        Control<QAction>(&main, "mnuIncomeYear")->trigger();
        QTRY_COMPARE(summary.seen, QStringList{QStringLiteral("frmcgtyear")});
        QCOMPARE(s.reg.priorLosses, (std::vector<PriorLoss>{{2002, 400}}));
        // Returning from the summary must not reset the entity selection.
        QCOMPARE(types->currentRow(), 3);

        ModalWatcher saveAs(&main, [](QWidget* modal) {
            // The name typed here becomes KATH.DCM in the work folder.
            Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("KATH"));
            Click(modal, "cmdok");
        });
        Control<QAction>(&main, "mnuSaveAs")->trigger();
        QTRY_COMPARE(saveAs.seen, QStringList{QStringLiteral("frmdatsav")});
        const QByteArray stored = ReadBytes(s.WorkFile("KATH.DCM"));
        // The saved file ends with CRLF records for the entity and the earlier loss, after the
        // marker line.
        QVERIFY2(stored.endsWith("\"KALTOR\",1\r\n\"ENTITY\",\"TRUST\"\r\n\"PRIORLOSS\",2002,400\r\n"),
                 stored.constData());
        // The start of the file must still hold the client record, including the client name.
        QVERIFY(
            stored.startsWith("3,\"\",\"Kathleen\",\"\xFF"
                              "0\","));
    }
};

KALTOR_TEST_MAIN(FrmCgtYearTest)
#include "test_frmcgtyear.moc"
