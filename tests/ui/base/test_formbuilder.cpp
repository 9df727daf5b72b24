// The form helper on a small calculator of its own: boxes from the field table, typing
// through the rules, the leave check whatever takes the focus, and the Enter chain.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "base/appcontext.h"
#include "base/formbuilder.h"
#include "base/kaltordialog.h"
#include "recordingplatform.h"
#include "report/calculator.h"
#include "shell/session.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The record the probe form edits; doubled is never typed, only set by the rules.
struct ProbeCase {
    double amount = 0;
    double rate = 0;
    bool gross = false;
    double doubled = 0;  // follows the amount as it is typed
};

// Rules with three fields, a typing hook that keeps doubled in step with amount, a leave check
// that refuses a rate over 50, and a calculation that counts itself.
class ProbeRules : public Calculator<ProbeCase> {
public:
    std::string Section() const override { return "ProbeCase"; }
    std::string Summary() const override { return "a probe of the form helper"; }
    const FieldTable<Case>& Fields() const override {
        // Built once and returned by reference, so the table outlives every call; the widths 6 and
        // 5 become the boxes' maximum lengths, and amount's step of 0.01 is the rounding the
        // typing test expects, 12.345 stored as 12.35.
        static const FieldTable<Case> fields = {
            MemberField({.key = "amount",
                         .type = FieldType::Amount,
                         .width = 6,
                         .step = 0.01,
                         .keyKind = KeyKind::Decimal,
                         .defaultText = "1000"},
                        &Case::amount),
            MemberField(
                {.key = "rate", .type = FieldType::Rate, .width = 5, .keyKind = KeyKind::Decimal, .defaultText = "7.5"},
                &Case::rate),
            MemberField({.key = "gross", .type = FieldType::YesNo, .defaultText = "Y"}, &Case::gross),
        };
        return fields;
    }
    void Typed(Case& record, const std::string& key, const SessionState&) const override {
        // Only the amount feeds doubled: 250.5 typed stores 501, while a change to rate or gross
        // leaves it as it was.
        if (key == "amount") record.doubled = record.amount * 2;
    }
    Outcome Leave(const Case& record, const std::string& key, const SessionState&) const override {
        // The limit is strict: 60 and 99 are refused, 6 passes, and 50 itself would pass.
        if (key == "rate" && record.rate > 50) return Problem::Refusal("The rate is too high", "rate");
        return std::nullopt;
    }
    Outcome Calculate(Case& record, const SessionState& session) const override {
        // The rate is checked again here, so a click that somehow skipped the leave check still
        // never counts a calculation with a refused rate.
        if (Outcome left = Leave(record, "rate", session)) return left;
        ++calculations;
        return std::nullopt;
    }
    // Mutable because Calculate is const; the tests read it to see whether a click calculated.
    mutable int calculations = 0;
};

class Probe : public KaltorDialog {
public:
    Probe(AppContext& context, const ProbeRules& rules) : KaltorDialog(context), rules_(rules) {
        setObjectName(QStringLiteral("frmprobe"));
        // The form is bound to record before any box exists; the boxes and the checkbox are then
        // added to it one by one.
        form = MakeForm(this, rules_, record);
        QVBoxLayout* root = CentredFormLayout(this);
        auto* grid = new QGridLayout;
        root->addLayout(grid);
        amount = form->AddBox(grid, 0, "txtamount", "lblamount", QStringLiteral("&Amount"), "amount");
        rate = form->AddBox(grid, 1, "txtrate", nullptr, QStringLiteral("&Rate"), "rate");
        gross = new QCheckBox(QStringLiteral("&Gross"), this);
        gross->setObjectName(QStringLiteral("c3dgross"));
        form->Bind(gross, "gross");
        grid->addWidget(gross, 2, 1);
        // Only rate gets the rules' leave check; amount is left free unless a test adds its own.
        form->CheckOnLeave({"rate"});
        // Collects the key of each field the user changes, which lets the tests see that filling
        // the boxes from the record reports nothing.
        form->OnTyped([this](const std::string& key) { typedKeys.push_back(key); });
        const CalculateButtonRow row = form->AddCalculateRow(root, QStringLiteral("Ca&lculate"), [this] {
            // shown rises whenever ShowProblem returns true; with a passing rate it rises while no
            // message is recorded, so an empty outcome counts.
            if (ShowProblem(rules_.Calculate(record, Session()))) ++shown;
        });
        calc = row.calculate;
        cancel = row.cancel;
        form->AddPrinterRow(root);
        // Enter moves from amount to rate to the calculate button; the checkbox is not in the
        // chain.
        form->EnterChain({amount, rate, calc});
        // The record gets its defaults only after every box is in place, and ShowRecord then
        // writes 1000, 7.5 and Y into them.
        record = rules_.NewCase(Session());
        form->ShowRecord();
    }

    // A reference: the rules must outlive the window, which Harness keeps by declaring rules
    // before window.
    const ProbeRules& rules_;
    ProbeCase record;
    FormBuilder* form = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* rate = nullptr;
    QCheckBox* gross = nullptr;
    QPushButton* calc = nullptr;
    QPushButton* cancel = nullptr;
    std::vector<std::string> typedKeys;
    int shown = 0;
};

// Members are built in order, so the window comes last and is destroyed first, while session,
// platform and rules are still alive.
struct Harness {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};
    ProbeRules rules;
    Probe window{context, rules};
    Harness() {
        window.show();
        // The focus, key and click tests need the window active before they begin.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Select-all and Backspace clear the box with real keys, so the old text leaves through the same
// path the new text then takes; Backspace is a control key and passes whatever the key kind.
void Retype(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

}  // namespace

class TestFormBuilder : public QObject {
    Q_OBJECT
private slots:
    void boxesTakeTheFieldsAndTheRecord();
    void typingGoesThroughTheRules_data();
    void typingGoesThroughTheRules();
    void leaveCheckHoldsTheButtonClicked();
    void leaveCheckOnTabAndEnter_data();
    void leaveCheckOnTabAndEnter();
    void cancelNeedsNoCheck();
    void ownCheckWarnsAndLetsGo();
    void enterChainInOrder();
    void rowsAreNamed();
};

void TestFormBuilder::boxesTakeTheFieldsAndTheRecord() {
    Harness h;
    QCOMPARE(h.window.amount->maxLength(), 6);
    QCOMPARE(h.window.rate->maxLength(), 5);
    QCOMPARE(h.window.amount->text(), QStringLiteral("1000"));
    QCOMPARE(h.window.rate->text(), QStringLiteral("7.5"));
    QVERIFY(h.window.gross->isChecked());
    QCOMPARE(h.window.FieldBox("rate"), static_cast<QWidget*>(h.window.rate));
    QCOMPARE(h.window.form->Box("amount"), h.window.amount);
    QVERIFY(h.window.findChild<QLabel*>(QStringLiteral("lblamount")));
    // Filling the boxes from the record typed nothing back.
    QVERIFY(h.window.typedKeys.empty());
}

void TestFormBuilder::typingGoesThroughTheRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("beeps");
    // Each row types into amount and gives the text shown, the value stored and the beeps: 12x3
    // loses the letter with one beep, and 12.345 is shown as typed but stored rounded.
    QTest::newRow("a figure is stored and followed") << "250.5"
                                                     << "250.5" << 250.5 << 0;
    QTest::newRow("a letter is refused by the key kind") << "12x3"
                                                         << "123" << 123.0 << 1;
    QTest::newRow("rounded to the cent as it is stored") << "12.345"
                                                         << "12.345" << 12.35 << 0;
}

void TestFormBuilder::typingGoesThroughTheRules() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, amount);
    QFETCH(int, beeps);
    Harness h;
    Retype(h.window.amount, typed);
    QCOMPARE(h.window.amount->text(), shown);
    QCOMPARE(h.window.record.amount, amount);
    // Doubled follows the stored value, not the text: the rounded row expects 24.7.
    QCOMPARE(h.window.record.doubled, amount * 2);
    QCOMPARE(h.platform.beeps, beeps);
    QVERIFY(!h.window.typedKeys.empty());
    QCOMPARE(h.window.typedKeys.back(), std::string("amount"));
    // Gross starts checked from the default Y, so one click clears it and reports its key.
    QTest::mouseClick(h.window.gross, Qt::LeftButton);
    QVERIFY(!h.window.record.gross);
    QCOMPARE(h.window.typedKeys.back(), std::string("gross"));
}

void TestFormBuilder::leaveCheckHoldsTheButtonClicked() {
    Harness h;
    Retype(h.window.rate, QStringLiteral("60"));
    QCOMPARE(h.window.record.rate, 60.0);
    // Clicking the button takes the focus from the rate box, which is the leave that runs the
    // check.
    QTest::mouseClick(h.window.calc, Qt::LeftButton);
    // Told once, by the leave check; the click did not calculate.
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
    QCOMPARE(h.platform.LastText(), std::string("The rate is too high"));
    QCOMPARE(h.rules.calculations, 0);
    QCOMPARE(h.window.shown, 0);
    // The focus goes back to the refused box through the event loop, so it is retried.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.rate));
    // Put right, the next click calculates without a word.
    Retype(h.window.rate, QStringLiteral("6"));
    QTest::mouseClick(h.window.calc, Qt::LeftButton);
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
    QCOMPARE(h.rules.calculations, 1);
    QCOMPARE(h.window.shown, 1);
    // A box that passes its check is left without a word, and the button is pressed.
    h.window.rate->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(h.window.calc, Qt::LeftButton);
    QCOMPARE(h.rules.calculations, 2);
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
}

void TestFormBuilder::leaveCheckOnTabAndEnter_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter along the chain") << int(Qt::Key_Return);
}

void TestFormBuilder::leaveCheckOnTabAndEnter() {
    QFETCH(int, key);
    Harness h;
    Retype(h.window.rate, QStringLiteral("99"));
    // Tab leaves rate by itself; Return leaves it along the enter chain towards the button. Either
    // way the check runs once.
    QTest::keyClick(h.window.rate, Qt::Key(key));
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
    QCOMPARE(h.platform.LastText(), std::string("The rate is too high"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.rate));
    // Taking the focus back is no new leave: nothing more is said.
    QTest::qWait(20);
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
    QCOMPARE(h.rules.calculations, 0);
}

void TestFormBuilder::cancelNeedsNoCheck() {
    Harness h;
    Retype(h.window.rate, QStringLiteral("99"));
    // The cancel button closes the window with a refused rate in the box and no message, the leave
    // check being skipped for it.
    QTest::mouseClick(h.window.cancel, Qt::LeftButton);
    QVERIFY(h.platform.messages.empty());
    QVERIFY(!h.window.isVisible());
    QCOMPARE(h.window.result(), int(QDialog::Rejected));
}

void TestFormBuilder::ownCheckWarnsAndLetsGo() {
    Harness h;
    std::vector<std::string> told;
    // An extra check on amount; a Warn is told but, unlike the rate's Refusal, lets the focus go
    // and the click through.
    h.window.form->CheckOnLeave(h.window.amount, [&h]() -> Outcome {
        if (h.window.record.amount < 0) return Problem::Warn("The amount is below nil", "amount");
        return std::nullopt;
    });
    // From here every leave message goes to the lambda instead of the platform, which is why the
    // platform records none.
    h.window.form->TellLeaveWith([&told](const Problem& problem) { told.push_back(problem.message); });
    Retype(h.window.amount, QStringLiteral("-5"));
    QTest::mouseClick(h.window.calc, Qt::LeftButton);
    // Told the window's way, once; the amount is kept, the click calculates and the focus stays on the button.
    QCOMPARE(told, std::vector<std::string>{"The amount is below nil"});
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.window.record.amount, -5.0);
    QCOMPARE(h.rules.calculations, 1);
    // The wait lets any move of the focus back to amount happen before the focus is read.
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.calc));
    // A refusal is still told the window's way, and holds the button.
    Retype(h.window.rate, QStringLiteral("60"));
    QTest::mouseClick(h.window.calc, Qt::LeftButton);
    QCOMPARE(told.back(), std::string("The rate is too high"));
    // Still one: the refusal held the click, and the rules' message reached the lambda too.
    QCOMPARE(h.rules.calculations, 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.rate));
}

void TestFormBuilder::enterChainInOrder() {
    Harness h;
    h.window.amount->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.amount));
    // amount is in the chain, so Return moves on rather than pressing a default button.
    QTest::keyClick(h.window.amount, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.rate));
    QTest::keyClick(h.window.rate, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.window.calc));
    // Enter on the button at the end of the chain presses it.
    QTest::keyClick(h.window.calc, Qt::Key_Return);
    // One calculation and no message: the rate left on the way is the default 7.5, which passes.
    QCOMPARE(h.rules.calculations, 1);
    QVERIFY(h.platform.messages.empty());
}

void TestFormBuilder::rowsAreNamed() {
    Harness h;
    QCOMPARE(h.window.calc->objectName(), QStringLiteral("cmdcalc"));
    QCOMPARE(h.window.calc->text(), QStringLiteral("Ca&lculate"));
    QCOMPARE(h.window.cancel->objectName(), QStringLiteral("cmdcancel"));
    QCOMPARE(h.window.cancel->text(), QStringLiteral("&Cancel"));
    QVERIFY(!h.window.calc->autoDefault());
    // The printer row adds a caption with fixed text and a name label, found here by their object
    // names.
    auto* caption = h.window.findChild<QLabel*>(QStringLiteral("lblselprt"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Currently Selected Printer"));
    QVERIFY(h.window.findChild<QLabel*>(QStringLiteral("lblprtname")));
}

KALTOR_TEST_MAIN(TestFormBuilder)

#include "test_formbuilder.moc"
