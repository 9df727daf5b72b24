/*
 * Builds the controls of a calculator form and wires them to the calculator's rules. Free
 * functions make buttons, boxes and button rows. FormBuilder binds boxes and tick boxes to field
 * keys, so each change goes through Rules::type and then the typed_ callback, unless a Quiet guard
 * has set showing_. Leave checks are kept per box and run from eventFilter on FocusOut. A refused
 * leave tells the problem, swallows presses on the control that took the focus, and hands the
 * focus back on the next event-loop turn; telling_ keeps the message box's own focus change from
 * running the check again.
 */
#include "formbuilder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "kaltordialog.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// A button that is no default button still answers Enter while it has the focus.
class EnterButton : public QPushButton {
public:
    EnterButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        // Neither auto-default nor default, so Enter typed in a box never presses it through
        // QDialog's default-button handling; only keyPressEvent below answers Enter, and only
        // while this button has the focus.
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The keypad flag is masked out so keypad Enter counts, while Enter with Shift, Ctrl or
        // Alt, and held-down repeats, go to the base handler.
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Refuses an edit that would take a number box past what its field holds.
class FieldRangeValidator : public QValidator {
public:
    FieldRangeValidator(const FieldSpec& field, Platform& platform, QObject* parent)
        : QValidator(parent), field_(field), platform_(platform) {}

    // input is the whole text the edit would leave; Invalid makes QLineEdit drop the change, so
    // the box keeps its earlier text and the beep is the only sign.
    State validate(QString& input, int&) const override {
        if (WithinFieldRange(field_, FromQt(input))) return Acceptable;
        platform_.Beep();
        return Invalid;
    }

private:
    // Held by value, so the validator keeps its own copy of the spec.
    FieldSpec field_;
    Platform& platform_;
};

// What presses a button: the mouse on it, or Space or Enter while it has the focus.
bool Presses(const QEvent* event) {
    // Presses and releases are both reported, so a control filtered with this sees neither half of
    // a click or key press.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    default: return false;
    }
}

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new EnterButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QVBoxLayout* CentredFormLayout(QWidget* window) {
    // A 3x3 grid with the form in the middle cell; only rows 0 and 2 and columns 0 and 2 stretch,
    // so spare room splits evenly round the form, which stays at its natural size.
    auto* outer = new QGridLayout(window);
    auto* form = new QWidget(window);
    form->setObjectName(QStringLiteral("calcform"));
    outer->addWidget(form, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(form);
    // No margins of its own, so the form's edge is set by the outer grid.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLineEdit* AddBox(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& caption,
                  int maxLength) {
    auto* label = new QLabel(caption, parent);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    // Room for every character it takes (and a few more for the shortest boxes), the frame and the cursor.
    const int digit = box->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Worked example: maxLength 3 gives max(3,5)+1 = 6 digit widths plus 12 pixels; maxLength 10
    // gives 11 digit widths plus 12. With a 7-pixel digit, the first box is 54 pixels wide.
    box->setFixedWidth(digit * (std::max(maxLength, 5) + 1) + 12);
    // A mnemonic in the caption then moves the focus to the box.
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    // Any room to spare goes after the boxes, keeping each next to its caption.
    grid->setColumnStretch(2, 1);
    return box;
}

QLineEdit* AddFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* name, const QString& caption,
                       const FieldSpec& field) {
    QLineEdit* box = AddBox(grid, row, window, name, caption, field.width);
    window->BindField(box, field);
    // The validator's parent is the box, so it goes when the box goes; AddBox's width comes first,
    // and BindField then sets the key kind and, for a width above zero, the length again.
    if (field.IsNumber()) box->setValidator(new FieldRangeValidator(field, window->GetPlatform(), box));
    return box;
}

void AddPrinterRow(QBoxLayout* layout, QWidget* parent) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Currently Selected Printer"), parent);
    caption->setObjectName(QStringLiteral("lblselprt"));
    auto* name = new QLabel(parent);
    name->setObjectName(QStringLiteral("lblprtname"));
    row->addWidget(caption);
    // Stretch 1 gives the printer name all the width the caption leaves.
    row->addWidget(name, 1);
    layout->addLayout(row);
}

ReportButtonRow AddReportButtonRow(QBoxLayout* layout, QWidget* parent, bool withDisplay) {
    ReportButtonRow row;
    row.mode = MakeButton(parent, "cmdmode", QStringLiteral("&Mode"));
    // Without the viewer, display stays null and the loop below skips it.
    if (withDisplay) row.display = MakeButton(parent, "cmddisplay", QStringLiteral("&Display"));
    row.print = MakeButton(parent, "cmdprint", QStringLiteral("&Print"));
    row.text = MakeButton(parent, "cmdtext", QStringLiteral("&File"));
    row.exit = MakeButton(parent, "cmdcancel", QStringLiteral("&Exit"));
    auto* buttons = new QHBoxLayout;
    // The buttons are laid out in this order: Mode, Display, Print, File, Exit.
    for (QPushButton* b : {row.mode, row.display, row.print, row.text, row.exit}) {
        if (b) buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    AddPrinterRow(layout, parent);
    return row;
}

FormBuilder::FormBuilder(KaltorDialog* window, Rules rules)
    : QObject(window), window_(window), rules_(std::move(rules)) {
    // The default way of telling a refused or warned leave, until TellLeaveWith replaces it.
    tell_ = [this](const Problem& problem) {
        ValidationWarning(window_->GetPlatform(), window_->Session(), problem.message);
    };
}

QLineEdit* FormBuilder::AddBox(QGridLayout* grid, int row, const char* name, const char* labelName,
                               const QString& caption, const std::string& key) {
    QLineEdit* box = kaltor::AddBox(grid, row, window_, name, caption, rules_.field(key).width);
    if (labelName) {
        // The caption kaltor::AddBox just put in column 0 of the same row.
        if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
            label->setObjectName(QString::fromLatin1(labelName));
    }
    Bind(box, key);
    return box;
}

void FormBuilder::Bind(QLineEdit* box, const std::string& key) {
    const FieldSpec& field = rules_.field(key);
    window_->BindField(box, field);
    // A box the window already gave a validator keeps it.
    if (field.IsNumber() && !box->validator())
        box->setValidator(new FieldRangeValidator(field, window_->GetPlatform(), box));
    // A QPointer, so a box destroyed before the form shows as null and ShowRecord skips it.
    boxes_.emplace_back(box, key);
    connect(box, &QLineEdit::textChanged, this, [this, key](const QString& text) { Typed(key, FromQt(text)); });
}

void FormBuilder::Bind(QCheckBox* box, const std::string& key) {
    const FieldSpec& field = rules_.field(key);
    window_->BindField(box, field);
    ticks_.emplace_back(box, key);
    const bool number = field.IsNumber();
    connect(box, &QCheckBox::toggled, this,
            [this, key, number](bool on) { Typed(key, number ? (on ? "1" : "0") : (on ? "Y" : "N")); });
}

void FormBuilder::Typed(const std::string& key, const std::string& text) {
    // While a Quiet guard lives, text set by ShowRecord or ShowFields must not be typed back into
    // the record.
    if (showing_) return;
    rules_.type(key, text);
    if (typed_) typed_(key);
}

void FormBuilder::CheckOnLeave(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        QLineEdit* box = Box(key);
        // CheckOnLeave must come after the Bind or AddBox of each key it names.
        if (!box) throw std::logic_error(std::string("no box bound to ") + key);
        CheckOnLeave(box, [this, key = std::string(key)] { return rules_.leave(key); });
    }
}

void FormBuilder::CheckOnLeave(QLineEdit* box, std::function<Outcome()> check) {
    // The destroyed connection is made only on the first check for a box; a later call only
    // replaces the check, and installing the filter again does not double it.
    if (!leaveChecks_.contains(box)) connect(box, &QObject::destroyed, this, [this, box] { leaveChecks_.remove(box); });
    leaveChecks_.insert(box, std::move(check));
    box->installEventFilter(this);
}

void FormBuilder::LeaveUnchecked(QWidget* control) {
    if (!control) return;
    unchecked_.insert(control);
    connect(control, &QObject::destroyed, this, [this, control] { unchecked_.remove(control); });
}

void FormBuilder::EnterChain(std::initializer_list<QWidget*> chain) { window_->SetEnterChain(chain); }

CalculateButtonRow FormBuilder::AddCalculateRow(QBoxLayout* layout, const QString& calculateCaption,
                                                std::function<void()> calculate, const QString& cancelCaption) {
    CalculateButtonRow row;
    row.calculate = MakeButton(window_, "cmdcalc", calculateCaption);
    row.cancel = MakeButton(window_, "cmdcancel", cancelCaption);
    auto* buttons = new QHBoxLayout;
    // The stretch ahead of the buttons pushes them to the right end of the row.
    buttons->addStretch(1);
    buttons->addWidget(row.calculate);
    buttons->addWidget(row.cancel);
    layout->addLayout(buttons);
    connect(row.calculate, &QPushButton::clicked, this, [calculate = std::move(calculate)] { calculate(); });
    connect(row.cancel, &QPushButton::clicked, window_, &QDialog::reject);
    // Leaving a box by Cancel closes the window without checking the box.
    LeaveUnchecked(row.cancel);
    return row;
}

void FormBuilder::AddPrinterRow(QBoxLayout* layout) { kaltor::AddPrinterRow(layout, window_); }

ReportButtonRow FormBuilder::AddReportButtons(QBoxLayout* layout, bool withDisplay) {
    const ReportButtonRow row = AddReportButtonRow(layout, window_, withDisplay);
    connect(row.exit, &QPushButton::clicked, window_, &QDialog::reject);
    LeaveUnchecked(row.exit);
    return row;
}

void FormBuilder::ShowRecord() {
    // Quiet puts back the earlier showing_ value on leaving, so guards can nest.
    const Quiet quiet(*this);
    for (const auto& [box, key] : boxes_)
        if (box) box->setText(ToQt(rules_.text(key)));
    for (const auto& [box, key] : ticks_) {
        const std::string text = rules_.text(key);
        // Any other text, empty included, leaves the tick box clear.
        if (box) box->setChecked(text == "Y" || text == "1");
    }
}

void FormBuilder::ShowFields(std::initializer_list<const char*> keys) {
    const Quiet quiet(*this);
    for (const char* key : keys) {
        QLineEdit* box = Box(key);
        if (!box) continue;
        const QString text = ToQt(rules_.text(key));
        // Only differing boxes are set, so a box already showing the value keeps its cursor and
        // selection.
        if (box->text() != text) box->setText(text);
    }
}

QLineEdit* FormBuilder::Box(const std::string& key) const {
    // A linear search; if a key was bound twice, the first box bound wins.
    for (const auto& [box, boxKey] : boxes_)
        if (boxKey == key) return box.data();
    return nullptr;
}

void FormBuilder::Left(QLineEdit* box, const std::function<Outcome()>& check) {
    const Outcome left = check();
    // An empty Outcome means the box passes.
    if (!left) return;
    if (!left->Stops()) {
        // A warning is told, and the box is left as it was going to be.
        telling_ = true;
        tell_(*left);
        telling_ = false;
        return;
    }
    // The control the focus went to is not pressed by the click or key that took it
    // there: the refused box keeps the focus, as if it had never been left.
    QWidget* next = QApplication::focusWidget();
    if (next && next != box) {
        // eventFilter swallows this control's presses until the deferred call below clears held_,
        // so a clicked button is not pressed.
        held_ = next;
        next->installEventFilter(this);
    }
    telling_ = true;
    tell_(*left);
    telling_ = false;
    // Focus goes back to the box of the field the problem names, else to the box that was left.
    QWidget* back = left->field.empty() ? nullptr : window_->FieldBox(left->field);
    if (!back) back = box;
    // Deferred one event-loop turn so the focus change under way finishes first; QPointer skips a
    // box destroyed meanwhile, and a hidden window gets no focus.
    QTimer::singleShot(0, this, [this, back = QPointer<QWidget>(back)] {
        held_ = nullptr;
        if (back && window_->isVisible()) back->setFocus(Qt::OtherFocusReason);
    });
}

bool FormBuilder::eventFilter(QObject* watched, QEvent* event) {
    // Presses on the held control are swallowed; other events pass.
    if (held_ && watched == held_.data() && Presses(event)) return true;
    // Only a FocusOut runs a check, and not while a problem is told, the record is shown, or the
    // window is hidden.
    if (event->type() != QEvent::FocusOut || telling_ || showing_ || !window_->isVisible()) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto check = box ? leaveChecks_.constFind(box) : leaveChecks_.constEnd();
    if (check == leaveChecks_.constEnd()) return false;
    // The window losing the focus to another, or to a popup, is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (QWidget* next = QApplication::focusWidget(); next && unchecked_.contains(next)) return false;
    // A copy: the check may be replaced while it runs.
    const std::function<Outcome()> leave = check.value();
    Left(box, leave);
    // Always false: the focus still leaves the box, and Left takes it back later if needed.
    return false;
}

}  // namespace kaltor
