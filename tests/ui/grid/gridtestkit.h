#pragma once
// Shared by the grid window tests: a session with day-first dates and a recording
// platform, keyboard entry into whatever has the focus (the grid's cell editor moves
// from cell to cell), and a watcher that acts on the next modal window.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "base/appcontext.h"
#include "grid/datagrid.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {

struct GridTestSession {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};

    GridTestSession() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "15/08/2010";
        platform.defaultPrinter = "Office Laser";
    }
};

template <typename T>
T* Control(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control %s of type %s", name, T::staticMetaObject.className());
    return child;
}

inline void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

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

inline void Click(QWidget* window, const char* button) {
    QTest::mouseClick(Control<QAbstractButton>(window, button), Qt::LeftButton);
    Settle();
}

inline QString LabelText(QWidget* window, const char* label) { return Control<QLabel>(window, label)->text(); }

inline QString Shown(DataGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

inline bool ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    Settle();
    return active;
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

// Acts once on the next modal window that opens above `owner`.
class ModalWatcher {
public:
    ModalWatcher(QWidget* owner, std::function<void(QWidget*)> act) : owner_(owner), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == owner_ || done_) return;
            done_ = true;
            seen = modal->objectName();
            act_(modal);
        });
        timer_.start(20);
    }
    QString seen;

private:
    QPointer<QWidget> owner_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

}  // namespace kaltor
