#pragma once
// Shared by the loan window tests: a session with day-first dates, a recording
// platform, lookup of controls by object name and a watcher for modal windows.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/appcontext.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {

struct LoanTestSession {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};

    LoanTestSession() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "01/07/2024";
        platform.defaultPrinter = "Office Laser";
    }
};

// The child of `window` with this object name; a missing control fails the test run at once.
template <typename T>
T* Control(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control %s of type %s", name, T::staticMetaObject.className());
    return child;
}

inline void Type(QWidget* window, const char* box, const char* text) {
    auto* edit = Control<QLineEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Clicks near the left edge: option buttons and tick boxes only answer on their
// indicator and caption, which a stretched control does not have at its centre.
inline void Click(QWidget* window, const char* button) {
    auto* target = Control<QAbstractButton>(window, button);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
}

inline void ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Acts on the next modal window that opens above `owner` (polled from the event loop),
// and remembers the object names of the windows it met.
class ModalWatcher {
public:
    ModalWatcher(QWidget* owner, std::function<void(QWidget*)> act) : owner_(owner), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == owner_ || modal == last_) return;
            last_ = modal;
            seen.push_back(modal->objectName());
            act_(modal);
        });
        timer_.start(10);
    }
    QStringList seen;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> last_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

}  // namespace kaltor
