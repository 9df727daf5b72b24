// The Division 7A window beyond the one year: the plan to the end of the term with a
// repayment typed into it, and the shortfall of the year just ended with the distributable
// surplus, all through object names.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "div7a/d7mfile.h"
#include "div7a/frmdiv7.h"
#include "div7atestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

struct Window {
    Div7aTestSession s;
    std::unique_ptr<frmdiv7> w;
    Div7aCase* entity = nullptr;

    Window() {
        w = std::make_unique<frmdiv7>(s.context);
        entity = &s.context.cases.Get<Div7aCase>();
    }
    void Type(const char* box, const char* text) {
        Control<QLineEdit>(w.get(), box)->setFocus();
        Settle();
        kaltor::Type(w.get(), box, QString::fromLatin1(text));
        Settle();
    }
    void Years(int start, int current) { ChooseDiv7aYears(w.get(), start, current); }
    QString Plan(int row, int column) const { return Shown(w->PlanGrid(), row, column); }
    QString Label(const char* name) const { return LabelText(w.get(), name); }
};

constexpr int kRepaymentColumn = 5;
constexpr int kClosingColumn = 6;

}  // namespace

class FrmDiv7PlanTest : public QObject {
    Q_OBJECT

private slots:
    // $100,000 with 7 years left in 2026-27 (the ATO's $19,715.97), 8.77 % carried forward
    // and marked estimated from 2027-28.
    void calculateShowsThePlanAndATypedRepaymentReplansTheRest() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Years(2026, 2027);
        t.Type("txtobal", "100000");
        Enter();
        Click(t.w.get(), "cmdcalc");
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        DataGrid* plan = t.w->PlanGrid();
        QCOMPARE(plan->RowCount(), 7);
        QCOMPARE(t.Plan(0, 0), QStringLiteral("2026/27"));
        QCOMPARE(t.Plan(0, 1), QStringLiteral("8.77%"));
        QCOMPARE(t.Plan(1, 1), QStringLiteral("8.77% Estimated"));
        QCOMPARE(t.Plan(0, kRepaymentColumn), QStringLiteral("19,715.97"));
        QCOMPARE(t.Plan(6, kRepaymentColumn), QStringLiteral("19,715.98"));
        QCOMPARE(t.Plan(6, kClosingColumn), QStringLiteral("0.00"));
        QVERIFY(Control<QLabel>(t.w.get(), "lblplannote")->isVisible());

        // $30,000 typed for 2027-28: the five later years need $17,087.78.
        plan->SetCurrentCell(1, kRepaymentColumn);
        plan->FocusCell();
        Settle();
        Cell("30000");
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        QCOMPARE(t.entity->plannedRepayments.at(2028), 30000.0);
        QCOMPARE(t.Plan(1, kRepaymentColumn), QStringLiteral("30,000.00 *"));
        QCOMPARE(t.Plan(1, kClosingColumn), QStringLiteral("66,864.07"));
        QCOMPARE(t.Plan(2, kRepaymentColumn), QStringLiteral("17,087.78"));
        QCOMPARE(t.Plan(6, kClosingColumn), QStringLiteral("0.00"));
        QCOMPARE(plan->CurrentRow(), 2);

        // More than the loan with its interest is refused and the plan stays.
        plan->SetCurrentCell(2, kRepaymentColumn);
        plan->FocusCell();
        Settle();
        Cell("999999");
        QVERIFY(t.s.platform.LastText().find("more than the loan's balance") != std::string::npos);
        QCOMPARE(t.entity->plannedRepayments.count(2029), 0u);
        QCOMPARE(t.Plan(2, kRepaymentColumn), QStringLiteral("17,087.78"));

        // A typed repayment is kept after the rows of the stored file.
        QCOMPARE(t.entity->plannedRepayments.size(), 1u);
        const std::string stored = D7mText(*t.entity, t.s.session.dates);
        QVERIFY(stored.ends_with("\"PLANNED REPAYMENT\",2028,30000\r\n"));

        // The report carries the plan when asked for.
        auto* box = Control<QCheckBox>(t.w.get(), "c3dplan");
        QVERIFY(!t.entity->plan);
        box->click();
        QVERIFY(t.entity->plan);
    }

    // 2024-25's minimum on $100,000 with 7 years left at 8.77 % is $19,715.97; $15,000 was
    // repaid, so $4,715.97 is short, and a distributable surplus of $3,000 caps the dividend.
    void theShortfallOfTheYearJustEndedAndTheSurplusThatCapsIt() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Years(2024, 2026);
        t.Type("txtobal", "100000");
        Enter();
        Settle();
        t.w->Grid()->SetCurrentCell(1, 0);
        t.w->Grid()->FocusCell();
        Settle();
        Cell("30/06/2025");
        Cell("-15000");
        Click(t.w.get(), "cmdcalc");
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        QCOMPARE(t.Label("lblprevminv"), QStringLiteral("19,715.97"));
        QCOMPARE(t.Label("lblprevrepv"), QStringLiteral("15,000.00"));
        QCOMPARE(t.Label("lblshortfallv"), QStringLiteral("4,715.97"));
        QCOMPARE(t.Label("lbldeemedv"), QStringLiteral("4,715.97"));
        auto* note = Control<QLabel>(t.w.get(), "lblshortfallnote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("deemed dividend")));

        t.Type("txtsurplus", "3000");
        QCOMPARE(t.Label("lbldeemedv"), QStringLiteral("3,000.00"));
        QCOMPARE(t.entity->distributableSurplus, std::optional<double>(3000));
        t.Type("txtsurplus", "");
        QTest::keyClick(Control<QLineEdit>(t.w.get(), "txtsurplus"), Qt::Key_Backspace);
        Settle();
        QVERIFY(!t.entity->distributableSurplus);
        QCOMPARE(t.Label("lbldeemedv"), QStringLiteral("4,715.97"));

        // The year after the loan's year owes nothing: no shortfall, no note.
        t.Years(2025, 2026);
        Click(t.w.get(), "cmdcalc");
        QCOMPARE(t.Label("lblprevminv"), QStringLiteral("none due"));
        QCOMPARE(t.Label("lblshortfallv"), QStringLiteral("0.00"));
        QVERIFY(!note->isVisible());
    }
};

KALTOR_TEST_MAIN(FrmDiv7PlanTest)
#include "test_frmdiv7plan.moc"
