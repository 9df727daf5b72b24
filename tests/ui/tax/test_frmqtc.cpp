// The quick tax calculator window, through its object names: the year list of the
// installed files, every declaration and its figures, the notes, the reverse
// calculation, the missing-files warning and the printed summary.
#include <QCheckBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "pdffiledialog.h"
#include "print/qtprintdevice.h"
#include "tax/frmqtc.h"
#include "tax/quicktax.h"
#include "tax/taxcase.h"
#include "taxwindowkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

QStringList Items(QWidget* window, const char* list) {
    QStringList items;
    auto* widget = Control<QListWidget>(window, list);
    for (int i = 0; i < widget->count(); ++i) items << widget->item(i)->text();
    return items;
}

QString Current(QWidget* window, const char* list) {
    const QListWidgetItem* item = Control<QListWidget>(window, list)->currentItem();
    return item ? item->text() : QString();
}

// The years of data/SOURCES.md's table "Years covered, as the program offers them".
QStringList Years(std::initializer_list<int> singles, std::initializer_list<std::pair<int, int>> ranges = {}) {
    std::vector<int> years(singles);
    for (auto [from, to] : ranges)
        for (int y = from; y <= to; ++y) years.push_back(y);
    std::sort(years.begin(), years.end());
    QStringList out;
    for (int y : years) out << QString::number(y);
    return out;
}

// What a result label shows for a whole-dollar amount ("#######0.00").
QString Amount(double value) { return ToQt(QuickTaxAmount(value)); }

void Tick(QWidget* window, const char* box) { Control<QCheckBox>(window, box)->click(); }

// Answers the reverse calculation's input box: with `text`, or Cancel when it is null.
void AnswerReverse(QWidget* window, const QString& text) {
    QString asked;
    ModalWatcher hand(window, [text, &asked](QWidget* modal) {
        auto* ask = qobject_cast<QInputDialog*>(modal);
        if (!ask) {
            modal->close();
            return;
        }
        asked = ask->windowTitle() + "|" + ask->labelText();
        if (text.isNull()) {
            ask->reject();
            return;
        }
        ask->setTextValue(text);
        ask->accept();
    });
    Click(window, "cmdrc");
    QCOMPARE(hand.classes, QStringList{QStringLiteral("QInputDialog")});
    QCOMPARE(asked, QStringLiteral("Reverse Tax Calculation|Net Value that you wish to Achieve"));
}

// The text of a PDF, its layout kept, or a null string when pdftotext is not there.
QString PdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF page with its box, in points from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of the first page (pdftotext -bbox); empty when the tool is not there.
QList<PdfWord> PdfWords(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess process;
    process.start(tool,
                  {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return {};
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QString LineWith(const QString& text, const QString& caption) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(caption)) return line.simplified();
    return QString();
}

// A program folder with the four files, covering 2001 and 2012 in PPTAX.DAT with every
// scale: scale 2 taxes 90 % of weekly earnings below $500 and nothing above (no income
// leaves some net amounts: the reverse calculation cannot settle), the other scales a
// flat tenth.
void WriteSmallTaxFiles(const QString& folder) {
    const TaxBands tenth = {{0, 0.1, 0}};
    const TaxBands cycles = {{0, 0.9, 0}, {500, 0, 0}};
    TaxFixture plain;
    for (int year : {2001, 2012}) {
        for (int scale = 1; scale <= 7; ++scale) plain[year][scale] = scale == 2 ? cycles : tenth;
    }
    QVERIFY(WriteTaxFile(folder, QStringLiteral("PPTAX.DAT"), TaxFileKind::Plain, plain));
    for (const char* name : {"PPTAXH.DAT", "PPTAXS.DAT", "PPTAXHS.DAT"})
        QVERIFY(WriteTaxFile(folder, QString::fromLatin1(name), TaxFileKind::Hecs, {}));
}

}  // namespace

class TestFrmqtc : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheCoveredYearsAndTheDefaults() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Quick Tax Calculator"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Items(&w, "lsttaxy"), Years({2013, 2014, 2016, 2017}, {{2008, 2010}, {2019, 2027}}));
        QCOMPARE(Current(&w, "lsttaxy"), QStringLiteral("2027"));
        QCOMPARE(Items(&w, "lstfreq"), (QStringList{"Weekly", "Fortnightly", "Bi-Monthly", "Four Weekly", "Monthly",
                                                    "Quarterly", "Annually"}));
        QCOMPARE(Current(&w, "lstfreq"), QStringLiteral("Weekly"));
        QCOMPARE(Items(&w, "lsttax"), (QStringList{"2", "5", "6"}));  // scale 7 ended with 2012
        QCOMPARE(Current(&w, "lsttax"), QStringLiteral("2"));
        for (const char* ticked : {"c3dge", "c3dtfn", "c3dres"}) QVERIFY(Control<QCheckBox>(&w, ticked)->isChecked());
        for (const char* clear : {"c3dhecs", "c3dsfss", "c3dmedi"}) QVERIFY(!Control<QCheckBox>(&w, clear)->isChecked());
        QCOMPARE(Text(&w, "txtincome"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtrebate"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtdep"), QStringLiteral("0"));
        QVERIFY(!Control<QGroupBox>(&w, "f3dvari")->isVisible());
        QVERIFY(!Control<QPushButton>(&w, "cmdcalc")->isVisible());
        QVERIFY(!Control<QLabel>(&w, "lblha")->isVisible());
        QVERIFY(!Control<QLabel>(&w, "lblfl")->isVisible());
        QVERIFY(!Control<QLabel>(&w, "lblflood")->isVisible());
        QCOMPARE(Text(&w, "lblnet"), Amount(0));
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(Control<QPushButton>(&w, "cmdprint")->text(), QStringLiteral("&Print Details"));
        QVERIFY(Text(&w, "lblato").startsWith(QStringLiteral("The tax calculated is based on the ATO PAYG Formulae")));
    }

    // Expected figures worked by hand from the 2026-27 coefficients in
    // tools/reference/payg/schedule1_2027.csv (y = a x - b, x = weekly dollars + 0.99)
    // and the 2027 Medicare levy adjustment row of medicare_levy_parameters.csv.
    void everyDeclarationRecalculatesAtOnce() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtincome", "1000");
        // Scale 2: 0.3227 x 1000.99 - 185.1935 = 137.83.
        QCOMPARE(Text(&w, "lblnet"), Amount(138));
        QCOMPARE(Text(&w, "lblitpa"), Amount(138));
        Tick(&w, "c3dge");  // scale 1: 0.32 x 1000.99 - 71.6508 = 248.67
        QCOMPARE(Text(&w, "lblnet"), Amount(249));
        Tick(&w, "c3dge");
        Tick(&w, "c3dres");  // scale 3: 0.30 x 1000.99 - 0.30 = 300.00
        QCOMPARE(Text(&w, "lblnet"), Amount(300));
        Tick(&w, "c3dtfn");  // scale 4, foreign resident: 0.45 x 1000.99 = 450.45, cut to the dollar
        QCOMPARE(Text(&w, "lblnet"), Amount(450));
        Tick(&w, "c3dres");  // scale 4, resident: 0.47 x 1000.99 = 470.47, cut
        QCOMPARE(Text(&w, "lblnet"), Amount(470));
        Tick(&w, "c3dtfn");
        Choose(&w, "lstfreq", "Fortnightly");  // 2000 a fortnight is 1000 a week, twice
        Type(&w, "txtincome", "2000");
        QCOMPARE(Text(&w, "lblnet"), Amount(276));
        Choose(&w, "lstfreq", "Weekly");
        Type(&w, "txtincome", "1000");
        Type(&w, "txtrebate", "1000");  // 1000 x 0.019 a week
        QCOMPARE(Text(&w, "lblara"), Amount(19));
        QCOMPARE(Text(&w, "lblnet"), Amount(119));
        Type(&w, "txtrebate", "");  // no number: the rebate stays as it was
        QCOMPARE(Text(&w, "lblnet"), Amount(119));
        Type(&w, "txtrebate", "0");
        QCOMPARE(Text(&w, "lblnet"), Amount(138));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(s.context.cases.Get<TaxCase>().result.netTaxPayable, 138.0);
    }

    void medicareVariation() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtincome", "1000");
        Tick(&w, "c3dmedi");
        QVERIFY(Control<QGroupBox>(&w, "f3dvari")->isVisible());
        // No dependants: WFT 47238 / 52 = 908.42, SOP 1135; 908.42 x 0.02 - 92.57 x 0.08 = 10.76.
        QCOMPARE(Text(&w, "lblmva"), Amount(11));
        QCOMPARE(Text(&w, "lblnet"), Amount(127));
        // Two: WFT (47238 + 2 x 4338) / 52 = 1075.27 above 1000.99, so 2 % of it: 20.02.
        Type(&w, "txtdep", "2");
        QCOMPARE(Text(&w, "lblmva"), Amount(20));
        QCOMPARE(Text(&w, "lblnet"), Amount(118));
        // Scale 5 has no variation: 0.3027 x 1000.99 - 185.1923 = 117.81.
        Choose(&w, "lsttax", "5");
        QCOMPARE(Text(&w, "lblmva"), Amount(0));
        QCOMPARE(Text(&w, "lblnet"), Amount(118));
        QCOMPARE(s.context.cases.Get<TaxCase>().variationScale, MedicareVariation::Scale5);
        // Un-ticking resets the dependants and the scale.
        Tick(&w, "c3dmedi");
        QVERIFY(!Control<QGroupBox>(&w, "f3dvari")->isVisible());
        QCOMPARE(Text(&w, "txtdep"), QStringLiteral("0"));
        QCOMPARE(Current(&w, "lsttax"), QStringLiteral("2"));
        QCOMPARE(s.context.cases.Get<TaxCase>().dependants, short(0));
        QCOMPARE(Text(&w, "lblnet"), Amount(138));
        Tick(&w, "c3dmedi");
        QCOMPARE(Text(&w, "lblmva"), Amount(11));
    }

    void debtNotesAndTheYearsOfTheirFiles() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Choose(&w, "lsttaxy", "2017");
        Type(&w, "txtincome", "1500");
        Tick(&w, "c3dhecs");
        QVERIFY(Control<QLabel>(&w, "lblha")->isVisible());
        QCOMPARE(Text(&w, "lblha"), QStringLiteral("Includes HECS"));
        // PPTAXH.DAT has no 2016-17 figures: the newest year it covers is chosen.
        QCOMPARE(Items(&w, "lsttaxy"), Years({2010, 2013, 2014, 2016, 2019, 2021}, {{2023, 2027}}));
        QCOMPARE(Current(&w, "lsttaxy"), QStringLiteral("2027"));
        // 2026-27 study loan table (unverified/schedule8_2027_help.csv): 0.47 x 1500.99 - 382.2935.
        QCOMPARE(Text(&w, "lblnet"), Amount(323));
        Choose(&w, "lsttaxy", "2016");
        Tick(&w, "c3dsfss");
        QCOMPARE(Text(&w, "lblha"), QStringLiteral("Includes HECS + SFSS"));
        QCOMPARE(Items(&w, "lsttaxy"), Years({2013, 2014, 2016, 2019, 2021}, {{2023, 2027}}));
        QCOMPARE(Current(&w, "lsttaxy"), QStringLiteral("2016"));  // still covered: kept
        // Un-ticking either box hides the note, though HECS stays ticked.
        Tick(&w, "c3dsfss");
        QVERIFY(!Control<QLabel>(&w, "lblha")->isVisible());
        Tick(&w, "c3dsfss");
        QVERIFY(Control<QLabel>(&w, "lblha")->isVisible());
        Tick(&w, "c3dhecs");
        Tick(&w, "c3dsfss");
        QCOMPARE(Items(&w, "lsttaxy"), Years({2013, 2014, 2016, 2017}, {{2008, 2010}, {2019, 2027}}));
        QCOMPARE(Current(&w, "lsttaxy"), QStringLiteral("2016"));
        Choose(&w, "lsttaxy", "2027");  // without the loan: 0.32 x 1500.99 - 181.7319 = 298.58
        QCOMPARE(Text(&w, "lblnet"), Amount(299));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    void variationScale7OnlyTo2012AndTheFloodLevy() {
        QTemporaryDir folder;
        WriteSmallTaxFiles(folder.path());
        TaxTestSession s(folder.path());
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Items(&w, "lsttaxy"), (QStringList{"2001", "2012"}));
        QCOMPARE(Items(&w, "lsttax"), (QStringList{"2", "5", "6", "7"}));
        // The flood levy of 2011-12: weekly 1000 with the general exemption 0.005 x 1000.99 - 4.8077.
        Type(&w, "txtincome", "1000");
        QVERIFY(Control<QLabel>(&w, "lblfl")->isVisible());
        QCOMPARE(Text(&w, "lblfl"), QStringLiteral("Flood Levy"));
        QCOMPARE(Text(&w, "lblflood"), QStringLiteral("0.2"));
        Tick(&w, "c3dge");
        QCOMPARE(Text(&w, "lblflood"), QStringLiteral("1.78"));
        Tick(&w, "c3dmedi");
        Choose(&w, "lsttax", "7");
        QCOMPARE(s.context.cases.Get<TaxCase>().variationScale, MedicareVariation::Scale7);
        Choose(&w, "lsttaxy", "2001");
        QVERIFY(!Control<QLabel>(&w, "lblflood")->isVisible());
        QCOMPARE(Items(&w, "lsttax"), (QStringList{"2", "5", "6", "7"}));
    }

    void reverseCalculation() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Choose(&w, "lstfreq", "Annually");
        AnswerReverse(&w, QStringLiteral("40000"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        const QString income = Text(&w, "txtincome");
        bool whole = false;
        const double gross = income.toDouble(&whole);
        QVERIFY(whole && gross == std::floor(gross) && gross > 40000);
        // The labels show the figures of the income shown, a dollar either way of the
        // target at most once rounded to the whole dollar.
        const double net = gross - Text(&w, "lblnet").trimmed().toDouble();
        QVERIFY2(std::fabs(net - 40000) < 1.5, qPrintable(QString::number(net, 'f', 2)));

        // Cancel is a target of nothing: no income.
        AnswerReverse(&w, QString());
        QCOMPARE(Text(&w, "txtincome"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "lblnet"), Amount(0));
    }

    void reverseCalculationThatCannotSettle() {
        QTemporaryDir folder;
        WriteSmallTaxFiles(folder.path());
        TaxTestSession s(folder.path());
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Choose(&w, "lsttaxy", "2001");
        Choose(&w, "lstfreq", "Annually");
        Type(&w, "txtincome", "1234");
        AnswerReverse(&w, QStringLiteral("20000"));
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.platform.messages[0].text,
                 std::string("The Reverse Tax Calculation did not settle on an income for that net value within 200 "
                             "rounds. The income has not been changed."));
        QCOMPARE(Text(&w, "txtincome"), QStringLiteral("1234"));
        // The box the message names takes the focus (the window is active again a moment later).
        QVERIFY(w.focusWidget());
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("txtincome"));
    }

    void missingFilesAreToldOnceAtOpening() {
        QTemporaryDir folder;
        // Names are matched without regard to case.
        for (const char* name : {"pptax.dat", "PPTAXH.dat", "PPTAXS.DAT"})
            QVERIFY(QFile::copy(ShippedData() + "/" + QString::fromLatin1(name).toUpper(), folder.filePath(name)));
        {
            TaxTestSession s(folder.path());
            frmqtc w(s.context);
            QVERIFY(ShowAndActivate(&w));
            QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|One or more Tax Table files is missing.\nIf you want "
                                                 "accurate Tax Calculations, please Re-Install Kaltor\n"));
            // The plain file is there: its years are offered and calculated.
            QCOMPARE(Current(&w, "lsttaxy"), QStringLiteral("2027"));
            Type(&w, "txtincome", "1000");
            QCOMPARE(Text(&w, "lblnet"), Amount(138));
            QCOMPARE(s.platform.messages.size(), std::size_t(1));
        }
        QVERIFY(QFile::copy(ShippedData() + "/PPTAXHS.DAT", folder.filePath("pptaxhs.dat")));
        TaxTestSession s(folder.path());
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    void damagedFileIsToldAtOpening() {
        QTemporaryDir folder;
        for (const char* name : {"PPTAX.DAT", "PPTAXH.DAT", "PPTAXS.DAT", "PPTAXHS.DAT"})
            QVERIFY(QFile::copy(ShippedData() + "/" + name, folder.filePath(name)));
        QFile damaged(folder.filePath("PPTAX.DAT"));
        QVERIFY(damaged.open(QIODevice::Append));
        damaged.write("0,abc,1\n");
        damaged.close();
        TaxTestSession s(folder.path());
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QVERIFY2(s.platform.messages[0].text.find("PPTAX.DAT") != std::string::npos, s.platform.LastText().c_str());
        // Nothing is offered from a damaged file, and nothing is made up.
        QVERIFY(Items(&w, "lsttaxy").isEmpty());
        Type(&w, "txtincome", "1000");
        QCOMPARE(Text(&w, "lblnet"), Amount(0));
    }

    void enterChainEscapeAndAccessKeys() {
        TaxTestSession s;
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtincome")->setFocus();
        for (const char* next : {"txtrebate", "cmdcancel"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QVERIFY(w.isVisible());
        // Every access key of the window is its own.
        QMap<QChar, QString> keys;
        const auto key = [&](const QString& caption, const QString& owner) {
            const qsizetype at = caption.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= caption.size()) return;
            const QChar letter = caption.at(at + 1).toLower();
            QVERIFY2(!keys.contains(letter), qPrintable(owner + " and " + keys.value(letter) + " share &" + letter));
            keys.insert(letter, owner);
        };
        for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) key(button->text(), button->objectName());
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->buddy()) key(label->text(), label->objectName());
        QVERIFY(keys.size() >= 17);
        QTest::keyClick(Control<QLineEdit>(&w, "txtincome"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void printDetails() {
        TaxTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        frmqtc w(s.context);
        w.SetPrintDevice([pdf] { return QtPrintDevice::ForPdf(pdf, QStringLiteral("Quick Tax Calculator")); });
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtCname", "Jane Citizen");
        Type(&w, "txtincome", "1000");
        Tick(&w, "c3dmedi");
        Type(&w, "txtdep", "2");
        Click(&w, "cmdprint");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Control<QPushButton>(&w, "cmdprint")->text(), QStringLiteral("Re&print"));
        const QString text = PdfText(pdf);
        if (text.isNull()) QSKIP("pdftotext is not installed");
        QCOMPARE(LineWith(text, "QUICK TAX"), QStringLiteral("QUICK TAX CALCULATOR SUMMARY"));
        QCOMPARE(LineWith(text, "Today's Date"), QStringLiteral("Today's Date - 01/07/2024"));
        const std::pair<const char*, const char*> lines[] = {
            {"Client Name -", "Jane Citizen"},        {"Tax Year -", "2027"},
            {"Payment Frequency -", "Weekly"},        {"General Exemption -", "Yes"},
            {"HECS Debt -", "No"},                    {"Medicare Variation -", "Yes"},
            {"Dependants -", "2"},                    {"Tax Scale -", "2"},
            {"Taxable Income for Period -", "1000.00"}, {"Income Tax for Period -", "138.00"},
            {"Less: Medicare Variation -", "20.00"},  {"Net Tax Payable -", "118.00"},
        };
        for (const auto& [caption, value] : lines)
            QCOMPARE(LineWith(text, QString::fromLatin1(caption)), QString::fromLatin1(caption) + " " + value);
    }

    // The summary on its page: the title clear of the top edge by the page setup's top
    // margin, and the rule under the net amount, as wide as the amounts' column and
    // ending where they end.
    void printedSummaryLayout() {
        TaxTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
        frmqtc w(s.context);
        w.SetPrintDevice([pdf] { return QtPrintDevice::ForPdf(pdf, QStringLiteral("Quick Tax Calculator")); });
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtincome", "1000");
        Click(&w, "cmdprint");
        const QList<PdfWord> words = PdfWords(pdf);
        if (words.isEmpty()) QSKIP("pdftotext is not installed");
        const auto find = [&words](const QString& text, int skip = 0) {
            for (const PdfWord& word : words)
                if (word.text == text && skip-- == 0) return word.box;
            return QRectF();
        };
        constexpr double halfInch = 36;  // the default top margin, in points
        const QRectF title = find(QStringLiteral("QUICK"));
        QVERIFY(!title.isNull());
        QVERIFY2(title.top() >= halfInch - 1, qPrintable(QString::number(title.top())));

        const QRectF rule = find(QStringLiteral("============"));
        const QRectF taxable = find(QStringLiteral("1000.00"));
        const QRectF net = find(QStringLiteral("138.00"), 1);  // the income tax comes first
        QVERIFY(!rule.isNull() && !taxable.isNull() && !net.isNull());
        QVERIFY(rule.top() >= net.bottom());
        // The amounts end at one edge; the rule ends there too and spans the widest of them.
        QVERIFY2(qAbs(net.right() - taxable.right()) < 0.5, qPrintable(QString::number(net.right() - taxable.right())));
        QVERIFY2(qAbs(rule.right() - net.right()) < 1, qPrintable(QString::number(rule.right() - net.right())));
        QVERIFY2(rule.left() <= taxable.left(), qPrintable(QString::number(rule.left() - taxable.left())));
    }

    // Without a printer, "Printer Error" offers a PDF file: No prints nothing, Yes asks
    // for the file, prints the summary into it and says where.
    void printWithoutAPrinterOffersAPdfFile_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void printWithoutAPrinterOffersAPdfFile() {
        QFETCH(bool, yes);
        TaxTestSession s;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        s.platform.defaultPrinter = "No Such Printer";
        s.platform.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        PdfFileDialogs dialogs({pdf});
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtincome", "1000");
        Click(&w, "cmdprint");
        QCOMPARE(s.platform.messages.at(0).kind, MessageKind::Error);
        QCOMPARE(s.platform.messages.at(0).text,
                 std::string("Printer Error\nIs the default printer correctly setup?\n\n"
                             "Do you want to use Print to File (PDF) instead?"));
        QCOMPARE(s.platform.busyDepth, 0);
        if (!yes) {
            QCOMPARE(s.platform.messages.size(), std::size_t(1));
            QVERIFY(dialogs.offered.isEmpty());
            QVERIFY(!QFile::exists(pdf));
            QCOMPARE(Control<QPushButton>(&w, "cmdprint")->text(), QStringLiteral("&Print Details"));
            return;
        }
        QCOMPARE(dialogs.offered.size(), 1);
        QCOMPARE(s.platform.messages.size(), std::size_t(2));
        QCOMPARE(s.platform.messages[1].kind, MessageKind::Information);
        QCOMPARE(ToQt(s.platform.messages[1].text), QStringLiteral("The summary was printed to the PDF file\n") + pdf);
        QCOMPARE(Control<QPushButton>(&w, "cmdprint")->text(), QStringLiteral("Re&print"));
        const QString text = PdfText(pdf);
        if (text.isNull()) QSKIP("pdftotext is not installed");
        QCOMPARE(LineWith(text, "QUICK TAX"), QStringLiteral("QUICK TAX CALCULATOR SUMMARY"));
        QCOMPARE(LineWith(text, "Taxable Income"), QStringLiteral("Taxable Income for Period - 1000.00"));
    }
};

KALTOR_TEST_MAIN(TestFrmqtc)
#include "test_frmqtc.moc"
