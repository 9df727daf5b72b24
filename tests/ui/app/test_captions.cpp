// The captions of every window as the user reads them. Blanks padding a caption to line
// up a "-", "$" or ":" line nothing up in a proportional font (the layout lines captions
// and figures up), and the words of a title, button, frame or menu entry stand one blank
// apart, spelled as the help spells them (misspellings the program once carried are
// listed below).
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

#include "../help/helptestkit.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::helptest;

namespace {

const QRegularExpression kPaddedSeparator(QStringLiteral("  +[-$:]"));
const QRegularExpression kBlanksInARow(QStringLiteral("\\S  +\\S"));
const QRegularExpression kMisspelled(
    QStringLiteral("\\bFie\\b|Decription|Retuns|Aquisition|Acquistion|Goto to|LoanType"));

QStringList PaddedCaptions(QWidget* window) {
    QStringList found;
    // Blanks around a caption are the layout's business; those inside are the caption's.
    const auto check = [&found](const QString& text, const QString& who, bool spelled) {
        const QString caption = text.trimmed();
        const QString plain = QString(caption).remove(QLatin1Char('&'));
        if (kPaddedSeparator.match(caption).hasMatch() || (spelled && kBlanksInARow.match(caption).hasMatch()) ||
            kMisspelled.match(plain).hasMatch())
            found << QStringLiteral("%1 \"%2\"").arg(who, caption);
    };
    check(window->windowTitle(), QStringLiteral("title"), true);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button->text(), button->objectName(), true);
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) check(frame->title(), frame->objectName(), true);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        check(menu->title(), menu->objectName(), true);
        for (QAction* entry : menu->actions()) check(entry->text(), entry->objectName(), true);
    }
    // Labels name boxes and figures, and some head the columns of a list; prose wraps.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->wordWrap()) check(label->text(), label->objectName(), false);
    return found;
}

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT

private slots:
    void captionsAreNotPaddedOrMisspelled_data() { AddWindowRows(); }
    void captionsAreNotPaddedOrMisspelled() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("0");
        std::unique_ptr<QDialog> window = c.open(s);
        QVERIFY2(window, "the window did not open");
        const QStringList padded = PaddedCaptions(window.get());
        QVERIFY2(padded.isEmpty(), qPrintable(padded.join(QStringLiteral("; "))));
    }
};

KALTOR_TEST_MAIN(TestCaptions)
#include "test_captions.moc"
