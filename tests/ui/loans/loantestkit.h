#pragma once
// Shared by the loan window tests: a session with day-first dates, a recording
// platform, lookup of controls by object name and a watcher for modal windows.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

#include "loans/loancase.h"
#include "uitestkit.h"

namespace kaltor {

struct LoanTestSession : UiTestSession {
    // The loan the windows share, as the run's cases hold it.
    LoanCase& Loan() { return context.cases.Get<LoanCase>(); }
};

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
    ModalWatcher(QWidget* owner, std::function<void(QWidget*)> act)
        : poll_(owner, 10, [this, act = std::move(act)](QWidget* modal) {
              if (modal == last_) return;
              last_ = modal;
              seen.push_back(modal->objectName());
              act(modal);
          }) {}
    QStringList seen;

private:
    QPointer<QWidget> last_;
    ModalPoll poll_;
};

}  // namespace kaltor
