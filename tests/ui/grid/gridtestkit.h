#pragma once
// Shared by the grid window tests: a session of 15/08/2010, and keyboard entry into
// whatever has the focus (the grid's cell editor moves from cell to cell).
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

#include "grid/datagrid.h"
#include "uitestkit.h"

namespace kaltor {

struct GridTestSession : UiTestSession {
    GridTestSession() : UiTestSession("15/08/2010") {}
};

inline QWidget* Focused() {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus");
    return w;
}

// Types into the focus widget one key at a time, letting the window react between keys
// as it would between a person's key strokes.
inline void Keys(const char* text) {
    for (const char* c = text; *c; ++c) {
        QTest::keyClick(Focused(), *c);
        Settle();
    }
}

inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
    Settle();
}

inline void Enter() { Key(Qt::Key_Return); }

// Types a cell's text and presses Enter.
inline void Cell(const char* text) {
    Keys(text);
    Enter();
}

inline QString Shown(DataGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The access keys of a window: its menu titles, buttons, tick boxes and options, and the
// labels that lead to a box; a key used twice is listed twice.
inline QStringList AccessKeys(QWidget* window) {
    QStringList keys;
    const auto add = [&keys](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size()) keys << text.mid(at + 1, 1).toUpper();
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button->text());
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy()) add(label->text());
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) add(menu->text());
    }
    return keys;
}

// The cell editor the grid has open, or null.
inline QLineEdit* CellEditor(DataGrid* grid) {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

}  // namespace kaltor
