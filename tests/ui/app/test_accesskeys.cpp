// Access keys in every window of the program: a window answers to each of its access keys
// with one control only, and each menu to each key with one entry only; Alt with a letter
// that no control answers to types nothing into a number or date box, while the access
// keys of the window go on working from such a box; and Tab reaches every control.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include "../help/helptestkit.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::helptest;

namespace {

// The letter or digit Alt takes with this caption, lower-cased, as Qt reads the "&";
// a null character when the caption has none.
QChar AccessKeyOf(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty()) return {};
    const QString key = QKeySequence(mnemonic[0].key()).toString();
    return key.size() == 1 ? key.at(0).toLower() : QChar();
}

// Who answers to each access key: "key" -> the names (and captions) of those that do.
using KeyOwners = QMap<QChar, QStringList>;

void Claim(KeyOwners& owners, const QString& caption, const QString& who) {
    const QChar key = AccessKeyOf(caption);
    if (!key.isNull()) owners[key] << QStringLiteral("%1 \"%2\"").arg(who, caption);
}

// The access keys of a window as it shows: its buttons, tick boxes and options, its
// frames, the labels that lead to a box and the titles of its menu bar. What is hidden
// takes no key.
KeyOwners WindowKeys(QWidget* window) {
    KeyOwners owners;
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window); };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (shown(button)) Claim(owners, button->text(), button->objectName());
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        if (shown(frame)) Claim(owners, frame->title(), frame->objectName());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && label->buddy()) Claim(owners, label->text(), label->objectName());
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!shown(bar)) continue;
        for (QAction* title : bar->actions())
            if (title->isVisible()) Claim(owners, title->text(), QStringLiteral("menu"));
    }
    return owners;
}

// The keys of one menu's entries.
KeyOwners MenuKeys(const QMenu* menu) {
    KeyOwners owners;
    for (QAction* entry : menu->actions())
        if (entry->isVisible() && !entry->isSeparator()) Claim(owners, entry->text(), entry->objectName());
    return owners;
}

QStringList Clashes(const KeyOwners& owners) {
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1) clashes << QString(it.key()) + ": " + it.value().join(QStringLiteral(", "));
    return clashes;
}

// The window of the row, shown as its opener shows it, with a watch that closes any
// window it opens over itself (a question asked on opening, a window that opens more).
struct ShownWindow {
    std::unique_ptr<QDialog> window;
    std::unique_ptr<UnexpectedModals> modals;
};
ShownWindow OpenShown(HelpSession& s, const WindowCase& c) {
    ShownWindow shown;
    shown.window = c.open(s);
    if (!shown.window) return shown;
    shown.modals = std::make_unique<UnexpectedModals>(shown.window.get());
    shown.window->show();
    shown.window->activateWindow();
    // A window that does its work as it opens (the text file written) may be gone already.
    (void)QTest::qWaitForWindowActive(shown.window.get(), 2000);
    Settle();
    return shown;
}

// A box the user types into that refuses a plain letter: a number or a date box.
bool RefusesLetters(QLineEdit* box) {
    if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) return false;
    box->setFocus();
    const QString before = box->text();
    QTest::keyClick(box, Qt::Key_Q);
    if (box->text() == before) return true;
    box->setText(before);
    return false;
}

}  // namespace

class TestAccessKeys : public QObject {
    Q_OBJECT

private slots:
    void eachKeyOnceInAWindowAndInAMenu_data() { AddWindowRows(); }
    void eachKeyOnceInAWindowAndInAMenu() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("0");
        const ShownWindow shown = OpenShown(s, c);
        QDialog* window = shown.window.get();
        QVERIFY2(window, "the window did not open");
        const KeyOwners keys = WindowKeys(window);
        QVERIFY2(Clashes(keys).isEmpty(), qPrintable(Clashes(keys).join(QStringLiteral("; "))));
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            const QStringList clashes = Clashes(MenuKeys(menu));
            QVERIFY2(clashes.isEmpty(), qPrintable(menu->title() + ": " + clashes.join(QStringLiteral("; "))));
        }
    }

    // Alt with a letter is a command, never typing: a letter no control of the window
    // answers to leaves a number or date box as it was, and a key a caption gives still
    // takes the focus to the box the caption leads to.
    // Tab, pressed over and over, reaches every box, list and button of the window that
    // the keyboard can take (a grid counts once, whichever of its cells has the focus).
    void tabReachesEveryControl_data() { AddWindowRows(); }
    void tabReachesEveryControl() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("0");
        const ShownWindow shown = OpenShown(s, c);
        QDialog* window = shown.window.get();
        if (!window || !window->isVisible()) QSKIP("the window closes as it opens");
        const auto owner = [window](QWidget* w) -> QWidget* {
            // A cell's editor or a view's viewport stands for its view.
            for (QWidget* at = w; at && at != window; at = at->parentWidget())
                if (auto* view = qobject_cast<QAbstractItemView*>(at)) return view;
            // Tab takes the focus to the chosen option of a set, the arrows to the others.
            if (auto* option = qobject_cast<QRadioButton*>(w); option && option->autoExclusive())
                return option->parentWidget();
            return w;
        };
        QSet<QWidget*> wanted;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
            if (qobject_cast<QScrollBar*>(w) || qobject_cast<QMenuBar*>(w)) continue;
            if (qobject_cast<QRadioButton*>(w) || owner(w) == w) wanted.insert(owner(w));
        }
        QSet<QWidget*> reached;
        for (int press = 0; press < 400 && reached != wanted; ++press) {
            if (QWidget* focus = QApplication::focusWidget()) reached.insert(owner(focus));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window) break;
        }
        QStringList missed;
        for (QWidget* w : wanted)
            if (!reached.contains(w))
                missed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->objectName());
        missed.sort();
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("not reached by Tab: ") + missed.join(QStringLiteral(", "))));
    }

    void altAndALetterTypeNothingIntoANumberBox_data() { AddWindowRows(); }
    void altAndALetterTypeNothingIntoANumberBox() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("0");
        const ShownWindow shown = OpenShown(s, c);
        QDialog* window = shown.window.get();
        QVERIFY2(window, "the window did not open");
        if (!window->isActiveWindow()) return;
        const QStringList openedFirst = shown.modals->seen;
        const KeyOwners keys = WindowKeys(window);
        QLabel* leading = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && label->buddy() && label->buddy()->isEnabled() &&
                !AccessKeyOf(label->text()).isNull()) {
                leading = label;
                break;
            }
        }
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (!window->isActiveWindow() || !RefusesLetters(box)) continue;
            const QString before = box->text();
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                if (keys.contains(QLatin1Char(letter))) continue;
                box->setFocus();
                QTest::keyClick(box, letter, Qt::AltModifier);
                QVERIFY2(box->text() == before,
                         qPrintable(QStringLiteral("%1: Alt+%2 typed into it: \"%3\"")
                                        .arg(box->objectName(), QChar::fromLatin1(letter), box->text())));
            }
            if (leading && leading->buddy() != box) {
                box->setFocus();
                const QChar key = AccessKeyOf(leading->text());
                QTest::keyClick(box, key.toLatin1(), Qt::AltModifier);
                QWidget* buddy = leading->buddy();
                QVERIFY2(QApplication::focusWidget() == buddy || QApplication::focusWidget() == buddy->focusProxy(),
                         qPrintable(QStringLiteral("Alt+%1 in %2 did not reach %3")
                                        .arg(key, box->objectName(), buddy->objectName())));
                QCOMPARE(box->text(), before);
            }
        }
        // The keys opened nothing.
        QVERIFY2(shown.modals->seen == openedFirst, qPrintable(shown.modals->seen.join(',')));
    }
};

KALTOR_TEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
