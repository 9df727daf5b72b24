// The compound accrual window and its printed summary.
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "base/qtplatform.h"
#include "calc/accrualprint.h"
#include "calc/frmklca.h"
#include "calctestkit.h"
#include "pdffiledialog.h"
#include "print/qtprintdevice.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The text of a PDF, its layout kept, or a null string when pdftotext is not there.
QString PdfText(const QString& path) {
    // pdftotext is looked up on the PATH; without it the callers skip their text checks instead of
    // failing.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QProcess process;
    // -layout keeps columns on their lines and "-" sends the text to standard output, which is
    // read once the process ends; a run longer than 30 seconds counts as no text.
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The line of the text holding `caption`, blanks squeezed.
QString LineWith(const QString& text, const QString& caption) {
    // Only the first line holding the caption is returned, and simplified squeezes the layout's
    // padding so a row compares as "Caption - value".
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(caption)) return line.simplified();
    return QString();
}

}  // namespace

class TestFrmklca : public QObject {
    Q_OBJECT

private slots:
    void calculate_data() {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("periods");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("interest");
        // frequency names the radio button to click. 12% monthly is 1% per period: 1000 x 1.01^12
        // = 1126.825, shown as 1126.83.
        QTest::newRow("a year monthly") << "1000" << "12" << "12" << "optMth" << "1126.83" << "126.83";
        // Fractional periods compound as a fractional power: 1000 x 1.01^6.5 = 1066.81.
        QTest::newRow("six and a half periods") << "1000" << "12" << "6.5" << "optMth" << "1066.81" << "66.81";
        // Yearly 10% over two periods: 1000 x 1.1^2 = 1210, expected without decimals.
        QTest::newRow("yearly") << "1000" << "10" << "2" << "optYear" << "1210" << "210";
    }
    void calculate() {
        QFETCH(QString, principal);
        QFETCH(QString, rate);
        QFETCH(QString, periods);
        QFETCH(QString, frequency);
        QFETCH(QString, amount);
        QFETCH(QString, interest);
        CalcTestSession s;
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Compound Accrual of Loan"));
        // Monthly is checked when the window opens, so the rows naming optMth click a button that
        // is already checked.
        QVERIFY(Control<QRadioButton>(&w, "optMth")->isChecked());
        Type(&w, "txtPrincipal", principal);
        Type(&w, "txtInterest", rate);
        Type(&w, "txtNumber", periods);
        Click(&w, frequency.toLatin1().constData());
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "lblamount"), amount);
        QCOMPARE(Text(&w, "lbltotint"), interest);
        QVERIFY(s.platform.messages.empty());
    }

    void refusedRateKeepsTheResultsShown() {
        CalcTestSession s;
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1000");
        Type(&w, "txtInterest", "12");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdcalc");
        // -1300 is refused: one warning, focus goes back to the rate box, and the amount and
        // interest from the earlier calculation stay.
        Type(&w, "txtInterest", "-1300");
        Click(&w, "cmdcalc");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Interest Rate"));
        QCOMPARE(FocusName(), QStringLiteral("txtInterest"));
        QCOMPARE(Text(&w, "lblamount"), QStringLiteral("1126.83"));
        QCOMPARE(Text(&w, "lbltotint"), QStringLiteral("126.83"));
    }

    void enterChainAndEscape() {
        CalcTestSession s;
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtCname")->setFocus();
        // Enter walks from the client name through the three figures to cmdcalc; Escape then hides
        // the window.
        for (const char* next : {"txtPrincipal", "txtInterest", "txtNumber", "cmdcalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Calculate ends the Enter chain, and Enter on it presses it.
    void enterOnCalculateCalculates() {
        CalcTestSession s;
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1000");
        Type(&w, "txtInterest", "12");
        Type(&w, "txtNumber", "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("cmdcalc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Text(&w, "lblamount"), QStringLiteral("1126.83"));
        QCOMPARE(Text(&w, "lbltotint"), QStringLiteral("126.83"));
        // The keypad's Enter too: 1000 x 1.01^24 = 1269.7346...
        Type(&w, "txtNumber", "24");
        Control<QPushButton>(&w, "cmdcalc")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Text(&w, "lblamount"), QStringLiteral("1269.73"));
        // QPushButton handles Return and Enter itself only when it is default or auto-default, so
        // with both off the calculations above came from the window's own key handling.
        QVERIFY(!Control<QPushButton>(&w, "cmdcalc")->isDefault());
        QVERIFY(!Control<QPushButton>(&w, "cmdcalc")->autoDefault());
    }

    void accessKeysAreTheirOwn() {
        CalcTestSession s;
        frmklca w(s.context);
        QCOMPARE(AccessKeyClashes(&w), QStringList());
    }

    void printWritesEveryLineOfTheSummary() {
        CalcTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        frmklca w(s.context);
        // The factory makes each print write a PDF in the temporary folder instead of going to a
        // printer.
        w.SetPrintDevice([pdf] { return QtPrintDevice::ForPdf(pdf, QStringLiteral("Compound Accrual of Loan")); });
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtCname", "Jane Citizen");
        Type(&w, "txtPrincipal", "1000");
        Type(&w, "txtInterest", "12");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdcalc");
        Click(&w, "cmdprint");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QVERIFY(QFile::exists(pdf));
        const QString text = PdfText(pdf);
        // The file check above holds even without pdftotext; only the checks of its text are
        // skipped.
        if (text.isNull()) QSKIP("pdftotext is not installed");
        QVERIFY(text.contains(QStringLiteral("Compound Accrual of Loan")));
        QCOMPARE(LineWith(text, "Today's Date"), QStringLiteral("Today's Date - 01/07/2024"));
        const std::pair<const char*, const char*> lines[] = {
            {"Client Name -", "Jane Citizen"},      {"Principal -", "1000.00"},
            {"Interest (%) -", "12.00"},            {"Number of Payments -", "12.00"},
            {"Payment Frequency -", "Monthly"},     {"Total Amount -", "1126.83"},
            {"Total Interest -", "126.83"},
        };
        // Each caption's line must read exactly the caption, a space, then the value, once blanks
        // are squeezed.
        for (const auto& [caption, value] : lines)
            QCOMPARE(LineWith(text, QString::fromLatin1(caption)), QString::fromLatin1(caption) + " " + value);
    }

    void printBeforeCalculateAndTheYearlyWord() {
        CalcTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        frmklca w(s.context);
        w.SetPrintDevice([pdf] { return QtPrintDevice::ForPdf(pdf, QStringLiteral("Compound Accrual of Loan")); });
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "2500");
        Click(&w, "optYear");
        // Printed without Calculate: the frequency reads Annually, the amount line ends in a bare
        // dash, and the interest comes out as the negated principal.
        Click(&w, "cmdprint");
        const QString text = PdfText(pdf);
        if (text.isNull()) QSKIP("pdftotext is not installed");
        QCOMPARE(LineWith(text, "Payment Frequency"), QStringLiteral("Payment Frequency - Annually"));
        QCOMPARE(LineWith(text, "Total Amount"), QStringLiteral("Total Amount - -"));
        QCOMPARE(LineWith(text, "Total Interest"), QStringLiteral("Total Interest - -2500.00"));
    }

    // "Printer Error" offers a PDF file instead; No prints nothing.
    void printWithoutAPrinterSaysSo() {
        CalcTestSession s;
        s.platform.defaultPrinter = "No Such Printer";
        // The single queued answer declines the offer to print to a PDF file, so nothing is
        // printed.
        s.platform.answers = {MessageAnswer::No};
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "cmdprint");
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.platform.messages[0].kind, MessageKind::Error);
        // The one error both reports the printer problem and asks whether to print to a PDF file
        // instead.
        QCOMPARE(s.platform.messages[0].text, std::string("Printer Error\nIs the default printer correctly setup?\n\n"
                                                          "Do you want to use Print to File (PDF) instead?"));
        // The busy pointer is back at depth zero even though printing stopped at the question.
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // The PDF printer asks for its file at each print and the summary goes there.
    void printToThePdfPrinterAsksForTheFile() {
        CalcTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("accrual.pdf"));
        s.session.applicationPrinter = kPdfPrinterName;
        s.platform.printers = {kPdfPrinterName};
        // PdfFileDialogs answers the file question with `pdf` and records each offer, so one entry
        // means that exactly one dialog was raised.
        PdfFileDialogs dialogs({pdf});
        frmklca w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "cmdprint");
        QCOMPARE(dialogs.offered.size(), 1);
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        // The only message names the file that was written.
        QCOMPARE(ToQt(s.platform.messages[0].text), QStringLiteral("The summary was printed to the PDF file\n") + pdf);
        const QString text = PdfText(pdf);
        if (text.isNull()) QSKIP("pdftotext is not installed");
        QVERIFY(text.contains(QStringLiteral("Today's Date - 01/07/2024")));
        SetPdfPrinterFile(QString());
    }
};

KALTOR_TEST_MAIN(TestFrmklca)
#include "test_frmklca.moc"
