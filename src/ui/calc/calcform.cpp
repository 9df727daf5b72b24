/*
 * Small widget helpers for the calculator windows: a list sized to its rows, a sunken
 * right-aligned result label, and a word-wrapped note.
 */
#include "calcform.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

namespace kaltor {

void FitListToItems(QListWidget* list) {
    // An empty list is sized as if it had one row; the height adds both frame edges and two more
    // pixels.
    const int rows = std::max(list->count(), 1);
    list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + 2);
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

QLabel* MakeNote(QWidget* parent, const QString& text) {
    auto* note = new QLabel(text, parent);
    note->setObjectName(QStringLiteral("lblnote"));
    note->setWordWrap(true);
    return note;
}

}  // namespace kaltor
