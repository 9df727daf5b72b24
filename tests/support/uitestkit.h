#pragma once
// Shared by the window tests: a day-first session on a recording platform, controls
// by object name, and a poll for the modal windows the code under test opens with exec().
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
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

}  // namespace kaltor
