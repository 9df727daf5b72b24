/*
 * Builds the pieces the general windows share: a captioned field box whose caption label also gets
 * an object name, a minimum width counted in characters, a frame around one note, and a Reports
 * menu bar with its four actions.
 */
#include "generalform.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "base/kaltordialog.h"
#include "calc/calcform.h"
#include "report/reportbuttons.h"

namespace kaltor {

QLineEdit* AddNamedFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* boxName,
                            const char* labelName, const QString& caption, const FieldSpec& field) {
    QLineEdit* box = AddFieldBox(grid, row, window, boxName, caption, field);
    // AddFieldBox puts the caption in column 0 of the same row; it is named only when that widget
    // is a QLabel.
    if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
        label->setObjectName(QString::fromLatin1(labelName));
    return box;
}

void SetMinimumCharacters(QWidget* widget, int characters) {
    // The width of '0' stands for one character: if '0' is 7 pixels wide, 10 characters give a
    // minimum width of 70 pixels.
    widget->setMinimumWidth(widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters);
}

QGroupBox* MakeNoteFrame(QWidget* parent, const char* frameName, const char* labelName, const QString& text) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* inner = new QVBoxLayout(frame);
    QLabel* note = MakeNote(frame, text);
    note->setObjectName(QString::fromLatin1(labelName));
    inner->addWidget(note);
    return frame;
}

ReportsMenu AddReportsMenu(QLayout* root, QWidget* parent) {
    ReportsMenu menu;
    // The ReportsMenu copies the four actions out of AddReportMenu's result so that the caller can
    // connect them.
    menu.bar = new QMenuBar(parent);
    const ReportMenu reports = AddReportMenu(menu.bar);
    menu.display = reports.display;
    menu.print = reports.print;
    menu.textFile = reports.textFile;
    menu.mode = reports.mode;
    // setMenuBar places the bar above everything else in the root layout.
    root->setMenuBar(menu.bar);
    return menu;
}

}  // namespace kaltor
