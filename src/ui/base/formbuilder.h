#pragma once
// How a calculator window builds and wires its form: each box from its field, typing
// through the calculator's rules, the check of a box as it is left, the Enter chain, the
// Calculate/Cancel row, the printer row and the report buttons. A window describes its
// boxes and buttons; the wiring is written here once.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "report/calculator.h"
#include "shell/fieldtable.h"

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kaltor {

class KaltorDialog;

// A command button that is never the default one; Enter pressed on it while it has the
// focus presses it, as Space does (the Enter chains end on such a button).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
// The layout a calculator window puts its controls in: kept at its natural size and
// centred, so that a maximised window shows the same form in its middle.
QVBoxLayout* CentredFormLayout(QWidget* window);
// A captioned box on a row of a two-column grid, as wide as the characters it takes.
QLineEdit* AddBox(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& caption, int maxLength);
// A captioned box for a calculator's field: its width and key kind from the field, and for
// a number, only what the field can hold (a key that would take it past its range beeps).
QLineEdit* AddFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* name, const QString& caption,
                       const FieldSpec& field);
// "Currently Selected Printer" (lblselprt) and lblprtname beside it.
void AddPrinterRow(QBoxLayout* layout, QWidget* parent);

// The buttons of a window that writes a report.
struct ReportButtonRow {
    QPushButton* mode = nullptr;
    QPushButton* display = nullptr;  // only where the window offers the viewer
    QPushButton* print = nullptr;
    QPushButton* text = nullptr;
    QPushButton* exit = nullptr;
};
// cmdmode, cmddisplay, cmdprint, cmdtext and cmdcancel ("&Exit") in a row, then the printer row.
ReportButtonRow AddReportButtonRow(QBoxLayout* layout, QWidget* parent, bool withDisplay);

// cmdcalc and cmdcancel, to the right of their row.
struct CalculateButtonRow {
    QPushButton* calculate = nullptr;
    QPushButton* cancel = nullptr;
};

// The form of one calculator window. It is a child of the window and lives as long as it.
class FormBuilder : public QObject {
    Q_OBJECT
public:
    // What the form asks of the calculator, by field key.
    struct Rules {
        std::function<const FieldSpec&(const std::string& key)> field;
        // The field's value in the record, as its box shows it.
        std::function<std::string(const std::string& key)> text;
        // Stores a typed text (as the box rounds it) and what else it changes.
        std::function<void(const std::string& key, const std::string& text)> type;
        // The box's own check as it is left.
        std::function<Outcome(const std::string& key)> leave;
    };

    FormBuilder(KaltorDialog* window, Rules rules);

    // A captioned box for the field `key` on a row of a two-column grid; the caption is
    // named `labelName` when one is given.
    QLineEdit* AddBox(QGridLayout* grid, int row, const char* name, const char* labelName, const QString& caption,
                      const std::string& key);
    // A box built by the window becomes the box of the field `key`: its width, key kind and
    // range from the field, and what is typed goes through the rules.
    void Bind(QLineEdit* box, const std::string& key);
    // A tick box for a yes/no field: ticked is "Y" ("1" for a number field).
    void Bind(QCheckBox* box, const std::string& key);
    // Called after each change typed into a bound box has gone through the rules (to
    // recalculate, or to show what else changed); never while the form shows the record.
    void OnTyped(std::function<void(const std::string& key)> typed) { typed_ = std::move(typed); }

    // These fields' boxes are checked as they are left, whatever takes the focus: a box, a
    // button clicked, Enter along the chain. A refused box is told once, takes the focus
    // back, and the button the focus was going to is not pressed. A warning is only told:
    // the box keeps its value and the focus goes on.
    void CheckOnLeave(std::initializer_list<const char*> keys);
    // The same for a box with a check of its own in place of the field's.
    void CheckOnLeave(QLineEdit* box, std::function<Outcome()> check);
    // How a refused box is told; the default is the validation warning.
    void TellLeaveWith(std::function<void(const Problem&)> tell) { tell_ = std::move(tell); }
    // Going to this control runs no check: the window closes, or the button checks again
    // and says so itself. Cancel and Exit of the rows built here are such controls.
    void LeaveUnchecked(QWidget* control);

    // Enter moves along the chain; the last element (usually a button) gets the focus last.
    void EnterChain(std::initializer_list<QWidget*> chain);

    // Calculate and Cancel ("&Cancel", closing the window) at the right of a row.
    CalculateButtonRow AddCalculateRow(QBoxLayout* layout, const QString& calculateCaption,
                                       std::function<void()> calculate,
                                       const QString& cancelCaption = QStringLiteral("&Cancel"));
    // The printer row; the window's RefreshPrinterLabel fills it.
    void AddPrinterRow(QBoxLayout* layout);
    // The report buttons and the printer row; Exit closes the window.
    ReportButtonRow AddReportButtons(QBoxLayout* layout, bool withDisplay);

    // Every bound box shows its field's value in the record; nothing is typed back.
    void ShowRecord();
    // These fields' boxes show the record's value where it differs; nothing is typed back.
    void ShowFields(std::initializer_list<const char*> keys);
    // The box of a field's key; null when none is bound.
    QLineEdit* Box(const std::string& key) const;

    // While one lives, the window fills its controls: nothing typed reaches the rules.
    class Quiet {
    public:
        explicit Quiet(FormBuilder& form) : form_(form), was_(form.showing_) { form_.showing_ = true; }
        ~Quiet() { form_.showing_ = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        FormBuilder& form_;
        bool was_;
    };
    bool Showing() const { return showing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typed(const std::string& key, const std::string& text);
    void Left(QLineEdit* box, const std::function<Outcome()>& check);

    KaltorDialog* window_;
    Rules rules_;
    std::function<void(const std::string&)> typed_;
    std::function<void(const Problem&)> tell_;
    std::vector<std::pair<QPointer<QLineEdit>, std::string>> boxes_;
    std::vector<std::pair<QPointer<QCheckBox>, std::string>> ticks_;
    QHash<QLineEdit*, std::function<Outcome()>> leaveChecks_;
    QSet<QWidget*> unchecked_;
    QPointer<QWidget> held_;  // the control a refused leave kept the focus from
    bool showing_ = false;
    bool telling_ = false;
};

// The form of a window over the calculator `rules` and its record.
template <class Calc>
FormBuilder* MakeForm(KaltorDialog* window, const Calc& rules, typename Calc::Case& record);

}  // namespace kaltor

#include "base/kaltordialog.h"

namespace kaltor {

template <class Calc>
FormBuilder* MakeForm(KaltorDialog* window, const Calc& rules, typename Calc::Case& record) {
    FormBuilder::Rules form;
    form.field = [&rules](const std::string& key) -> const FieldSpec& { return rules.FieldOf(key); };
    form.text = [&rules, &record](const std::string& key) { return rules.FieldOf(key).get(record); };
    form.type = [&rules, &record, window](const std::string& key, const std::string& text) {
        rules.Type(record, key, text, window->Session());
    };
    form.leave = [&rules, &record, window](const std::string& key) {
        return rules.Leave(record, key, window->Session());
    };
    return new FormBuilder(window, std::move(form));
}

}  // namespace kaltor
