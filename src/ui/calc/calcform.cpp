#include "calcform.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QKeyEvent>
#include <algorithm>
#include <QValidator>

#include "base/kaltordialog.h"

namespace kaltor {

namespace {

// A button that is no default button still answers Enter while it has the focus.
class EnterButton : public QPushButton {
public:
    EnterButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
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

    State validate(QString& input, int&) const override {
        if (WithinFieldRange(field_, FromQt(input))) return Acceptable;
        platform_.Beep();
        return Invalid;
    }

private:
    FieldSpec field_;
    Platform& platform_;
};

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new EnterButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QVBoxLayout* CentredFormLayout(QWidget* window) {
    auto* outer = new QGridLayout(window);
    auto* form = new QWidget(window);
    form->setObjectName(QStringLiteral("calcform"));
    outer->addWidget(form, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(form);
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
    box->setFixedWidth(digit * (std::max(maxLength, 5) + 1) + 12);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    // Any room to spare goes after the boxes, keeping each next to its caption.
    grid->setColumnStretch(2, 1);
    return box;
}

void FitListToItems(QListWidget* list) {
    const int rows = std::max(list->count(), 1);
    list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + 2);
}

QLineEdit* AddFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* name, const QString& caption,
                       const FieldSpec& field) {
    QLineEdit* box = AddBox(grid, row, window, name, caption, field.width);
    window->BindField(box, field);
    if (field.IsNumber()) box->setValidator(new FieldRangeValidator(field, window->GetPlatform(), box));
    return box;
}

QLabel* MakeResultLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(120);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

void AddPrinterRow(QBoxLayout* layout, QWidget* parent) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Currently Selected Printer"), parent);
    caption->setObjectName(QStringLiteral("lblselprt"));
    auto* name = new QLabel(parent);
    name->setObjectName(QStringLiteral("lblprtname"));
    row->addWidget(caption);
    row->addWidget(name, 1);
    layout->addLayout(row);
}

ReportButtonRow AddReportButtonRow(QBoxLayout* layout, QWidget* parent, bool withDisplay) {
    ReportButtonRow row;
    row.mode = MakeButton(parent, "cmdmode", QStringLiteral("&Mode"));
    if (withDisplay) row.display = MakeButton(parent, "cmddisplay", QStringLiteral("&Display"));
    row.print = MakeButton(parent, "cmdprint", QStringLiteral("&Print"));
    row.text = MakeButton(parent, "cmdtext", QStringLiteral("&File"));
    row.exit = MakeButton(parent, "cmdcancel", QStringLiteral("&Exit"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {row.mode, row.display, row.print, row.text, row.exit}) {
        if (b) buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    AddPrinterRow(layout, parent);
    return row;
}

QLabel* MakeNote(QWidget* parent, const QString& text) {
    auto* note = new QLabel(text, parent);
    note->setObjectName(QStringLiteral("lblnote"));
    note->setWordWrap(true);
    return note;
}

}  // namespace kaltor
