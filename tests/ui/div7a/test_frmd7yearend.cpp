// Utilities -> Division 7A Year End through its object names: the run over a work folder,
// its summary and errors, Cancel part way, and the report it hands to the readers.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <sstream>

#include "calculators/casefile.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculator.h"
#include "div7a/frmd7yearend.h"
#include "div7atestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// A case as the Division 7A window keeps it, stored under `code` in the work folder.
void StoreLoan(Div7aTestSession& s, const std::string& code, const std::string& client, int start, int current,
               double opening, double repaid) {
    const BenchmarkRatesLoad rates = LoadSessionRates(s.session);
    Div7aCase entity;
    entity.clientName = client;
    entity.startYearIndex = IndexOfYearEnd(start);
    SelectCurrentYear(entity, IndexOfYearEnd(current), *rates.table);
    CommitOpeningBalance(entity, opening);
    if (repaid != 0) {
        entity.rows[1].date = Div7aDayNumber({current - 1, 6, 30});
        CommitAmount(entity, 1, -repaid);
    }
    StoreD7mFile(s.session.workDirectory, code, entity, s.session.dates);
}

}  // namespace

class FrmD7YearEndTest : public QObject {
    Q_OBJECT

private slots:
    // ALPHA: $100,000 from 2023-24 with $15,000 repaid against 2024-25's ATO minimum of
    // $19,715.97 (short by $4,715.97); BETA $20,000 alike with $3,000 repaid against
    // $3,943.19 (short by $943.19); OLD is kept for another year.
    void runsTheFolderAndReportsItsLoansAndErrors() {
        Div7aTestSession s;
        StoreLoan(s, "ALPHA", "Alpha Pty Ltd", 2024, 2026, 100000, 15000);
        StoreLoan(s, "BETA", "Beta Trust", 2024, 2026, 20000, 3000);
        StoreLoan(s, "OLD", "Old Pty Ltd", 2023, 2025, 1000, 0);
        frmd7yearend w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Division 7A Year End"));
        QCOMPARE(Control<QLineEdit>(&w, "txtfolder")->text(), QString::fromStdString(s.session.workDirectory));
        // 13/12/2026 lies in 2026-27.
        auto* years = Control<QListWidget>(&w, "lstyear");
        QCOMPARE(years->currentItem()->text(), QStringLiteral("2027"));
        QVERIFY(!Control<QPushButton>(&w, "cmddisplay")->isEnabled());

        // Keyboard first: the year list, 2026, Enter runs.
        years->setFocus();
        Settle();
        Key(Qt::Key_Up);
        QCOMPARE(years->currentItem()->text(), QStringLiteral("2026"));
        Enter();
        QVERIFY(w.LastRun());
        QCOMPARE(w.LastRun()->loans.size(), 2u);
        QCOMPARE(LabelText(&w, "lblsummary"),
                 QStringLiteral("2 loans of 2 clients for the year ending 30 June 2026: minimum repayments %1, "
                                "shortfalls of the year before 5,659.16. 1 file could not be read (listed below "
                                "and in the report).")
                     .arg(QString::fromStdString(MoneyText(w.LastRun()->Total().minimum))));
        auto* errors = Control<QListWidget>(&w, "lsterrors");
        QCOMPARE(errors->count(), 1);
        QVERIFY(errors->item(0)->text().startsWith(QStringLiteral("OLD  It is kept for the year ending 30 June 2025")));
        QCOMPARE(Control<QProgressBar>(&w, "prgrun")->value(), 3);
        QVERIFY(Control<QPushButton>(&w, "cmddisplay")->isEnabled());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmddisplay"));

        // The report the readers get is the run's.
        const std::optional<PreparedReport> report = w.PrepareReport(ReportTarget::File);
        QVERIFY(report);
        std::ostringstream text;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        QVERIFY(text.str().find("GRAND TOTAL: 2 loans, 2 clients") != std::string::npos);
        QVERIFY(s.platform.messages.empty());
    }

    void cancelStopsTheRunAndEscDuringItDoesNotClose() {
        Div7aTestSession s;
        for (int i = 0; i < 5; ++i) StoreLoan(s, "L" + std::to_string(i), "Client", 2024, 2026, 1000, 0);
        frmd7yearend w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QListWidget>(&w, "lstyear")->setCurrentRow(2026 - 1997);
        // Esc during the run stops it and leaves the window open.
        int stopAt = 2;
        bool escape = true;
        connect(&w, &frmd7yearend::progressed, this, [&](int done, int) {
            if (done != stopAt) return;
            if (escape) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                QTest::keyClick(Control<QPushButton>(&w, "cmdcancel"), Qt::Key_Space);
            }
        });
        Click(&w, "cmdrun");
        QVERIFY(w.isVisible());
        QVERIFY(w.LastRun()->cancelled);
        QCOMPARE(w.LastRun()->loans.size(), 2u);
        QVERIFY(LabelText(&w, "lblsummary").endsWith(QStringLiteral("The run was cancelled: the files read so far.")));
        // Cancel, which has the focus while the run goes on, does the same.
        stopAt = 3;
        escape = false;
        Click(&w, "cmdrun");
        QVERIFY(w.LastRun()->cancelled);
        QCOMPARE(w.LastRun()->loans.size(), 3u);
        QVERIFY(Control<QPushButton>(&w, "cmdrun")->isEnabled());
        QVERIFY(!Control<QPushButton>(&w, "cmdcancel")->isEnabled());
    }

    void aFolderThatCannotBeReadIsSaidSo() {
        Div7aTestSession s;
        frmd7yearend w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* folder = Control<QLineEdit>(&w, "txtfolder");
        folder->setText(folder->text() + QStringLiteral("/missing"));
        Click(&w, "cmdrun");
        QVERIFY(s.platform.LastText().find("cannot be read") != std::string::npos);
        QVERIFY(!Control<QPushButton>(&w, "cmddisplay")->isEnabled());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtfolder"));
    }
};

KALTOR_TEST_MAIN(FrmD7YearEndTest)
#include "test_frmd7yearend.moc"
