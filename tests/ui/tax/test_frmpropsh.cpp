// Property versus shares, through its object names: the calculation as boxes are left,
// the red loss captions, the range messages and the dividend the user types.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include "tax/frmpropsh.h"
#include "tax/propertyshares.h"
#include "taxwindowkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Collects the row texts in display order, so a whole list can be checked against an expected
// QStringList in one QCOMPARE.
QStringList Items(QWidget* window, const char* list) {
    QStringList items;
    auto* widget = Control<QListWidget>(window, list);
    for (int i = 0; i < widget->count(); ++i) items << widget->item(i)->text();
    return items;
}

// True only when the label's WindowText colour is exactly Qt::red. A label left in the default
// palette, or in any other colour, counts as not red.
bool Red(QWidget* window, const char* label) {
    return Control<QLabel>(window, label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// Types into the box and leaves it with Enter, as the user moves on.
void Enter(QWidget* window, const char* box, const QString& text) {
    Type(window, box, text);
    QTest::keyClick(Control<QLineEdit>(window, box), Qt::Key_Return);
}

// The case of the examples below: 80,000 of income, 100,000 borrowed at 7 %, a property
// earning 5,000 with 2,000 of expenses and 1,000 of depreciation, shares yielding 5 %.
void TypeCase(QWidget* w) {
    // The window recalculates as each box is left. Borrowing before the rate and income means
    // every later step already has the 100,000. Leaving txtborrow also fills txtdivinc with 5 % of
    // it, 5,000, which the share figures below rely on.
    Enter(w, "txtnti", "80000");
    Enter(w, "txtborrow", "100000");
    Enter(w, "txtrate", "7");
    Enter(w, "txtincome", "5000");
    Enter(w, "txtexp", "2000");
    Enter(w, "txtdep", "1000");
}

}  // namespace

// Every slot builds its own TaxTestSession and window, so no figures, focus or messages carry from
// one slot to the next.
class TestFrmpropsh : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheDefaults() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Compare Property to Share Returns"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Text(&w, "Panel3D1"),
                 QStringLiteral("Tax calculation is based on annualised weekly tables and not BOLVEN type year end tables"));
        QCOMPARE(Text(&w, "lblhead"), QStringLiteral("INVESTMENT TYPE"));
        // data/SOURCES.md: PPTAX.DAT, scale 2 alone.
        QStringList years = {"2008", "2009", "2010", "2011", "2013", "2014"};
        // 2012 and 2015 are not offered, so the expected list is 2008 to 2011, 2013, 2014, then
        // each year from 2016 to 2027.
        for (int y = 2016; y <= 2027; ++y) years << QString::number(y);
        QCOMPARE(Items(&w, "lsttaxy"), years);
        // The newest year is the one selected on opening.
        QCOMPARE(Control<QListWidget>(&w, "lsttaxy")->currentItem()->text(), QStringLiteral("2027"));
        // Defaults: a 5 % yield, a 30 % franking tax rate and 100 % franked. Every money box
        // starts at 0.
        const std::pair<const char*, const char*> boxes[] = {
            {"txtnti", "0"}, {"txtborrow", "0"}, {"txtrate", "0"}, {"txtincome", "0"}, {"txtexp", "0"},
            {"txtdep", "0"}, {"txtyield", "5"}, {"txtpctf", "30"}, {"txtpf", "100"}, {"txtdivinc", "0"}};
        for (const auto& [box, text] : boxes) QCOMPARE(Text(&w, box), QString::fromLatin1(text));
        // Before anything is typed, all twelve result labels show 0.00.
        for (const char* result : {"lblntaxed", "lblpropint", "lblshint", "lblfcredits", "lblproppl", "lblspl",
                                   "lblptax", "lblstax", "lblpts", "lblsts", "lblplat", "lblslat"})
            QCOMPARE(Text(&w, result), QStringLiteral("0.00"));
        QCOMPARE(Text(&w, "lblpropplh"), QStringLiteral("Profit"));
        QCOMPARE(Control<QGroupBox>(&w, "f3dproperty")->title(), QStringLiteral("Property"));
        QCOMPARE(Control<QGroupBox>(&w, "f3dshares")->title(), QStringLiteral("Shares"));
    }

    // Expected figures worked by hand from the 2026-27 scale 2 coefficients of
    // tools/reference/payg/schedule1_2027.csv: annual tax = 52 x the weekly amount of
    // x = whole weekly dollars + 0.99, y = 0.32 x - 181.7319 from 1282 to 2596 a week.
    void lossesInRedAndProfitsInBlack() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // No cmdcalc click follows: every figure below comes from leaving the boxes with Enter.
        TypeCase(&w);
        // 80000 / 52: x = 1538.99, y = 310.74 -> 311 a week.
        QCOMPARE(Text(&w, "lblntaxed"), QStringLiteral("16,172.00"));
        // 7 % of the 100,000 borrowed is 7,000. Both investments carry the same loan, so the
        // interest is shown twice.
        QCOMPARE(Text(&w, "lblpropint"), QStringLiteral("7,000.00"));
        QCOMPARE(Text(&w, "lblshint"), QStringLiteral("7,000.00"));
        // Property: 5000 - 2000 - 7000 is a cash loss of 4000; 75000 a year is taxed 280 x 52.
        QCOMPARE(Text(&w, "lblpropplh"), QStringLiteral("Cash Loss"));
        QCOMPARE(Text(&w, "lblproppl"), QStringLiteral("4,000.00"));
        // Property taxable income is 80000 + 5000 - 2000 - 7000 - 1000 = 75000. Weekly that is
        // 1442, so x = 1442.99 and y = 0.32 x - 181.7319 = 280.03, giving 280 a week.
        QCOMPARE(Text(&w, "lblptax"), QStringLiteral("14,560.00"));
        // The saving is the tax on income alone less the property tax: 16172 - 14560 = 1612. The
        // after-tax loss is 4000 - 1612 = 2388.
        QCOMPARE(Text(&w, "lblpts"), QStringLiteral("1,612.00"));
        QCOMPARE(Text(&w, "lblplath"), QStringLiteral("Loss after Tax"));
        QCOMPARE(Text(&w, "lblplat"), QStringLiteral("2,388.00"));
        // All four loss captions and figures are red, while the positive saving beside them stays
        // in the default colour.
        for (const char* red : {"lblpropplh", "lblproppl", "lblplath", "lblplat"}) QVERIFY2(Red(&w, red), red);
        QVERIFY(!Red(&w, "lblpts"));
        // Shares: 5 % of 100000, franked at 30 %: credits 5000 x 0.3 / 0.7 = 2142.86; a loss
        // of 2000 before tax; 80142.86 a year is taxed 312 x 52, less the credits.
        QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("5000"));
        QCOMPARE(Text(&w, "lblfcredits"), QStringLiteral("2,142.86"));
        QCOMPARE(Text(&w, "lblsplh"), QStringLiteral("Loss"));
        QCOMPARE(Text(&w, "lblspl"), QStringLiteral("2,000.00"));
        // Taxable is 80000 + 5000 + 2142.86 - 7000 = 80142.86, or 1541 a week, so x = 1541.99 and
        // y = 311.71, giving 312. Then 312 x 52 = 16224, and less the credits this is 14081.14.
        QCOMPARE(Text(&w, "lblstax"), QStringLiteral("14,081.14"));
        // The saving is 16172 - 14081.14 = 2090.86. After tax, -2000 + 2090.86 = 90.86 is a
        // profit, so it is shown in black.
        QCOMPARE(Text(&w, "lblsts"), QStringLiteral("2,090.86"));
        QCOMPARE(Text(&w, "lblslath"), QStringLiteral("Profit after Tax"));
        QCOMPARE(Text(&w, "lblslat"), QStringLiteral("90.86"));
        QVERIFY(Red(&w, "lblsplh") && Red(&w, "lblspl"));
        QVERIFY(!Red(&w, "lblslath") && !Red(&w, "lblslat") && !Red(&w, "lblsts"));

        // A rent that covers the interest turns the captions back, in black.
        Enter(&w, "txtincome", "12000");
        // A rent of 12000 less 2000 of expenses and 7000 of interest leaves a cash profit of 3000.
        QCOMPARE(Text(&w, "lblpropplh"), QStringLiteral("Cash Profit"));
        QCOMPARE(Text(&w, "lblproppl"), QStringLiteral("3,000.00"));
        QVERIFY(!Red(&w, "lblpropplh") && !Red(&w, "lblproppl"));
        // 82000 a year: x = 1576.99, y = 322.90 -> 323; the saving is negative, in red.
        QCOMPARE(Text(&w, "lblptax"), QStringLiteral("16,796.00"));
        // 16172 - 16796 is a negative saving of 624. The label shows it without a sign, and red
        // carries the sign instead.
        QCOMPARE(Text(&w, "lblpts"), QStringLiteral("624.00"));
        QVERIFY(Red(&w, "lblpts"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    void nothingBorrowedChangesNothing() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Enter(&w, "txtnti", "80000");
        // The calculate button gives the same figures as leaving a box.
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "lblntaxed"), QStringLiteral("16,172.00"));
        // With nothing borrowed there is no interest, income or dividend, so both taxes equal the
        // tax on the 80,000 alone.
        for (const char* same : {"lblptax", "lblstax"}) QCOMPARE(Text(&w, same), QStringLiteral("16,172.00"));
        for (const char* nil : {"lblproppl", "lblspl", "lblpts", "lblsts", "lblplat", "lblslat"})
            QCOMPARE(Text(&w, nil), QStringLiteral("0.00"));
        // A cash result of exactly zero takes the profit caption, not the loss one.
        QCOMPARE(Text(&w, "lblpropplh"), QStringLiteral("Cash Profit"));
    }

    // 40000 a year: x = 769.99, 0.179 x - 60.8377 = 76.99 -> 77 a week, 4004 a year.
    void aLossBeyondTheIncomeIsTaxedNothing() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Enter(&w, "txtnti", "40000");
        // The property loses 50000 in cash, taking taxable income to -10000. The tax is floored at
        // 0.00, so the saving is the whole 4004, and the loss after tax is 50000 - 4004 = 45996.
        Enter(&w, "txtexp", "50000");
        QCOMPARE(Text(&w, "lblntaxed"), QStringLiteral("4,004.00"));
        QCOMPARE(Text(&w, "lblptax"), QStringLiteral("0.00"));
        QCOMPARE(Text(&w, "lblpts"), QStringLiteral("4,004.00"));
        QCOMPARE(Text(&w, "lblplat"), QStringLiteral("45,996.00"));
        // Depreciation lowers the taxable income, not the cash.
        Enter(&w, "txtexp", "0");
        // Depreciation of 40000 cancels the 40000 income, so the tax is nil, while the cash result
        // stays at 0.00.
        Enter(&w, "txtdep", "40000");
        QCOMPARE(Text(&w, "lblproppl"), QStringLiteral("0.00"));
        QCOMPARE(Text(&w, "lblptax"), QStringLiteral("0.00"));
    }

    void aTypedDividendStaysUntilItIsNil() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Enter(&w, "txtborrow", "100000");
        // While the user has not typed a dividend, it follows the yield: 5 % of 100000.
        QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("5000"));
        // A typed dividend is kept through later changes to the yield and the amount borrowed.
        Enter(&w, "txtdivinc", "6000");
        Enter(&w, "txtyield", "8");
        Enter(&w, "txtborrow", "50000");
        QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("6000"));
        QCOMPARE(Text(&w, "lblfcredits"), QStringLiteral("2,571.43"));  // 6000 x 0.3 / 0.7
        // Typing 0 hands the dividend back to the calculation, which gives 8 % of 50000.
        Enter(&w, "txtdivinc", "0");
        QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("4000"));  // 8 % of 50000
        // Passing through the box without typing does not make the dividend the user's.
        Control<QLineEdit>(&w, "txtdivinc")->setFocus();
        QTest::keyClick(Control<QLineEdit>(&w, "txtdivinc"), Qt::Key_Return);
        Enter(&w, "txtyield", "10");
        QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("5000"));
    }

    // One row for each percentage box, paired with the exact text its range error shows.
    void percentagesOutOfRangeAreToldAndUsed_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("yield") << "txtyield" << "Yield must be betwenn 0% and 100%! Please Correct";
        QTest::newRow("rate") << "txtrate" << "Interest Rate must be betwenn 0% and 100%! Please Correct";
        QTest::newRow("franked") << "txtpf" << "Percentage Franked must be betwenn 0% and 100%! Please Correct";
        QTest::newRow("franking rate") << "txtpctf" << "Franking Tax Rate must be betwenn 0% and 100%! Please Correct";
    }
    void percentagesOutOfRangeAreToldAndUsed() {
        QFETCH(QString, box);
        QFETCH(QString, message);
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // Borrowing 1000 makes the 120 % visible in the results: 120 % of 1000 is 1200, in the
        // dividend or in the interest.
        Enter(&w, "txtborrow", "1000");
        s.platform.Clear();
        // Leaving the box with 120 must raise exactly one error titled KALTOR, carrying the row's
        // message.
        Enter(&w, box.toLatin1().constData(), "120");
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.platform.messages[0].kind, MessageKind::Error);
        QCOMPARE(ToQt(s.platform.messages[0].title), QStringLiteral("KALTOR"));
        QCOMPARE(ToQt(s.platform.messages[0].text), message);
        // Calculated all the same, with the percentage as typed.
        if (box == QLatin1String("txtyield")) QCOMPARE(Text(&w, "txtdivinc"), QStringLiteral("1200"));
        if (box == QLatin1String("txtrate")) QCOMPARE(Text(&w, "lblpropint"), QStringLiteral("1,200.00"));
        s.platform.Clear();
        Enter(&w, box.toLatin1().constData(), "100");
        QVERIFY(s.platform.messages.size() <= 1);  // 100 % itself is in range (a 100 % franking rate is refused)
        // Any message still raised at 100 must not be the range error of this box.
        for (const auto& m : s.platform.messages) QVERIFY(ToQt(m.text) != message);
    }

    void theYearListCalculates() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Enter(&w, "txtnti", "80000");
        const QString newest = Text(&w, "lblntaxed");
        // Choosing a year stores it in the shared case, context.cases, and recalculates. The 2016
        // tables give a non-zero tax that differs from the newest year's.
        Choose(&w, "lsttaxy", "2016");
        QCOMPARE(s.context.cases.Get<PropertySharesCase>().taxYear, short(2016));
        QVERIFY(Text(&w, "lblntaxed") != newest);
        QVERIFY(Text(&w, "lblntaxed") != QStringLiteral("0.00"));
    }

    void enterChainEscapeAndAccessKeys() {
        TaxTestSession s;
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtnti")->setFocus();
        // Each Return moves the focus one control on, through the nine boxes to the calculate
        // button.
        for (const char* next : {"txtborrow", "txtrate", "txtincome", "txtexp", "txtdep", "txtyield", "txtpctf", "txtpf",
                                 "txtdivinc", "cmdcalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        // Maps each access letter, lower-cased, to its owner's object name. A second owner of the
        // same letter fails the test, naming both owners.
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
        // Thirteen distinct access letters across the buttons and buddied labels.
        QCOMPARE(keys.size(), 13);
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // Escape closes the window from whichever control has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void withoutTaxFiguresItSaysSoOnce() {
        QTemporaryDir empty;
        // An empty temporary folder stands as the data folder, so PPTAX.DAT cannot be found.
        TaxTestSession s(empty.path());
        frmpropsh w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // The missing file is reported exactly once, on opening.
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QVERIFY2(s.platform.messages[0].text.find("PPTAX.DAT is missing") != std::string::npos,
                 s.platform.LastText().c_str());
        Enter(&w, "txtnti", "80000");
        // Later input raises no further message, and with no tax figures the tax shows 0.00.
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(Text(&w, "lblntaxed"), QStringLiteral("0.00"));
    }
};

KALTOR_TEST_MAIN(TestFrmpropsh)
#include "test_frmpropsh.moc"
