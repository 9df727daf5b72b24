// The behaviour every window shares, checked once on a small window of its own.
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "base/appcontext.h"
#include "base/kaltordialog.h"
#include "base/opendocument.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Four boxes (whole, decimal, date and free text), a default OK button that accepts, and a printer
// label; Enter runs along whole, decimal, date and OK.
class Probe : public KaltorDialog {
public:
    explicit Probe(AppContext& context) : KaltorDialog(context) {
        auto* layout = new QVBoxLayout(this);
        whole = Box("txtWhole", layout);
        decimal = Box("txtDecimal", layout);
        date = Box("txtDate", layout);
        text = Box("txtText", layout);
        ok = new QPushButton(QStringLiteral("OK"), this);
        // As default button it takes Enter from any box outside the chain, which accepts the
        // window.
        ok->setDefault(true);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* printer = new QLabel(this);
        // RefreshPrinterLabel is never handed this label yet sets its text; the printer test finds
        // it by this name.
        printer->setObjectName(QStringLiteral("lblprtname"));
        layout->addWidget(printer);
        SetKeyKind(whole, KeyKind::Whole);
        SetKeyKind(decimal, KeyKind::Decimal);
        MakeDateBox(date);
        SetKeyKind(text, KeyKind::Text);
        // The text box is left out, so Return there reaches the default button instead of moving
        // on.
        SetEnterChain({whole, decimal, date, ok});
    }
    QLineEdit* Box(const char* name, QVBoxLayout* layout) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    }
    using KaltorDialog::RefreshPrinterLabel;
    using KaltorDialog::SetEscapeCloses;

    // Every Escape that reaches here is counted; with ownEscape set, the base handler, which
    // closes the window, is skipped.
    void EscapePressed() override {
        ++escapes;
        if (!ownEscape) KaltorDialog::EscapePressed();
    }

    QLineEdit* whole;
    QLineEdit* decimal;
    QLineEdit* date;
    QLineEdit* text;
    QPushButton* ok;
    int escapes = 0;
    bool ownEscape = false;
};

struct Harness {
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};
    // Each Probe reads its date settings from this session; the windows are built after the
    // harness and so are destroyed before it.
    Harness() { session.dates = DateSettingsFor('d'); }
};

}  // namespace

class TestKaltorDialog : public QObject {
    Q_OBJECT
private slots:
    void filterKey_data();
    void filterKey();
    void controlKeysAlwaysPass();
    void altChordsTypeNothing();
    void enterMovesAlongTheChain();
    void escapeClosesFromAnyControl();
    void windowMayHandleEscapeItself();
    void focusSelectsAllText();
    void dateBoxNormalisesOnLeaving_data();
    void dateBoxNormalisesOnLeaving();
    void widgetsAddedLaterShareTheBehaviour();
    void printerLabel();
    void centredOnFirstShow();
    void pastedTextKeepsOnlyWhatWindows1252Holds();
    void codePageConversion_data();
    void codePageConversion();
    void openDocumentFailureText_data();
    void openDocumentFailureText();
    void openDocumentFailureIsTitledWithActiveWindow();
};

// Each row names a box, the characters sent, what the box ends up holding and one beep per refused
// key: 1.5/2 into the whole box keeps 152 and beeps twice.
void TestKaltorDialog::filterKey_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    QTest::newRow("whole refuses a letter") << "txtWhole" << "a" << "" << 1;
    QTest::newRow("whole keeps digits and minus") << "txtWhole" << "12-3" << "12-3" << 0;
    QTest::newRow("whole refuses point and slash") << "txtWhole" << "1.5/2" << "152" << 2;
    QTest::newRow("whole refuses a character beyond ASCII") << "txtWhole" << QString::fromUtf8("7\xc3\xa9") << "7" << 1;
    QTest::newRow("decimal keeps sign and point") << "txtDecimal" << "-1.5" << "-1.5" << 0;
    QTest::newRow("decimal refuses slash and blank") << "txtDecimal" << "1/2 3" << "123" << 2;
    QTest::newRow("date keeps digits and slash") << "txtDate" << "31/12/99" << "31/12/99" << 0;
    QTest::newRow("date refuses minus, point, letter") << "txtDate" << "3-1.x2" << "312" << 3;
    QTest::newRow("text takes anything") << "txtText" << "a.b/c -9" << "a.b/c -9" << 0;
    QTest::newRow("text takes Windows-1252 letters") << "txtText" << QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac")
                                                     << QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac") << 0;
    QTest::newRow("text refuses what Windows-1252 cannot hold")
        << "txtText" << QString::fromUtf8("Wang \xe4\xb8\xad") << "Wang " << 1;
    QTest::newRow("text refuses an emoji, one key for the pair")
        << "txtText" << QString::fromUtf8("a\xf0\x9f\x98\x80") + QLatin1Char('b') << "ab" << 1;
    QTest::newRow("whole refuses a CJK digit") << "txtWhole" << QString::fromUtf8("1\xe4\xb8\x83") << "1" << 1;
    // The five bytes Windows-1252 gives no character arrive as the C1 controls of their number.
    QTest::newRow("text refuses U+0081, U+008D, U+008F, U+0090 and U+009D")
        << "txtText"
        << QString::fromUtf8(
               "a\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"
               "b")
        << "ab" << 5;
}

void TestKaltorDialog::filterKey() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    Harness h;
    Probe w(h.context);
    w.show();
    auto* edit = w.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    // QTest only types ASCII; a key event carries any character (a surrogate pair in one key).
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype length = typed.at(i).isHighSurrogate() ? 2 : 1;
        // The key code is unknown, so the filter has to judge by the event's text alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, length));
        QApplication::sendEvent(edit, &press);
        i += length;
    }
    QCOMPARE(edit->text(), expected);
    QCOMPARE(h.platform.beeps, beeps);
}

void TestKaltorDialog::controlKeysAlwaysPass() {
    Harness h;
    Probe w(h.context);
    w.show();
    // 123, then Backspace gives 12, Left puts the cursor between 1 and 2, Delete removes the 2,
    // and Ctrl+A selects the remaining 1, with no beep at any step.
    QTest::keyClicks(w.whole, QStringLiteral("123"));
    QTest::keyClick(w.whole, Qt::Key_Backspace);
    QTest::keyClick(w.whole, Qt::Key_Left);
    QTest::keyClick(w.whole, Qt::Key_Delete);
    QTest::keyClick(w.whole, Qt::Key_A, Qt::ControlModifier);  // select all, not the letter a
    QCOMPARE(w.whole->text(), QStringLiteral("1"));
    QCOMPARE(w.whole->selectedText(), QStringLiteral("1"));
    QCOMPARE(h.platform.beeps, 0);
}

// Alt with a key is a command: the button whose access key it is is pressed, and a key
// that no control answers to types nothing into any box (and beeps), letters and digits alike.
void TestKaltorDialog::altChordsTypeNothing() {
    Harness h;
    Probe w(h.context);
    auto* go = new QPushButton(QStringLiteral("&Go"), &w);
    w.layout()->addWidget(go);
    QSignalSpy pressed(go, &QPushButton::clicked);
    w.show();
    // Access keys only fire in the active window, so the window is activated and awaited first.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (QLineEdit* box : {w.whole, w.decimal, w.date, w.text}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("1"));
        // Five chords per box that no control answers, each typing nothing and beeping once: four
        // boxes give the 20 beeps checked below.
        for (char key : {'x', 'q', '5', '.'}) QTest::keyClick(box, key, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), QStringLiteral("1"));
        // Alt+G is the access key of Go, so the button is pressed from whichever box has the
        // focus, without a beep or a typed g.
        QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
        // The click may arrive after the key event returns, so the count is retried until it does.
        QTRY_COMPARE(pressed.count(), 1);
        // Cleared so that the next box must press the button once again.
        pressed.clear();
        QCOMPARE(box->text(), QStringLiteral("1"));
    }
    QCOMPARE(h.platform.beeps, 4 * 5);
}

void TestKaltorDialog::enterMovesAlongTheChain() {
    Harness h;
    Probe w(h.context);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.whole->setFocus();
    QTest::keyClick(w.whole, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.decimal);
    // Keypad Enter moves on just as Return does.
    QTest::keyClick(w.decimal, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w.date);
    QTest::keyClick(w.date, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.ok);
    // The moves were swallowed: the default button was never pressed.
    QVERIFY(w.isVisible());
    // A dialog that has not been closed still reports Rejected here.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    // A box outside the chain passes Enter on to the default button.
    QTest::keyClick(w.text, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestKaltorDialog::escapeClosesFromAnyControl() {
    // A fresh harness and window for each box, as Escape closes the one before.
    for (const char* name : {"txtWhole", "txtDate", "txtText"}) {
        Harness h;
        Probe w(h.context);
        w.show();
        QTest::keyClick(w.findChild<QLineEdit*>(QString::fromLatin1(name)), Qt::Key_Escape);
        QVERIFY2(!w.isVisible(), name);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // One Escape reaches EscapePressed once, whichever box it was typed in.
        QCOMPARE(w.escapes, 1);
    }
}

void TestKaltorDialog::windowMayHandleEscapeItself() {
    Harness h;
    Probe w(h.context);
    w.ownEscape = true;
    w.show();
    QTest::keyClick(w.whole, Qt::Key_Escape);
    // Sent to the window itself as well as to a box; both reach EscapePressed, and neither closes
    // the window with ownEscape set.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.escapes, 2);
    QVERIFY(w.isVisible());
    // With Escape no longer closing, the key does not reach EscapePressed at all, so the count
    // stays at 2.
    w.SetEscapeCloses(false);
    QTest::keyClick(w.whole, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.escapes, 2);
    QVERIFY(w.isVisible());
}

void TestKaltorDialog::focusSelectsAllText() {
    Harness h;
    Probe w(h.context);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.whole->setText(QStringLiteral("4711"));
    w.decimal->setFocus();
    // Mouse focus selects everything too, not only Tab; the selection may come after the event, so
    // it is retried.
    w.whole->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(w.whole->selectedText(), QStringLiteral("4711"));
}

// Typed texts and what the date box shows once it is left: six digits and a short year are spread
// out to full dates, while a text too short or an impossible day stays as typed.
void TestKaltorDialog::dateBoxNormalisesOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six digits") << "311299" << "31/12/1999";
    QTest::newRow("short year") << "1/2/03" << "01/02/2003";
    QTest::newRow("invalid stays as typed") << "3112" << "3112";
    QTest::newRow("impossible date stays") << "31/02/2024" << "31/02/2024";
}

void TestKaltorDialog::dateBoxNormalisesOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Harness h;
    Probe w(h.context);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.date->setFocus();
    QTest::keyClicks(w.date, typed);
    // Moving the focus to the text box is the leave that normalises the date.
    w.text->setFocus();
    QCOMPARE(w.date->text(), shown);
    // Only the date box normalises.
    w.text->setText(QStringLiteral("311299"));
    w.whole->setFocus();
    QCOMPARE(w.text->text(), QStringLiteral("311299"));
}

void TestKaltorDialog::widgetsAddedLaterShareTheBehaviour() {
    Harness h;
    Probe w(h.context);
    w.show();
    // The group box and its line edit come after show, so they check that the shared behaviour
    // also reaches children added later: focus selects all and Escape closes.
    auto* frame = new QGroupBox(&w);
    auto* late = new QLineEdit(frame);
    w.layout()->addWidget(frame);
    frame->show();
    // Delivers the pending events about the new children before the focus moves.
    QApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    late->setText(QStringLiteral("abc"));
    late->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(late->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(late, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestKaltorDialog::printerLabel() {
    Harness h;
    // With no application printer the label shows the platform's default; once the session names
    // one, that name is shown instead.
    h.platform.printers = {"Office Laser", "Front Desk"};
    h.platform.defaultPrinter = "Front Desk";
    Probe w(h.context);
    auto* label = w.findChild<QLabel*>(QStringLiteral("lblprtname"));
    w.RefreshPrinterLabel();
    QCOMPARE(label->text(), QStringLiteral("Front Desk"));
    h.session.applicationPrinter = "Office Laser";
    w.RefreshPrinterLabel();
    QCOMPARE(label->text(), QStringLiteral("Office Laser"));
}

void TestKaltorDialog::centredOnFirstShow() {
    Harness h;
    Probe w(h.context);
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    // Up to 40 pixels, x and y distances added, are allowed between the frame's centre and the
    // centre of the screen's available area.
    const QPoint screenCentre = w.screen()->availableGeometry().center();
    const QPoint centre = w.frameGeometry().center();
    QVERIFY2((centre - screenCentre).manhattanLength() <= 40,
             qPrintable(QStringLiteral("window centre %1,%2 screen centre %3,%4")
                            .arg(centre.x()).arg(centre.y()).arg(screenCentre.x()).arg(screenCentre.y())));
}

void TestKaltorDialog::pastedTextKeepsOnlyWhatWindows1252Holds() {
    Harness h;
    Probe w(h.context);
    w.show();
    w.text->setText(QStringLiteral("AB"));
    w.text->setCursorPosition(1);
    // The clipboard mixes characters Windows-1252 holds with ones it lacks; only the held ones are
    // inserted, at the cursor after A.
    QApplication::clipboard()->setText(QString::fromUtf8("x\xe4\xb8\xad\xf0\x9f\x98\x80y\xc3\xa9"));
    w.text->paste();
    QCOMPARE(w.text->text(), QString::fromUtf8("Axy\xc3\xa9") + QLatin1Char('B'));
    // Three characters kept after A leave the cursor at 4.
    QCOMPARE(w.text->cursorPosition(), 4);
    // One beep for the whole paste, however many characters were dropped.
    QCOMPARE(h.platform.beeps, 1);
    // What fits goes in without a word.
    QApplication::clipboard()->setText(QStringLiteral("ok"));
    w.text->paste();
    QCOMPARE(h.platform.beeps, 1);
    // A byte that is no Windows-1252 character, pasted as the C1 control it shows as.
    w.text->setText(QStringLiteral("AB"));
    w.text->setCursorPosition(1);
    QApplication::clipboard()->setText(QString::fromUtf8("p\xc2\x81q\xc2\x9d"));
    w.text->paste();
    QCOMPARE(w.text->text(), QStringLiteral("ApqB"));
    // Two such characters dropped, and again one beep for the paste.
    QCOMPARE(h.platform.beeps, 2);
}

// Pairs of Windows-1252 bytes and the Unicode text they stand for; each pair is checked in both
// directions.
void TestKaltorDialog::codePageConversion_data() {
    QTest::addColumn<QByteArray>("cp1252");
    QTest::addColumn<QString>("unicode");
    QTest::newRow("plain") << QByteArray("Loan 1") << QStringLiteral("Loan 1");
    QTest::newRow("e acute") << QByteArray("caf\xe9") << QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("euro in the 0x80 row") << QByteArray("\x80 5") << QString::fromUtf8("\xe2\x82\xac 5");
    QTest::newRow("pound and degree") << QByteArray("\xa3\xb0") << QString::fromUtf8("\xc2\xa3\xc2\xb0");
}

void TestKaltorDialog::codePageConversion() {
    QFETCH(QByteArray, cp1252);
    QFETCH(QString, unicode);
    QCOMPARE(ToQt(cp1252.toStdString()), unicode);
    // FromQt must give back exactly the bytes, so the conversion loses nothing on these rows.
    QCOMPARE(QByteArray::fromStdString(FromQt(unicode)), cp1252);
}

// Result codes and the text shown for each; 33 gives no text at all, and 32, with no wording of
// its own, is shown by its number.
void TestKaltorDialog::openDocumentFailureText_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    const QString h = QStringLiteral("/opt/kaltor/klhelp32.chm");
    QTest::newRow("success") << h << 33 << "";
    QTest::newRow("out of memory") << h << 0 << "Failed to open " + h + ". Out of Memory";
    QTest::newRow("file not found") << h << 2 << "Failed to open " + h + ". File Not Found";
    QTest::newRow("path not found") << h << 3 << "Failed to open " + h + ". Path Not Found";
    QTest::newRow("bad format") << h << 11 << "Failed to open " + h + ". Bad File Format";
    QTest::newRow("no association") << h << 31 << "Failed to open " + h + ". No association exists for this file type";
    // The extension check ignores case, as .Pdf gets the pdf wording in place of the general one
    // for code 31.
    QTest::newRow("no association for a pdf, any case")
        << "/w/DIV7EX.Pdf" << 31
        << "Failed to open /w/DIV7EX.Pdf. Is Adobe Acrobat Reader installed? If not please install it and try again";
    QTest::newRow("other failure") << h << 32 << "Failed to open " + h + ". Error 32";
    // A path beyond ASCII appears in the message as it was given.
    QTest::newRow("a path is shown as the system names it")
        << QString::fromUtf8("/home/Zo\xc3\xab \xe2\x82\xac/help.chm") << 2
        << QString::fromUtf8("Failed to open /home/Zo\xc3\xab \xe2\x82\xac/help.chm. File Not Found");
}

void TestKaltorDialog::openDocumentFailureText() {
    QFETCH(QString, path);
    QFETCH(int, result);
    QFETCH(QString, text);
    // The path goes through PathFromQt and the text back through ToQt, so the rows also check that
    // neither step changes the path.
    QCOMPARE(ToQt(OpenDocumentFailureText(PathFromQt(path), result)), text);
}

void TestKaltorDialog::openDocumentFailureIsTitledWithActiveWindow() {
    Harness h;
    // The message title is taken from the platform's active window caption, not from any window of
    // the test.
    h.platform.activeCaption = "Compound Interest";
    h.platform.openDocumentResult = 2;
    h.session.helpFile = "/opt/kaltor/help/index.html";
    ShowHelp(h.context);
    QVERIFY(h.platform.openedDocuments == std::vector<std::string>{"/opt/kaltor/help/index.html"});
    QCOMPARE(h.platform.messages.size(), std::size_t(1));
    QCOMPARE(ToQt(h.platform.messages[0].title), QStringLiteral("Compound Interest"));
    QVERIFY(h.platform.messages[0].kind == MessageKind::Warning);
    h.platform.Clear();
    // A result of 42 brings no message: it is treated as opened.
    h.platform.openDocumentResult = 42;
    ShowHelp(h.context);
    QVERIFY(h.platform.messages.empty());
}

KALTOR_TEST_MAIN(TestKaltorDialog)
#include "test_kaltordialog.moc"
