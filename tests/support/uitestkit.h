#pragma once
// Shared by the window tests: a day-first session on a recording platform, controls
// by object name, the user's clicks and typing, and a watch on the modal windows the
// code under test opens with exec().
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

#include "base/appcontext.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {

struct UiTestSession {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};

    UiTestSession() : UiTestSession("01/07/2024") {}
    explicit UiTestSession(const char* sessionDate) {
        session.dates = DateSettingsFor('d');
        session.sessionDate = sessionDate;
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

inline QString LabelText(QWidget* window, const char* label) { return Control<QLabel>(window, label)->text(); }

// Lets the window react to what has just happened (posted events, deferred focus moves).
inline void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Replaces the box's text by typing, as the user would.
inline void Type(QWidget* window, const char* box, const QString& text) {
    auto* edit = Control<QLineEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Clicks near the left edge: option buttons and tick boxes only answer on their
// indicator and caption, which a stretched control does not have at its centre.
inline void Click(QWidget* window, const char* button) {
    auto* target = Control<QAbstractButton>(window, button);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
    Settle();
}

// Shows the window and waits until it is the active one; false when it never was.
[[nodiscard]] inline bool ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    Settle();
    return active;
}

// Hands the active modal window above `owner` to `met` at every tick of the event loop's
// timer; `met` decides which of them to act on.
class ModalPoll {
public:
    ModalPoll(QWidget* owner, int intervalMs, std::function<void(QWidget*)> met)
        : owner_(owner), met_(std::move(met)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != owner_) met_(modal);
        });
        timer_.start(intervalMs);
    }

private:
    QPointer<QWidget> owner_;
    std::function<void(QWidget*)> met_;
    QTimer timer_;
};

// Acts on the modal windows that open above `owner`, polled from the event loop: on the
// first that shows, or on each new one, and remembers those it met.
class ModalWatcher {
public:
    enum Reach { First, Each };
    ModalWatcher(QWidget* owner, std::function<void(QWidget*)> act, Reach reach = First)
        : poll_(owner, 10, [this, reach, act = std::move(act)](QWidget* modal) {
              if (!modal->isVisible() || modal == last_ || (reach == First && !seen.isEmpty())) return;
              last_ = modal;
              seen << modal->objectName();
              classes << QString::fromLatin1(modal->metaObject()->className());
              act(modal);
          }) {}
    QStringList seen;     // the object names of the windows met, in order
    QStringList classes;  // their class names

private:
    QPointer<QWidget> last_;
    ModalPoll poll_;
};

}  // namespace kaltor
