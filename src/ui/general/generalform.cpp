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

namespace kaltor {

QLineEdit* AddNamedFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* boxName,
                            const char* labelName, const QString& caption, const FieldSpec& field) {
    QLineEdit* box = AddFieldBox(grid, row, window, boxName, caption, field);
    if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
        label->setObjectName(QString::fromLatin1(labelName));
    return box;
}

QVBoxLayout* AddCentredPage(QWidget* window, QVBoxLayout*& outer) {
    outer = new QVBoxLayout(window);
    auto* page = new QWidget(window);
    page->setObjectName(QStringLiteral("page"));
    page->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(page, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return layout;
}

void SetMinimumCharacters(QWidget* widget, int characters) {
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

ReportsMenu AddReportsMenu(QBoxLayout* root, QWidget* parent) {
    ReportsMenu menu;
    menu.bar = new QMenuBar(parent);
    QMenu* reports = menu.bar->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    const auto entry = [reports](const char* name, const QString& caption) {
        QAction* action = reports->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    menu.display = entry("mnuDisplay", QStringLiteral("&Display"));
    menu.print = entry("mnuPrint", QStringLiteral("&Print"));
    menu.textFile = entry("mnuTextFile", QStringLiteral("&Text File"));
    menu.mode = entry("mnuMode", QStringLiteral("&Mode"));
    root->setMenuBar(menu.bar);
    return menu;
}

}  // namespace kaltor
