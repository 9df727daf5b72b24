#pragma once
// Shared by the small calculator window tests: a day-first session with a recording
// platform, results and lists by object name, access keys and the report viewer.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "report/frmdisplay.h"
#include "uitestkit.h"

namespace kaltor {

struct CalcTestSession : UiTestSession {
    CalcTestSession() = default;
    // The one warning a refused action showed, as "title|text".
    QString Warning() const {
        if (platform.messages.size() != 1) return QStringLiteral("%1 messages").arg(platform.messages.size());
        const RecordingPlatform::Message& m = platform.messages.front();
        if (m.kind != MessageKind::Warning) return QStringLiteral("not a warning: ") + ToQt(m.text);
        return ToQt(m.title) + "|" + ToQt(m.text);
    }
};

inline QString Text(QWidget* window, const char* name) {
    if (auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
    return Control<QLabel>(window, name)->text();
}

inline void Choose(QWidget* window, const char* list, const QString& item) {
    auto* widget = Control<QListWidget>(window, list);
    const auto found = widget->findItems(item, Qt::MatchExactly);
    if (found.size() != 1) qFatal("no item %s in %s", qPrintable(item), list);
    widget->setCurrentItem(found.front());
}

// The access key of a caption ("Ca&lculate" -> 'l'); a null character when it has none.
inline QChar AccessKey(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

// Access keys that more than one control of the window answers to, as "key: captions".
inline QStringList AccessKeyClashes(QWidget* window) {
    QMap<QChar, QStringList> owners;
    const auto add = [&owners](const QString& caption) {
        const QChar key = AccessKey(caption);
        if (!key.isNull()) owners[key] << caption;
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button->text());
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) add(frame->title());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy()) add(label->text());
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1) clashes << QString(it.key()) + ": " + it.value().join(QStringLiteral(", "));
    return clashes;
}

inline QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// What pressing cmddisplay brought up: the class of the first modal window, and the
// viewer's top line once it had shown the report (the viewer is then closed; any
// other window is closed at once).
struct DisplayVisit {
    QString seen;
    int topLine = 0;
};

inline DisplayVisit ClickDisplay(QWidget* window) {
    DisplayVisit visit;
    ModalWatcher hand(window, [&visit](QWidget* modal) {
        auto* viewer = qobject_cast<frmDisplay*>(modal);
        if (!viewer) {
            modal->close();
            return;
        }
        QTRY_VERIFY(viewer->TopLine() == 1);
        visit.topLine = viewer->TopLine();
        viewer->reject();
    });
    Click(window, "cmddisplay");
    visit.seen = hand.classes.value(0);
    return visit;
}

}  // namespace kaltor
