// The Division 7A window through its object names: the defaults of the session date, the
// rate file's estimate marker, the year lists, the grid's commit checks, Calculate and its
// messages, the row buttons and "&Example".
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <sstream>

#include "calculators/casefile.h"
#include "div7a/frmdiv7.h"
#include "div7atestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

struct Window {
    Div7aTestSession s;
    std::unique_ptr<frmdiv7> w;
    DataGrid* grid = nullptr;
    Div7aCase* entity = nullptr;

    explicit Window(const char* sessionDate = "13/12/2026", const QByteArray& userRates = {}) : s(sessionDate) {
        if (!userRates.isEmpty()) WriteBytes(s.session.userDataDirectory + "DIV7ARATES.CSV", userRates);
        w = std::make_unique<frmdiv7>(s.context);
        grid = w->Grid();
        entity = &s.context.cases.Get<Div7aCase>();
    }

    QString Shown(int row, int column) const { return kaltor::Shown(grid, row, column); }
    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        grid->FocusCell();
        Settle();
    }
    void Type(const char* box, const char* text) {
        Control<QLineEdit>(w.get(), box)->setFocus();
        Settle();
        kaltor::Type(w.get(), box, QString::fromLatin1(text));
        Settle();
    }
    void Years(int start, int current) { ChooseDiv7aYears(w.get(), start, current); }
    QString Label(const char* name) const { return LabelText(w.get(), name); }
    // The last message box, as text.
    QString Message() const { return QString::fromStdString(s.platform.LastText()); }
};

// The shipped rate file with the newest year marked as an estimate.
QByteArray RatesWithNewestEstimated() {
    QByteArray shipped = ReadBytes(KALTOR_SOURCE_DIR "/data/DIV7ARATES.CSV");
    const qsizetype at = shipped.indexOf("\n2027,8.77,no,");
    if (at < 0) qFatal("the shipped rate file has no 2027 line");
    shipped.replace(at, 14, "\n2027,8.77,yes,");
    return shipped;
}

// Everything the window shows of a case, a line per control ("txtdescr=Smith Pty Ltd"):
// the boxes, the year lists, the labels, the audit box and the first rows of the grid.
QStringList Screen(Window& t) {
    QStringList shown;
    for (const char* box : {"txtdescr", "txtextra", "txtterm", "txtobal"})
        shown << QStringLiteral("%1=%2").arg(box, Control<QLineEdit>(t.w.get(), box)->text());
    for (const char* list : {"lstys", "lstcy"}) {
        const QListWidgetItem* item = Control<QListWidget>(t.w.get(), list)->currentItem();
        shown << QStringLiteral("%1=%2").arg(list, item ? item->text() : QString());
    }
    for (const char* label : {"lblbmiv", "lblestimated", "lblobal", "lblgrid", "lblrtermv", "lbltotalint", "lbllnr",
                              "lblmyp", "lblnointerest", "lblfile"}) {
        auto* shownLabel = Control<QLabel>(t.w.get(), label);
        shown << QStringLiteral("%1=%2%3").arg(label, shownLabel->text(),
                                               shownLabel->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    }
    shown << QStringLiteral("c3dbasic=%1").arg(Control<QCheckBox>(t.w.get(), "c3dbasic")->isChecked());
    for (int row = 0; row <= 6; ++row)
        for (int column = 0; column < 5; ++column)
            shown << QStringLiteral("r%1c%2=%3").arg(row).arg(column).arg(t.Shown(row, column));
    return shown;
}

// Presses Escape in a modal window, where its focus is.
void EscapeIn(QWidget* modal) { QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape); }

// The focus as a name: the grid for its cell editor too.
QString FocusName(DataGrid* grid) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("(none)");
    return focus == grid || grid->isAncestorOf(focus) ? grid->objectName() : focus->objectName();
}

std::string ReportOf(Window& t) {
    const std::optional<PreparedReport> report = t.w->PrepareReport(ReportTarget::File);
    if (!report) return {};
    std::ostringstream out;
    RecordingPlatform quiet;
    WriteModeReport(t.s.session, quiet, *report, out);
    return out.str();
}

}  // namespace

class FrmDiv7Test : public QObject {
    Q_OBJECT

private slots:

    void opensOnTheYearsOfTheSessionDate() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->objectName(), QStringLiteral("frmdiv7"));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Division 7A Loan Calculation"));
        // Both lists run over the whole rate table.
        auto* lstys = Control<QListWidget>(t.w.get(), "lstys");
        auto* lstcy = Control<QListWidget>(t.w.get(), "lstcy");
        QCOMPARE(lstys->count(), 2027 - 1997 + 1);
        QCOMPARE(Items(lstcy), Items(lstys));
        QCOMPARE(lstys->item(0)->text(), QStringLiteral("1997"));
        // 13/12/2026 lies in 2026-27.
        QCOMPARE(lstys->currentItem()->text(), QStringLiteral("2026"));
        QCOMPARE(lstcy->currentItem()->text(), QStringLiteral("2027"));
        QCOMPARE(t.Label("lblbmiv"), QStringLiteral("8.77%"));
        QVERIFY(!Control<QLabel>(t.w.get(), "lblestimated")->isVisible());
        QCOMPARE(t.Label("lblobal"), QStringLiteral("&Balance of Loan as at 01/07/2025"));
        QCOMPARE(t.Label("lblgrid"), QStringLiteral("Loan &Movement Schedule 2025/2026  (BMI 8.37%)"));
        QCOMPARE(t.Label("lblrtermv"), QStringLiteral("7"));
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txtterm")->text(), QStringLiteral("7"));
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txtobal")->text(), QStringLiteral("0"));
        QVERIFY(!Control<QCheckBox>(t.w.get(), "c3dbasic")->isChecked());
        QVERIFY(!Control<QLabel>(t.w.get(), "lblnointerest")->isVisible());
        for (const char* result : {"lbltotalint", "lbllnr", "lblmyp"})
            QCOMPARE(t.Label(result), QStringLiteral("0.00"));
        QCOMPARE(t.Label("lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(t.Label("lblnote"), QStringLiteral("You must press ENTER at each field to accept"));
        QVERIFY(t.Label("lbldata").startsWith(QStringLiteral("Calculation Data can be SAVED and then RE-USED")));

        // The grid: rows 0 to 502, the opening row dated 1 July of the previous income year.
        QCOMPARE(t.grid->RowCount(), 503);
        const QStringList captions{"Date", "Amount (*/-)", "Principal", "Interest", "Loan Balance"};
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(t.grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        QCOMPARE(t.Shown(0, 0), QStringLiteral("01/07/2025"));
        QCOMPARE(t.Shown(0, 1), QStringLiteral("0"));
        QCOMPARE(t.Shown(1, 0), QString());

        // Menus, captions and one access key per control.
        QStringList file;
        for (QAction* a : Control<QMenu>(t.w.get(), "mnuFile")->actions())
            if (!a->isSeparator()) file << a->text();
        QCOMPARE(file, (QStringList{"&Open/Restore File", "&Save File", "Sa&ve As", "&Delete File", "&Exit"}));
        QStringList reports;
        for (QAction* a : Control<QMenu>(t.w.get(), "mnuReports")->actions()) reports << a->text();
        QCOMPARE(reports, (QStringList{"&Display", "&Print", "&Text File", "&Mode"}));
        QCOMPARE(Control<QPushButton>(t.w.get(), "cmdcalc")->text(), QStringLiteral("Calcul&ate"));
        QCOMPARE(Control<QPushButton>(t.w.get(), "cmdexample")->text(), QStringLiteral("&Example"));
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dreport")->title(), QStringLiteral("Report Option"));
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.removeDuplicates(), 0);
        for (QPushButton* button : t.w->findChildren<QPushButton*>()) QVERIFY(!button->autoDefault());
        QVERIFY(t.s.platform.messages.empty());

        // A session in 2015-16 opens on its own 2015 / 2016.
        Window older("01/02/2016");
        QCOMPARE(Control<QListWidget>(older.w.get(), "lstys")->currentItem()->text(), QStringLiteral("2015"));
        QCOMPARE(Control<QListWidget>(older.w.get(), "lstcy")->currentItem()->text(), QStringLiteral("2016"));
        QCOMPARE(older.Label("lblgrid"), QStringLiteral("Loan &Movement Schedule 2014/2015  (BMI 5.95%)"));
    }

    void estimatedFollowsTheMarkerOfTheRateFile() {
        Window t("13/12/2026", RatesWithNewestEstimated());
        QVERIFY(ShowAndActivate(t.w.get()));
        auto* estimated = Control<QLabel>(t.w.get(), "lblestimated");
        QVERIFY(estimated->isVisible());
        QCOMPARE(estimated->text(), QStringLiteral("Estimated"));
        t.Type("txtobal", "100000");
        Enter();
        const std::string report = ReportOf(t);
        QVERIFY2(report.find("Benchmark Interest (Current Year)     8.77% Estimated\r\n") != std::string::npos,
                 report.c_str());
        // The year before carries a published rate.
        Control<QListWidget>(t.w.get(), "lstys")->setCurrentRow(2025 - 1997);
        Control<QListWidget>(t.w.get(), "lstcy")->setCurrentRow(2026 - 1997);
        Settle();
        QVERIFY(!estimated->isVisible());
        QCOMPARE(t.Label("lblbmiv"), QStringLiteral("8.37%"));
    }

    void theYearListsSetTheCase() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        auto* lstcy = Control<QListWidget>(t.w.get(), "lstcy");
        // A click in the current year list, as a user makes it.
        lstcy->scrollToItem(lstcy->item(2016 - 1997));
        Settle();
        QTest::mouseClick(lstcy->viewport(), Qt::LeftButton, {}, lstcy->visualItemRect(lstcy->item(2016 - 1997)).center());
        Settle();
        QCOMPARE(t.entity->CurrentYear(), 2016);
        QCOMPARE(t.Label("lblbmiv"), QStringLiteral("5.45%"));
        QCOMPARE(t.Shown(0, 0), QStringLiteral("01/07/2014"));
        QCOMPARE(t.Label("lblobal"), QStringLiteral("&Balance of Loan as at 01/07/2014"));
        QCOMPARE(t.Label("lblgrid"), QStringLiteral("Loan &Movement Schedule 2014/2015  (BMI 5.95%)"));
        Control<QListWidget>(t.w.get(), "lstys")->setCurrentRow(2013 - 1997);
        Settle();
        QCOMPARE(t.entity->StartYear(), 2013);
        // 2013 + 7 - 2016 + 1 = 5, as the term is typed.
        QCOMPARE(t.Label("lblrtermv"), QStringLiteral("5"));
        t.Type("txtterm", "10");
        QCOMPARE(t.Label("lblrtermv"), QStringLiteral("8"));
        // A term that would leave a negative remaining term leaves the label as it was.
        t.Type("txtterm", "1");
        QCOMPARE(t.entity->originalTerm, 1);
        QCOMPARE(t.Label("lblrtermv"), QStringLiteral("8"));
        // Whole numbers only in the term: a letter beeps and is not typed.
        const int beeps = t.s.platform.beeps;
        QTest::keyClick(Control<QLineEdit>(t.w.get(), "txtterm"), Qt::Key_X);
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txtterm")->text(), QStringLiteral("1"));
    }

    void enterMovesAlongTheBoxesIntoTheGrid() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Type("txtdescr", "Smith Pty Ltd");
        Enter();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtextra"));
        Keys("Director loan");
        Enter();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtterm"));
        Enter();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtobal"));
        Keys("10000");
        Enter();
        // Leaving the balance makes it the opening row's principal and balance.
        QVERIFY(CellEditor(t.grid));
        QCOMPARE(t.entity->clientName, std::string("Smith Pty Ltd"));
        QCOMPARE(t.entity->otherDetails, std::string("Director loan"));
        QCOMPARE(t.entity->openingBalance, 10000.0);
        QCOMPARE(t.Shown(0, 2), QStringLiteral("10000"));
        QCOMPARE(t.Shown(0, 4), QStringLiteral("10,000.00"));
        // Row 0's amount adds to a positive opening balance.
        t.StartAt(0, 1);
        Cell("500");
        QCOMPARE(t.Shown(0, 2), QStringLiteral("10500"));
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        // Esc in the grid closes the window, after the offer to save what was typed: Yes with
        // the store window cancelled keeps it open, No closes it.
        ModalWatcher store(t.w.get(), [](QWidget* modal) { Click(modal, "cmdcancel"); });
        t.s.platform.answers = {MessageAnswer::Yes};
        Key(Qt::Key_Escape);
        QTRY_COMPARE(store.seen, QStringList{QStringLiteral("frm7datsav")});
        QCOMPARE(QString::fromStdString(t.s.platform.LastText()), QStringLiteral("Do you want to Save Data File"));
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.entity->clientName, std::string("Smith Pty Ltd"));
        t.s.platform.answers = {MessageAnswer::No};
        Key(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
    }

    void theGridChecksWhatIsCommitted() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(1, 0);
        // Not a date: "Invalid Date", and the cell is left as it was.
        Cell("3113");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QCOMPARE(t.Message(), QStringLiteral("Invalid Date"));
        QCOMPARE(QString::fromStdString(t.s.platform.messages[0].title), QStringLiteral("KALTOR Message"));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Warning);
        QVERIFY(t.s.platform.beeps > 0);
        QVERIFY(!t.entity->rows[1].date);
        QCOMPARE(t.Shown(1, 0), QString());
        // A date is stored in the long form and Enter moves to the amount.
        t.StartAt(1, 0);
        Cell("150825");
        QCOMPARE(t.Shown(1, 0), QStringLiteral("15/08/2025"));
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 1);
        // The amount: its leading number, the principal of the row above plus it; Enter goes
        // to the date of the next row and the schedule grows by a row.
        Cell("12500");
        QCOMPARE(t.Shown(1, 1), QStringLiteral("12500"));
        QCOMPARE(t.Shown(1, 2), QStringLiteral("12500"));
        QCOMPARE(t.grid->CurrentRow(), 2);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QCOMPARE(t.entity->lastRowIndex, 2);
        Cell("1/9/25");
        Cell("-2500");
        QCOMPARE(t.Shown(2, 2), QStringLiteral("10000"));
        // An empty amount is 0.
        t.StartAt(3, 1);
        Enter();
        QCOMPARE(t.Shown(3, 1), QStringLiteral("0"));
        // An empty date changes nothing: a row keeps its date.
        t.StartAt(1, 0);
        QTest::keyClick(Focused(), Qt::Key_Backspace);
        Enter();
        QCOMPARE(t.Shown(1, 0), QStringLiteral("15/08/2025"));
        // Letters are no amount: refused as they are typed.
        t.StartAt(4, 1);
        const int beeps = t.s.platform.beeps;
        QTest::keyClick(Focused(), Qt::Key_A);
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        // The calculated columns take no typing; rows past 500 take nothing.
        t.s.platform.Clear();
        t.StartAt(501, 0);
        Cell("010725");
        QVERIFY(!t.entity->rows[501].date);
        QVERIFY(t.Message().startsWith(QStringLiteral("The movement schedule holds rows 0 to 500")));
    }

    void calculateWorksOutTheRepayment() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Years(2013, 2016);
        t.Type("txtobal", "10000");
        Enter();
        Click(t.w.get(), "cmdcalc");
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        // The classic case: 595.00 over 365 days, 10,595.00, 5 years, 2,477.70; the results
        // read as money, as the grid's balance beside them does.
        QCOMPARE(t.Label("lbltotalint"), QStringLiteral("595.00"));
        QCOMPARE(t.Label("lbllnr"), QStringLiteral("10,595.00"));
        QCOMPARE(t.Label("lblmyp"), QStringLiteral("2,477.70"));
        QCOMPARE(t.Label("lblrtermv"), QStringLiteral("5"));
        QCOMPARE(t.Shown(1, 3), QStringLiteral("595.00"));
        QCOMPARE(t.Shown(1, 4), QStringLiteral("10,595.00"));
        // The closing row is dated only while the calculation runs.
        QCOMPARE(t.Shown(1, 0), QString());
        QVERIFY(!Control<QLabel>(t.w.get(), "lblnointerest")->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtdescr"));

        // The first income year after the loan's year: no interest, and the note.
        t.Years(2015, 2016);
        Click(t.w.get(), "cmdcalc");
        QCOMPARE(t.Label("lbltotalint"), QStringLiteral("0.00"));
        auto* note = Control<QLabel>(t.w.get(), "lblnointerest");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(),
                 QStringLiteral("No interest has been calculated as this is the first income year after the loan started"));
    }

    void calculateToldOfEveryProblem() {
        {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            t.Type("txtterm", "0");
            Click(t.w.get(), "cmdcalc");
            QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
            QCOMPARE(t.Message(), QStringLiteral("You must enter a non Zero original Term.\n"));
            QCOMPARE(QString::fromStdString(t.s.platform.messages[0].title), QStringLiteral("KALTOR"));
            QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        }
        {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            t.Years(2016, 2016);
            Click(t.w.get(), "cmdcalc");
            QCOMPARE(t.Message(),
                     QStringLiteral("Please Ensure that Current Year end is 1 year or more ahead of Start Year end.\n"));
        }
        {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            t.StartAt(1, 0);
            Cell("01/09/2025");
            Cell("100");
            Cell("01/08/2025");
            Cell("100");
            Click(t.w.get(), "cmdcalc");
            QCOMPARE(t.Message(), QStringLiteral("Invalid Data\n\nCheck Input for Dates out of Sequence"));
            QCOMPARE(QString::fromStdString(t.s.platform.messages.back().title), QStringLiteral("KALTOR Message"));
        }
        {
            // A loan past its term: told why, never "Error Message 11".
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            t.Years(2015, 2023);
            t.Type("txtobal", "20000");
            Click(t.w.get(), "cmdcalc");
            QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
            QVERIFY(t.Message().startsWith(QStringLiteral("The loan's remaining term is 0 years: ")));
            QVERIFY(!t.Message().contains(QStringLiteral("Error Message")));
            QCOMPARE(t.Label("lblrtermv"), QStringLiteral("0"));
            QCOMPARE(t.Label("lblmyp"), QStringLiteral("0.00"));
            QCOMPARE(t.Label("lbltotalint"), QStringLiteral("904.00"));
        }
    }

    void insertDeleteAndClear() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(1, 0);
        for (const char* date : {"01/08/2025", "01/09/2025", "01/10/2025"}) {
            Cell(date);
            Cell("100");
        }
        t.grid->SetCurrentCell(2, 0);
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.Shown(2, 0), QString());
        QCOMPARE(t.Shown(3, 0), QStringLiteral("01/09/2025"));
        QCOMPARE(t.Shown(4, 0), QStringLiteral("01/10/2025"));
        t.grid->SetCurrentCell(2, 0);
        Click(t.w.get(), "cmddelRow");
        QCOMPARE(t.Shown(2, 0), QStringLiteral("01/09/2025"));
        QCOMPARE(t.Shown(4, 0), QString());
        Click(t.w.get(), "cmdcalc");
        QVERIFY(t.Label("lblmyp") != QStringLiteral("0.00"));
        Click(t.w.get(), "cmdClear");
        for (int row = 0; row <= 3; ++row) QCOMPARE(t.Shown(row, 0), QString());
        for (const char* result : {"lbltotalint", "lbllnr", "lblmyp"})
            QCOMPARE(t.Label(result), QStringLiteral("0.00"));
        QCOMPARE(t.grid->CurrentRow(), 0);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        // With the opening row cleared too, Calculate has no first line.
        Click(t.w.get(), "cmdcalc");
        QCOMPARE(t.Message(), QStringLiteral("Invalid Data - First Line Empty"));
    }

    void theExampleOpensTheShippedPdf() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        Click(t.w.get(), "cmdexample");
        QCOMPARE(t.s.platform.openedDocuments.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(t.s.platform.openedDocuments[0]), QStringLiteral(KALTOR_BINARY_DIR "/data/div7ex.pdf"));
        QVERIFY(QFile::exists(QStringLiteral(KALTOR_BINARY_DIR "/data/div7ex.pdf")));
        QVERIFY(t.s.platform.messages.empty());
    }

    void aCancelledOpenOrDeleteKeepsTheCase() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Open first offers to save the typed case; No goes on to the retrieve window.
        t.s.platform.answerFor["Do you want to Save Data File"] = MessageAnswer::No;
        // A stored case opened first, so that "File Loaded:" names a file.
        t.Type("txtdescr", "Stored Pty Ltd");
        ModalWatcher saveAs(t.w.get(), [](QWidget* modal) {
            Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("STORED"));
            Click(modal, "cmdok");
        });
        Control<QAction>(t.w.get(), "mnusaveas")->trigger();
        ModalWatcher open(t.w.get(), [](QWidget* modal) { Click(modal, "cmdok"); });
        Control<QAction>(t.w.get(), "mnuopen")->trigger();
        QCOMPARE(t.Label("lblfile"), QStringLiteral("File Loaded: STORED"));
        // The offscreen platform leaves no window active after a modal one closes.
        QVERIFY(ShowAndActivate(t.w.get()));

        // Then a new case typed and calculated, and not saved.
        t.Years(2024, 2027);
        t.Type("txtdescr", "Example Holdings Pty Ltd");
        t.Type("txtextra", "Unsaved");
        t.Type("txtterm", "6");
        t.Type("txtobal", "180000");
        Enter();
        t.StartAt(1, 0);
        for (const char* cell : {"15/08/2025", "12500", "30/11/2025", "-25000"}) Cell(cell);
        Control<QCheckBox>(t.w.get(), "c3dbasic")->setChecked(true);
        Click(t.w.get(), "cmdcalc");
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        // 167,500 owed and 1,857.45 + 4,723.32 + 8,181.39 of interest (213 days to 30 June).
        QCOMPARE(t.Label("lbllnr"), QStringLiteral("182,262.16"));
        const QStringList screen = Screen(t);
        const Div7aCase typed = *t.entity;

        // Escape in the retrieve window, then Cancel: nothing of the case is lost, and while
        // the window is open the boxes and the results still show the case.
        const QStringList boxesAndLabels = screen.filter(QRegularExpression(QStringLiteral("^(txt|lst|lbl)")));
        for (const bool escape : {true, false}) {
            QStringList whileOpen;
            ModalWatcher cancel(t.w.get(), [&t, &whileOpen, escape](QWidget* modal) {
                whileOpen = Screen(t).filter(QRegularExpression(QStringLiteral("^(txt|lst|lbl)")));
                if (escape) {
                    EscapeIn(modal);
                } else {
                    Click(modal, "cmdcancel");
                }
            });
            Control<QAction>(t.w.get(), "mnuopen")->trigger();
            Settle();
            QCOMPARE(cancel.seen, QStringList{QStringLiteral("frm7datacc")});
            QCOMPARE(whileOpen, boxesAndLabels);
            QCOMPARE(Screen(t), screen);
            QVERIFY(*t.entity == typed);
        }

        // A cell typed in and not yet left is part of the case that comes back.
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(3, 0);
        Keys("31/03/2026");
        ModalWatcher cancel(t.w.get(), [](QWidget* modal) { EscapeIn(modal); });
        Control<QAction>(t.w.get(), "mnuopen")->trigger();
        Settle();
        QStringList withCell = screen;
        withCell.replace(withCell.indexOf(QStringLiteral("r3c0=")), QStringLiteral("r3c0=31/03/2026"));
        QCOMPARE(Screen(t), withCell);
        QVERIFY(t.entity->rows[3].date == Div7aDayNumber({2026, 3, 31}));

        // Deleting a stored file, or not, leaves the case on the screen alone.
        ModalWatcher remove(t.w.get(), [](QWidget* modal) { EscapeIn(modal); });
        Control<QAction>(t.w.get(), "mnudelete")->trigger();
        Settle();
        QCOMPARE(remove.seen, QStringList{QStringLiteral("frm7datacc")});
        QCOMPARE(Screen(t), withCell);
    }

    // A stored file holding a value its box refuses is named with its line and range; the
    // retrieve window stays open, and Cancel gives the typed case back.
    void aFileWithAValuePastItsBoxIsRefusedAndTheCaseStays() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Type("txtdescr", "Typed Pty Ltd");
        t.Type("txtterm", "6");
        Enter();
        const QStringList screen = Screen(t);
        const Div7aCase typed = *t.entity;
        WriteBytes(t.s.WorkFile(QStringLiteral("BIG.D7M")), "\"\",\"Big\",27,30,32767,0,0\r\n");
        bool stayedOpen = false;
        ModalWatcher open(t.w.get(), [&stayedOpen](QWidget* modal) {
            Click(modal, "cmdok");
            stayedOpen = modal->isVisible();
            Click(modal, "cmdcancel");
        });
        // The typed case is offered for saving first (No), then the file is refused.
        t.s.platform.answers = {MessageAnswer::No};
        Control<QAction>(t.w.get(), "mnuopen")->trigger();
        Settle();
        QVERIFY(stayedOpen);
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
        QCOMPARE(t.s.platform.messages[0].text, std::string("Do you want to Save Data File"));
        QVERIFY(t.s.platform.messages[1].kind == MessageKind::Error);
        QCOMPARE(t.Message(), QStringLiteral("The file BIG.D7M cannot be read as a Division 7A entity file: line 1: "
                                             "originalTerm \"32767\" is outside -99 to 999."));
        QCOMPARE(Screen(t), screen);
        QVERIFY(*t.entity == typed);
    }

    void tabLeavesTheGridAndReachesEveryControl() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Tab from the first box goes round the window as it reads; Shift+Tab goes back.
        const QStringList order{"txtdescr", "txtextra",   "txtterm",   "txtobal",   "lstys",    "lstcy",
                                "ssdg1",    "cmdcalc",    "cmdinsrow", "cmddelRow", "cmdClear", "cmdexample",
                                "c3dbasic", "txtsurplus", "ssdplan",   "c3dplan",   "cmdCancel"};
        Control<QLineEdit>(t.w.get(), "txtdescr")->setFocus();
        Settle();
        QStringList forward{FocusName(t.grid)};
        for (int i = 1; i < order.size(); ++i) {
            Key(Qt::Key_Tab);
            forward << FocusName(t.grid);
        }
        QCOMPARE(forward, order);
        QStringList back{FocusName(t.grid)};
        for (int i = 1; i < order.size(); ++i) {
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(FocusName(t.grid));
        }
        QCOMPARE(back, order);

        // A date typed in a cell and left with Tab is taken, as leaving it by the mouse takes it.
        t.StartAt(1, 0);
        Keys("15/08/2025");
        Key(Qt::Key_Tab);
        QCOMPARE(FocusName(t.grid), QStringLiteral("cmdcalc"));
        QVERIFY(t.entity->rows[1].date == Div7aDayNumber({2025, 8, 15}));
        QCOMPARE(t.Shown(1, 0), QStringLiteral("15/08/2025"));
        t.StartAt(1, 1);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(FocusName(t.grid), QStringLiteral("lstcy"));

        // Ctrl+Tab and Ctrl+Shift+Tab walk the cells, from the last column to the next row.
        t.StartAt(1, 3);
        Key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(FocusName(t.grid), QStringLiteral("ssdg1"));
        QCOMPARE(t.grid->CurrentColumn(), 4);
        Key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(t.grid->CurrentRow(), 2);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QVERIFY(CellEditor(t.grid));
        Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 4);
        QCOMPARE(FocusName(t.grid), QStringLiteral("ssdg1"));
        QVERIFY(t.s.platform.messages.empty());
    }

    void everySaveSaysWhatItWroteAndWhere() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        auto* status = t.w->findChild<QLabel*>(QStringLiteral("lblstatus"));
        QVERIFY2(status, "the window has no status line");
        const QString path =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(t.s.WorkFile("SMITH.D7M")))).absoluteFilePath();
        const QString saved = QStringLiteral("Division 7A case saved to ") + path + QStringLiteral(" at ");
        t.Type("txtdescr", "Smith Pty Ltd");

        // Save As: the store window, then the file and its folder.
        ModalWatcher saveAs(t.w.get(), [](QWidget* modal) {
            Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("SMITH"));
            Click(modal, "cmdok");
        });
        Control<QAction>(t.w.get(), "mnusaveas")->trigger();
        Settle();
        QVERIFY(QFile::exists(path));
        QVERIFY2(status->text().startsWith(saved), qPrintable(status->text()));
        QVERIFY(status->isVisible());

        // Save File stores at once, a cell typed and not yet left included, and says so again.
        QVERIFY(ShowAndActivate(t.w.get()));
        status->clear();
        t.StartAt(1, 0);
        Keys("15/08/2025");
        ModalWatcher none(t.w.get(), [](QWidget* modal) { QFAIL(qPrintable(modal->objectName())); });
        Control<QAction>(t.w.get(), "mnusave")->trigger();
        Settle();
        QVERIFY2(status->text().startsWith(saved), qPrintable(status->text()));
        QVERIFY(ReadBytes(t.s.WorkFile("SMITH.D7M")).contains("\"15/08/2025\""));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));

        // A failed save says it failed; the file before it is kept.
        const QByteArray before = ReadBytes(t.s.WorkFile("SMITH.D7M"));
        t.Type("txtextra", "A changed detail");
        {
            FileSizeLimit limit(1000);
            Control<QAction>(t.w.get(), "mnusave")->trigger();
            Settle();
        }
        QVERIFY2(
            status->text().startsWith(QStringLiteral("NOT saved: ") + path + QStringLiteral(" could not be written")),
            qPrintable(status->text()));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QCOMPARE(ReadBytes(t.s.WorkFile("SMITH.D7M")), before);
    }

    void theReportFollowsTheAuditTrailBox() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Years(2013, 2016);
        t.Type("txtobal", "10000");
        Enter();
        std::string report = ReportOf(t);
        QVERIFY(report.find("MINIMUM DIV7A RE-PAYMENT for 2015/16  $   2477.70\r\n") != std::string::npos);
        QVERIFY(report.find("CALCULATION AUDIT TRAIL") == std::string::npos);
        Control<QCheckBox>(t.w.get(), "c3dbasic")->click();
        QVERIFY(t.entity->auditTrail);
        report = ReportOf(t);
        QVERIFY(report.find("CALCULATION AUDIT TRAIL\r\n") != std::string::npos);
    }
};

KALTOR_TEST_MAIN(FrmDiv7Test)
#include "test_frmdiv7.moc"
