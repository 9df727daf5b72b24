#pragma once
// Shared by the small calculator window tests: a day-first session with a recording
// platform, controls by object name, and a hand on the modal windows they open.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/appcontext.h"
#include "calculators/reportcatalog.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {

struct CalcTestSession {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};

    CalcTestSession() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "01/07/2024";
        platform.defaultPrinter = "Office Laser";
        InstallReportGenerators(ReportModeTable::Instance());
    }
    // The one warning a refused action showed, as "title|text".
    QString Warning() const {
        if (platform.messages.size() != 1) return QStringLiteral("%1 messages").arg(platform.messages.size());
        const RecordingPlatform::Message& m = platform.messages.front();
        if (m.kind != MessageKind::Warning) return QStringLiteral("not a warning: ") + ToQt(m.text);
        return ToQt(m.title) + "|" + ToQt(m.text);
    }
};

template <typename T>
T* Control(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control %s of type %s", name, T::staticMetaObject.className());
    return child;
}

inline QString Text(QWidget* window, const char* name) {
    if (auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
    return Control<QLabel>(window, name)->text();
}

// Replaces the box's text by typing, as the user would.
inline void Type(QWidget* window, const char* box, const QString& text) {
    auto* edit = Control<QLineEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    else QTest::keyClicks(edit, text);
}

inline void Click(QWidget* window, const char* button) {
    QTest::mouseClick(Control<QAbstractButton>(window, button), Qt::LeftButton);
}

inline void Choose(QWidget* window, const char* list, const QString& item) {
    auto* widget = Control<QListWidget>(window, list);
    const auto found = widget->findItems(item, Qt::MatchExactly);
    if (found.size() != 1) qFatal("no item %s in %s", qPrintable(item), list);
    widget->setCurrentItem(found.front());
}

inline QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

inline bool ShowAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Runs `act` on the first visible modal window above `owner` that comes up, polling from
// the event loop (the code under test opens it with exec()).
class ModalHand {
public:
    ModalHand(QWidget* owner, std::function<void(QWidget*)> act) : owner_(owner), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == owner_ || !modal->isVisible() || done_) return;
            done_ = true;
            seen = modal->metaObject()->className();
            act_(modal);
        });
        timer_.start(10);
    }
    QString seen;

private:
    QPointer<QWidget> owner_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

}  // namespace kaltor
