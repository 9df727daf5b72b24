// The desktop side of Platform: message boxes, pointer, clipboard, documents.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "base/appcontext.h"
#include "base/qtplatform.h"
#include "testmain.h"

using namespace kaltor;

// Registering the three kaltor enums as metatypes lets addColumn and QFETCH carry them in the data
// table; the QMessageBox enums travel as plain ints instead.
Q_DECLARE_METATYPE(kaltor::MessageKind)
Q_DECLARE_METATYPE(kaltor::MessageButtons)
Q_DECLARE_METATYPE(kaltor::MessageAnswer)

namespace {

// What the modal box looked like when it was answered, filled in by AnswerNextBox and read after
// ShowMessage returns.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int width = 0;
};

// Waits for the modal box to appear, records it and presses `press`.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // ShowMessage blocks in the box's own event loop, so the answer has to come from a timer
    // started beforehand; it polls every 10 ms until a QMessageBox is the active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // `seen` is captured by reference, so the caller's SeenBox must live until the box is
    // answered; that holds here because ShowMessage returns only after that.
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Stopping first keeps the lambda from firing again on a box it has already answered, and
        // deleteLater frees the heap timer once control is back in the event loop.
        timer->stop();
        timer->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton gives the push button, and standardButton turns it back into the enum
        // value that the data rows hold.
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.width = box->width();
        // NoButton stands for closing the box without choosing, done through reject.
        if (press == QMessageBox::NoButton)
            box->reject();
        else
            box->button(press)->click();
    });
    timer->start();
}

}  // namespace

class TestQtPlatform : public QObject {
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void busyPointerCountsDepth();
    void clipboardTakesSingleByteText();
    void openDocumentReportsMissingFiles();
    void unknownPrinterIsNeverMadeDefault();
    void activeWindowCaption();
};

// Each row gives the call's arguments, then what the box must show (title, icon, buttons,
// default), the button pressed and the answer ShowMessage must return.
void TestQtPlatform::messageBox_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageAnswer>("defaultAnswer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("shownDefault");
    QTest::addColumn<int>("press");
    QTest::addColumn<MessageAnswer>("answer");
    using B = QMessageBox;
    QTest::newRow("error")
        << MessageKind::Error << MessageButtons::Ok << MessageAnswer::Ok << "KALTOR Message" << int(B::Critical)
        << int(B::Ok) << int(B::Ok) << int(B::Ok) << MessageAnswer::Ok;
    // An empty title is replaced by the application name, checked against
    // QApplication::applicationName in messageBox.
    QTest::newRow("warning without a title shows the program's name")
        << MessageKind::Warning << MessageButtons::Ok << MessageAnswer::Ok << "" << int(B::Warning) << int(B::Ok)
        << int(B::Ok) << int(B::Ok) << MessageAnswer::Ok;
    QTest::newRow("warning question, No")
        << MessageKind::WarningQuestion << MessageButtons::YesNoCancel << MessageAnswer::Yes << "KALTOR Message"
        << int(B::Warning) << int(B::Yes | B::No | B::Cancel) << int(B::Yes) << int(B::No) << MessageAnswer::No;
    // Rejecting a box that has Cancel yields Cancel; the next row has no Cancel, and rejecting
    // there yields No.
    QTest::newRow("question with Cancel as default, closed")
        << MessageKind::Question << MessageButtons::OkCancel << MessageAnswer::Cancel << "KALTOR Message"
        << int(B::Question) << int(B::Ok | B::Cancel) << int(B::Cancel) << int(B::NoButton)
        << MessageAnswer::Cancel;
    QTest::newRow("yes/no closed counts as No")
        << MessageKind::WarningQuestion << MessageButtons::YesNo << MessageAnswer::No << "KALTOR Message"
        << int(B::Warning) << int(B::Yes | B::No) << int(B::No) << int(B::NoButton) << MessageAnswer::No;
    QTest::newRow("information")
        << MessageKind::Information << MessageButtons::Ok << MessageAnswer::Ok << "KALTOR Message"
        << int(B::Information) << int(B::Ok) << int(B::Ok) << int(B::Ok) << MessageAnswer::Ok;
}

void TestQtPlatform::messageBox() {
    QFETCH(MessageKind, kind);
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageAnswer, defaultAnswer);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, shownButtons);
    QFETCH(int, shownDefault);
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);
    QtPlatform platform;
    SeenBox seen;
    // The timer is armed before the call because ShowMessage does not return until the box has
    // been answered.
    AnswerNextBox(seen, static_cast<QMessageBox::StandardButton>(press));
    // "\xe9" is e acute in the program's code page.
    const MessageAnswer got =
        platform.ShowMessage(kind, buttons, FromQt(title), "Line one\ncaf\xe9", defaultAnswer);
    QCOMPARE(seen.title, title.isEmpty() ? QApplication::applicationName() : title);
    // The text reaches the box as UTF-8: the single code-page byte becomes two UTF-8 bytes, and
    // the line break is kept.
    QCOMPARE(seen.text, QString::fromUtf8("Line one\ncaf\xc3\xa9"));
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(int(seen.buttons), shownButtons);
    QCOMPARE(int(seen.defaultButton), shownDefault);
    QVERIFY(got == answer);
}

void TestQtPlatform::boxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("short text under the program's title") << "KALTOR Message" << "Invalid Date";
    QTest::newRow("one-word text") << "KALTOR Message" << "Y";
    // Each of these texts is short, so the box's width has to come from its title.
    QTest::newRow("longer title") << "Printer Mode Report Settings" << "OK";
}

void TestQtPlatform::boxIsWideEnoughForItsTitle() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QtPlatform platform;
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, FromQt(title), FromQt(text), MessageAnswer::Ok);
    // A title bar holds the title in bold, the window's icon and three buttons of
    // about two text lines each.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Eight line heights cover the icon and three buttons of about two heights each; at a 16-pixel
    // line height that adds 128 pixels to the bold title's width.
    const int needed = metrics.horizontalAdvance(title) + 8 * metrics.height();
    QVERIFY2(seen.width >= needed, qPrintable(QString("%1 < %2").arg(seen.width).arg(needed)));
}

void TestQtPlatform::busyPointerCountsDepth() {
    QtPlatform platform;
    QVERIFY(!QApplication::overrideCursor());
    platform.SetBusy(false);  // an unmatched "normal pointer" is harmless
    QVERIFY(!QApplication::overrideCursor());
    // The busy pointer nests: two SetBusy(true) calls need two SetBusy(false) calls before the
    // override cursor goes, and the unmatched false above must not let the first false below
    // remove it early.
    platform.SetBusy(true);
    platform.SetBusy(true);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform.SetBusy(false);
    QVERIFY(QApplication::overrideCursor());
    platform.SetBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    // A further false after the depth is back to zero leaves no override cursor behind.
    platform.SetBusy(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TestQtPlatform::clipboardTakesSingleByteText() {
    QtPlatform platform;
    // The single-byte code-page text is converted on its way to the system clipboard, so the
    // clipboard reads back the UTF-8 form below.
    platform.SetClipboardText("\x80 12.50");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("\xe2\x82\xac 12.50"));
}

void TestQtPlatform::openDocumentReportsMissingFiles() {
    QTemporaryDir dir;
    QtPlatform platform;
    // A missing file in an existing temporary folder gives 2; a path through a folder that does
    // not exist gives 3.
    QCOMPARE(platform.OpenDocument(FromQt(dir.filePath(QStringLiteral("klhelp32.chm")))), 2);
    QCOMPARE(platform.OpenDocument(FromQt(dir.filePath(QStringLiteral("gone/klhelp32.chm")))), 3);
}

void TestQtPlatform::unknownPrinterIsNeverMadeDefault() {
    QtPlatform platform;
    // The name holds a semicolon and option-like text, and no printer carries it, so
    // SetDefaultPrinter has to return false.
    QVERIFY(!platform.SetDefaultPrinter("no printer has this name; -d other"));
}

void TestQtPlatform::activeWindowCaption() {
    QtPlatform platform;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Simple Interest"));
    window.show();
    // ActiveWindowCaption reads whichever window is active, so the test waits until this one has
    // been activated before asking.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(ToQt(platform.ActiveWindowCaption()), QStringLiteral("Simple Interest"));
}

KALTOR_TEST_MAIN(TestQtPlatform)
#include "test_qtplatform.moc"
