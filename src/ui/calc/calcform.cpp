#include "calcform.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/kaltordialog.h"

namespace kaltor {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLineEdit* AddBox(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& caption,
                  int maxLength) {
    auto* label = new QLabel(caption, parent);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

QLineEdit* AddFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* name, const QString& caption,
                       const FieldSpec& field) {
    QLineEdit* box = AddBox(grid, row, window, name, caption, field.width);
    window->BindField(box, field);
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
