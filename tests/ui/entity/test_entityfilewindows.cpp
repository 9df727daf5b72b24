// The entity file windows through their object names: the Division 7A windows from the
// File menu of frmdiv7 and the capital gains windows through the functions frmcgtmain calls.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "../div7a/div7atestkit.h"
#include "cgt/registerfile.h"
#include "div7a/d7mfile.h"
#include "div7a/frmdiv7.h"
#include "entity/entityaccesswindow.h"
#include "entity/entityfilewindows.h"
#include "entity/entitystorewindow.h"
#include "entity/folderlists.h"
#include "entity/frm7datsav.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Each test builds its own session and window. The session `s` is declared first, so it already
// exists when the window and the two references below are initialised from its context.
struct Window {
    Div7aTestSession s;
    std::unique_ptr<frmdiv7> w = std::make_unique<frmdiv7>(s.context);
    // The case the window edits. Tests read calculated results, such as `minimumRepayment`,
    // straight from it rather than from the labels.
    Div7aCase& entity = s.context.cases.Get<Div7aCase>();
    // The file name, code and client of the last file stored or retrieved. Store and retrieve
    // update it, and Save File uses it to write without showing a window.
    CurrentEntityFile& current = s.context.cases.Get<CurrentEntityFile>();

    // Focus first, then `setText`, with a `Settle` after each so focus and text-change handlers
    // run in turn. No key events are sent, so a box's own key handling is not exercised here.
    void Type(const char* box, const QString& text) {
        auto* edit = Control<QLineEdit>(w.get(), box);
        edit->setFocus();
        Settle();
        edit->setText(text);
        Settle();
    }
    // A case typed as a user types it: the years, the names, the balance, a movement.
    void TypeCase(const QString& client) {
        // A year list's row is the year minus 1997, so row 16 is 2013; the retrieve check below
        // reads the current item's text back as "2013".
        Control<QListWidget>(w.get(), "lstys")->setCurrentRow(2013 - 1997);
        Control<QListWidget>(w.get(), "lstcy")->setCurrentRow(2016 - 1997);
        Type("txtdescr", client);
        Type("txtextra", QStringLiteral("Director's loan"));
        Type("txtobal", QStringLiteral("10000"));
        // Row 0 holds the opening balance, so row 1 column 0 is the first movement. The two `Cell`
        // calls fill its date and then its amount, and a negative amount is a repayment.
        w->Grid()->SetCurrentCell(1, 0);
        w->Grid()->FocusCell();
        Settle();
        Cell("01/10/2014");
        Cell("-2500.5");
        // Calculate sets `minimumRepayment` on the case, which the round-trip test compares after
        // reopening.
        Click(w.get(), "cmdcalc");
    }
    // Fires a menu action by object name. A modal window it opens runs inside `trigger`, so a
    // `ModalWatcher` must be set up before the call to answer it.
    void Trigger(const char* action) {
        Control<QAction>(w.get(), action)->trigger();
        Settle();
    }
    // The text of the last message recorded by the session's platform, or whatever `LastText`
    // gives when none was shown.
    QString Message() const { return QString::fromStdString(s.platform.LastText()); }
};

// Types a code into the store window and presses OK.
void StoreAs(QWidget* window, const QString& code) {
    // The code is set without key events. In the Save As test, OK starts disabled and is pressed
    // only after this text is in.
    auto* box = Control<QLineEdit>(window, "txtsave");
    box->setText(code);
    Click(window, "cmdok");
}

// The bytes a store should write for this case under the 'd' date settings. The tests compare
// whole files against them.
QByteArray CaseFileBytes(const Div7aCase& entity) {
    return QByteArray::fromStdString(D7mText(entity, DateSettingsFor('d')));
}

// Counts CRLF pairs, so a last line without CRLF would not be counted.
int LineCount(const QByteArray& bytes) { return static_cast<int>(bytes.count("\r\n")); }

CgtRegister SampleRegister() {
    CgtRegister reg;
    reg.clientName = "Zo\xEB Family Trust";
    reg.otherDetails = "Trustee";
    reg.yearEnd = "30/06/2024";
    reg.entityType = EntityType::SuperFund;
    ParcelRow row;
    row.code = "BHP";
    row.description = "BHP shares";
    row.quantity = 100;
    row.cost = 2500;
    reg.rows.push_back(row);
    return reg;
}

}  // namespace

class EntityFileWindowsTest : public QObject {
    Q_OBJECT

private slots:

    // Save As, Open and then Save File on one case; the second write must equal the first byte for
    // byte.
    void storeRetrieveStoreIsByteIdentical() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.TypeCase(QStringLiteral("Smith Pty Ltd"));
        // Kept to check that reopening the file recalculates the same minimum.
        const double repayment = t.entity.minimumRepayment;
        QVERIFY(repayment > 0);

        // Save As: the store window, with no current file and OK greyed out until a code is typed.
        ModalWatcher saveAs(t.w.get(), [&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frm7datsav"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Store Data File"));
            QCOMPARE(Control<QGroupBox>(modal, "f3dselect")->title(), QStringLiteral("Select File"));
            QCOMPARE(Control<QLineEdit>(modal, "txtsave")->text(), QString());
            // The code box caps entity codes at 10 characters.
            QCOMPARE(Control<QLineEdit>(modal, "txtsave")->maxLength(), 10);
            // OK starts disabled with the box empty. `StoreAs` then fills the box and clicks OK.
            QVERIFY(!Control<QPushButton>(modal, "cmdok")->isEnabled());
            QVERIFY(Control<QComboBox>(modal, "Drive1")->count() > 0);
            StoreAs(modal, QStringLiteral("SMITH"));
        });
        t.Trigger("mnusaveas");
        // The watcher's callback runs while the modal is open, so its record of object names is
        // polled until the window has been seen.
        QTRY_COMPARE(saveAs.seen, QStringList{QStringLiteral("frm7datsav")});
        const QByteArray first = ReadBytes(t.s.WorkFile("SMITH.D7M"));
        // 502 lines: the header, the dated opening row and 500 movement rows, the same layout the
        // ZOE file is built with below.
        QCOMPARE(LineCount(first), 502);
        QCOMPARE(first, CaseFileBytes(t.entity));
        // Storing also makes SMITH the current file, which is why Save File below writes without
        // asking.
        QCOMPARE(t.current.fileName, std::string("SMITH.D7M"));
        QCOMPARE(t.current.entityCode, std::string("SMITH"));

        // Open: the defaults first, then the case of the file, calculated again.
        ModalWatcher open(t.w.get(), [&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frm7datacc"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Retrieve Data File"));
            // The header's spacing lines up with the padded codes in the list.
            QCOMPARE(Control<QLabel>(modal, "lblcodename")->text(), QStringLiteral("Code                Name"));
            const QStringList lines = Items(Control<QListWidget>(modal, "List1"));
            // Each line is the code padded to 13 characters ("SMITH" plus eight spaces), then the
            // client's name, the whole padded to 70.
            QCOMPARE(lines, QStringList{QStringLiteral("SMITH        Smith Pty Ltd").leftJustified(70)});
            // The code box offers the current file's code, so OK alone opens SMITH.
            QCOMPARE(Control<QLineEdit>(modal, "txtfname")->text(), QStringLiteral("SMITH"));
            Click(modal, "cmdok");
        });
        t.Trigger("mnuopen");
        QTRY_COMPARE(open.seen, QStringList{QStringLiteral("frm7datacc")});
        // No message means the header and every row were read back without complaint.
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        QCOMPARE(LabelText(t.w.get(), "lblfile"), QStringLiteral("File Loaded: SMITH"));
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txtdescr")->text(), QStringLiteral("Smith Pty Ltd"));
        QCOMPARE(Control<QListWidget>(t.w.get(), "lstys")->currentItem()->text(), QStringLiteral("2013"));
        QCOMPARE(Control<QListWidget>(t.w.get(), "lstcy")->currentItem()->text(), QStringLiteral("2016"));
        // The reopened case is recalculated, and the same minimum is shown in `lblmyp` in the
        // module's money format.
        QCOMPARE(t.entity.minimumRepayment, repayment);
        QCOMPARE(LabelText(t.w.get(), "lblmyp"), QString::fromStdString(Div7aMoneyText(repayment)));

        // Save File: stored under the current file's code at once, byte for byte the same.
        ModalWatcher none(t.w.get(), [](QWidget* modal) { QFAIL(qPrintable(modal->objectName())); });
        t.Trigger("mnusave");
        QVERIFY(t.s.platform.messages.empty());
        QCOMPARE(ReadBytes(t.s.WorkFile("SMITH.D7M")), first);
    }

    void aFailedSaveLeavesThePreviousFile() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.TypeCase(QStringLiteral("Smith Pty Ltd"));
        ModalWatcher saveAs(t.w.get(), [](QWidget* modal) { StoreAs(modal, QStringLiteral("SMITH")); });
        t.Trigger("mnusaveas");
        QTRY_VERIFY(QFile::exists(QFile::decodeName(QByteArray::fromStdString(t.s.WorkFile("SMITH.D7M")))));
        const QByteArray before = ReadBytes(t.s.WorkFile("SMITH.D7M"));

        // Another field than the client's name: a file of another client would be asked about.
        t.Type("txtextra", QStringLiteral("Changed"));
        {
            // The disk fills up a thousand bytes into the file.
            FileSizeLimit limit(1000);
            // The write stops after 1000 bytes, far short of the 502-line file. The limit ends
            // with the enclosing block, before the checks.
            t.Trigger("mnusave");
        }
        // Exactly one error, under the program's message title.
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QCOMPARE(QString::fromStdString(t.s.platform.messages[0].title), QStringLiteral("KALTOR Message"));
        // The old file keeps its bytes, so a write that fails must not have emptied or replaced
        // SMITH.D7M.
        QCOMPARE(ReadBytes(t.s.WorkFile("SMITH.D7M")), before);
        // Hidden files are listed too, so no partly written file is left in the work folder beside
        // SMITH.D7M.
        QCOMPARE(QDir(QString::fromStdString(t.s.session.workDirectory)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("SMITH.D7M")});
    }

    // A code with a path separator or ".." must not store anything, inside or outside the work
    // folder.
    void aCodeThatLeavesTheWorkFolderIsRefused() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        bool stayedOpen = false;
        ModalWatcher saveAs(t.w.get(), [&](QWidget* modal) {
            StoreAs(modal, QStringLiteral("../x"));
            // Read before Cancel: the refused code leaves the store window open for another try.
            stayedOpen = modal->isVisible();
            Click(modal, "cmdcancel");
        });
        t.Trigger("mnusaveas");
        QTRY_VERIFY(!saveAs.seen.isEmpty());
        // Waits until the store window has closed and only the main window, if anything, is modal.
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == t.w.get());
        QVERIFY(stayedOpen);
        QVERIFY(t.Message().startsWith(QStringLiteral("The entity code \"../x\" cannot be used")));
        // `s.Path("x.D7M")` is where "../x" would land, one level above the work folder.
        QVERIFY(!QFile::exists(QFile::decodeName(QByteArray::fromStdString(t.s.Path("x.D7M")))));
        QVERIFY(QDir(QString::fromStdString(t.s.session.workDirectory)).isEmpty());
    }

    void theEntityListRetrievesAndDeletes() {
        Window t;
        // A file written by the original rules: quoted fields, CRLF, a Windows-1252 name.
        QByteArray zoe =
            "\"Other\",\"Zo\xEB Pty Ltd\",16,19,7,10000,1\r\n\"01/07/2014\",0,10000,10000,\"10,000.00\"\r\n";
        // 500 empty rows give the full 502-line layout, with each field quoted and each line
        // ending in CRLF.
        for (int row = 1; row <= 500; ++row) zoe += "\"\",\"\",\"\",\"\",\"\"\r\n";
        WriteBytes(t.s.WorkFile("ZOE.D7M"), zoe);
        // A file of 202 lines (rows 0 to 200).
        QByteArray shortFile = "\"\",\"Short File\",18,19,7,0,0\r\n\"01/07/2014\",0,0,0,\"\"\r\n";
        // 200 rows give 202 lines, shorter than a stored file. The last check expects it to open
        // without any message.
        for (int row = 1; row <= 200; ++row) shortFile += "\"\",\"\",\"\",\"\",\"\"\r\n";
        QCOMPARE(LineCount(shortFile), 202);
        WriteBytes(t.s.WorkFile("short.D7M"), shortFile);
        // A file of a header line only; the list needs nothing more to show its code and name.
        WriteBytes(t.s.WorkFile("ALPHA.D7M"), "\"\",\"Alpha\",18,19,7,0,0\r\n");
        QVERIFY(ShowAndActivate(t.w.get()));

        // Delete: the list, the question, and the window stays open with the rest.
        ModalWatcher remove(t.w.get(), [&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Delete Data File"));
            auto* list = Control<QListWidget>(modal, "List1");
            const QStringList lines = Items(list);
            // Three files, sorted by code. short.D7M is listed as SHORT, in upper case.
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines[0].left(5), QStringLiteral("ALPHA"));
            QCOMPARE(lines[1], QStringLiteral("SHORT        Short File").leftJustified(70));
            QCOMPARE(lines[2], QStringLiteral("ZOE          Zo\u00EB Pty Ltd").leftJustified(70));
            // Choosing a line fills the code box with its code.
            list->setCurrentRow(0);
            QCOMPARE(Control<QLineEdit>(modal, "txtfname")->text(), QStringLiteral("ALPHA"));
            // OK deletes ALPHA after a message and removes its line. The window stays open with
            // the other two until Cancel.
            Click(modal, "cmdok");
            QCOMPARE(Items(list).size(), 2);
            QVERIFY(modal->isVisible());
            Click(modal, "cmdcancel");
        });
        t.Trigger("mnudelete");
        QTRY_VERIFY(!remove.seen.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == t.w.get());
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        // The message names the folder and the code, without the extension.
        QCOMPARE(t.Message(), QString::fromStdString("You are Deleting\n" + t.s.session.workDirectory + "/ALPHA"));
        QVERIFY(!QFile::exists(QFile::decodeName(QByteArray::fromStdString(t.s.WorkFile("ALPHA.D7M")))));

        // The Windows-1252 name is read right; the short file opens without a message.
        t.s.platform.Clear();
        ModalWatcher openZoe(t.w.get(), [](QWidget* modal) {
            // After ALPHA is gone, row 0 is SHORT and row 1 is ZOE.
            Control<QListWidget>(modal, "List1")->setCurrentRow(1);
            Click(modal, "cmdok");
        });
        t.Trigger("mnuopen");
        QTRY_COMPARE(Control<QLineEdit>(t.w.get(), "txtdescr")->text(), QStringLiteral("Zo\u00EB Pty Ltd"));
        // The case keeps the name as the file's single byte, while the box shows it converted to
        // the Unicode character.
        QCOMPARE(t.entity.clientName, std::string("Zo\xEB Pty Ltd"));
        QCOMPARE(LabelText(t.w.get(), "lblfile"), QStringLiteral("File Loaded: ZOE"));
        ModalWatcher openShort(t.w.get(), [](QWidget* modal) {
            // A lower-case code typed in the box still finds short.D7M.
            Control<QListWidget>(modal, "List1")->item(0)->setSelected(true);
            Control<QLineEdit>(modal, "txtfname")->setText(QStringLiteral("short"));
            Click(modal, "cmdok");
        });
        t.Trigger("mnuopen");
        QTRY_COMPARE(Control<QLineEdit>(t.w.get(), "txtdescr")->text(), QStringLiteral("Short File"));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
    }

    // OK with a folder highlighted in Dir1 changes folder instead of opening a file, and the
    // change stays after Cancel.
    void theDirectoryListsSetTheWorkFolder() {
        Div7aTestSession s;
        QDir(QString::fromStdString(s.session.workDirectory)).mkdir(QStringLiteral("sub"));
        const std::string sub = s.session.workDirectory + "/sub";
        WriteBytes(sub + "/INSUB.D7M", "\"\",\"In the sub folder\",18,19,7,0,0\r\n");
        bool stayedOpen = false;
        int listed = 0;
        // No parent window is given, so the watcher answers any modal that appears.
        ModalWatcher open(nullptr, [&](QWidget* modal) {
            auto* dirs = Control<QListWidget>(modal, "Dir1");
            for (int i = 0; i < dirs->count(); ++i)
                if (dirs->item(i)->text().trimmed() == QStringLiteral("sub")) dirs->setCurrentRow(i);
            // OK with another folder highlighted opens that folder and does nothing else.
            Click(modal, "cmdok");
            // Only INSUB.D7M is listed, so the file list now reads the sub folder.
            listed = static_cast<int>(Items(Control<QListWidget>(modal, "List1")).size());
            stayedOpen = modal->isVisible();
            Click(modal, "cmdcancel");
        });
        // Cancel returns false, but the session's work folder is left at the sub folder chosen
        // above.
        QVERIFY(!OpenDiv7aFileWindow(s.context, nullptr, EntityFileMode::Retrieve));
        QCOMPARE(s.session.workDirectory, sub);
        QCOMPARE(listed, 1);
        QVERIFY(stayedOpen);
        QVERIFY(s.platform.messages.empty());
    }

    void aMissingWorkFolderFallsBackToTheProgramDirectory() {
        Div7aTestSession s;
        // A work folder that does not exist.
        s.session.workDirectory = s.Path("gone");
        // The folder is checked while the window is being built, so the message is recorded before
        // it is ever shown.
        frm7datsav window(s.context);
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(s.platform.messages[0].text), QStringLiteral("Path Not Found"));
        QVERIFY(s.platform.messages[0].kind == MessageKind::Error);
        // The work folder is held without a trailing slash, so one is added to compare with the
        // program's data folder.
        QCOMPARE(s.session.workDirectory + "/", std::string(KALTOR_BINARY_DIR "/data/"));
        QCOMPARE(window.Folders().Directory() + "/", std::string(KALTOR_BINARY_DIR "/data/"));
    }

    void theCapitalGainsInstances() {
        Div7aTestSession s;
        CgtRegister reg = SampleRegister();

        // frmdatsav: the register under a typed code.
        ModalWatcher save(nullptr, [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frmdatsav"));
            QCOMPARE(Control<QGroupBox>(modal, "f3dselect")->title(), QStringLiteral("Select Data File"));
            StoreAs(modal, QStringLiteral("ABC"));
        });
        // The outcome reports whether the register was stored, whether the write failed, and the
        // path used.
        const EntityStoreOutcome stored = OpenCgtStoreWindow(s.context, reg, nullptr);
        QVERIFY(stored.stored && !stored.failed);
        QCOMPARE(stored.path, std::filesystem::path(s.WorkFile("ABC.DCM")));
        const QByteArray bytes = ReadBytes(s.WorkFile("ABC.DCM"));
        QCOMPARE(bytes, QByteArray::fromStdString(RegisterFileText(reg, s.session.dates)));
        // The capital gains store updates the same current-file record as the Division 7A windows.
        QCOMPARE(s.context.cases.Get<CurrentEntityFile>().fileName, std::string("ABC.DCM"));

        // "&Save" of a register with its own file writes it without a window.
        reg.otherDetails = "Changed";
        {
            ModalWatcher none(nullptr, [](QWidget* modal) { QFAIL(qPrintable(modal->objectName())); });
            // Given the register's own path, the save writes at once. The watcher fails the test
            // if any window appears.
            QVERIFY(SaveCgtRegister(s.context, reg, nullptr, stored.path).stored);
        }
        QCOMPARE(ReadBytes(s.WorkFile("ABC.DCM")), QByteArray::fromStdString(RegisterFileText(reg, s.session.dates)));
        QVERIFY(s.platform.messages.empty());

        // frmdatacc: the list, the password box, retrieve.
        WriteBytes(s.WorkFile("BROKEN.DCM"), "0,\"\"");
        // Filled only by a retrieve that succeeds.
        CgtRegister loaded;
        ModalWatcher open(nullptr, [](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("frmdatacc"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Select Data File to Process"));
            QCOMPARE(Control<QGroupBox>(modal, "f3dlist")->title(), QStringLiteral("Select from &List Below"));
            QCOMPARE(Control<QLabel>(modal, "lblcodename")->text(), QStringLiteral("Code            Name"));
            QVERIFY(Control<QListWidget>(modal, "List1")->font().bold());
            auto* password = Control<QLineEdit>(modal, "txtpword");
            // The password box takes at most six characters and shows them masked.
            QCOMPARE(password->maxLength(), 6);
            QVERIFY(password->echoMode() == QLineEdit::Password);
            // ABC sorts before BROKEN, whose header ends too soon: the list stops there.
            QCOMPARE(Items(Control<QListWidget>(modal, "List1")),
                     QStringList{QStringLiteral("ABC        Zo\u00EB Family Trust").leftJustified(72)});
            // No line is chosen here; OK opens ABC, the file the register was just stored under.
            Click(modal, "cmdok");
        });
        QCOMPARE(OpenCgtFileWindow(s.context, loaded, nullptr, EntityFileMode::Retrieve),
                 std::optional(std::filesystem::path(s.WorkFile("ABC.DCM"))));
        // The loaded register equals the one last saved, including the changed `otherDetails`.
        QCOMPARE(loaded, reg);
        // Listing hit BROKEN.DCM, whose header ends early, and gave one message naming the file.
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(s.platform.messages[0].text),
                 QString::fromStdString("End of File - " + s.session.workDirectory +
                                        "/BROKEN.DCM\nThis file needs to be deleted."));

        // Cancel leaves the register, its rows included, as it was.
        CgtRegister kept = SampleRegister();
        // Extra rows make any change by a cancelled retrieve, including a shrunk row list, visible
        // in the comparison.
        kept.rows.resize(3);
        const CgtRegister before = kept;
        ModalWatcher cancel(nullptr, [](QWidget* modal) { Click(modal, "cmdcancel"); });
        // Cancel returns no path and must not touch the register passed in.
        QVERIFY(!OpenCgtFileWindow(s.context, kept, nullptr, EntityFileMode::Retrieve));
        QCOMPARE(kept, before);

        // One current file for both modules: the Division 7A store offers the register's code.
        frm7datsav div7a(s.context);
        // The Division 7A store window offers ABC, the code of the current file, even though that
        // file is a capital gains one.
        QCOMPARE(Control<QLineEdit>(&div7a, "txtsave")->text(), QStringLiteral("ABC"));
    }
    // Enter presses OK in each store and retrieve window, as in the text-file window:
    // after a code typed in its box, or a line chosen in the list.
    void enterPressesOk() {
        // `box` names the widget that gets the keys. A null `text` means a list, where Down then
        // Up chooses its first line whatever was highlighted.
        struct Case {
            const char* name;
            const char* window;
            const char* box;   // typed into, then Enter; or, with no text, the list line chosen
            const char* text;  // nothing: Down and Up in the list to choose its first line
        };
        const Case cases[] = {
            {"Division 7A store, code typed", "frm7datsav", "txtsave", "ENTER"},
            {"capital gains store, code typed", "frmdatsav", "txtsave", "ENTER"},
            {"Division 7A retrieve, code typed", "frm7datacc", "txtfname", "JONES"},
            {"Division 7A retrieve, line chosen", "frm7datacc", "List1", nullptr},
            {"capital gains retrieve, code typed", "frmdatacc", "txtfname", "JONES"},
            {"capital gains retrieve, password typed", "frmdatacc", "txtpword", "secret"},
            {"capital gains retrieve, line chosen", "frmdatacc", "List1", nullptr},
        };
        // A fresh session for each case, so files and the current file do not carry over between
        // cases.
        for (const Case& c : cases) {
            Div7aTestSession s;
            CgtRegister reg;
            // JONES exists in both formats, so each retrieve window lists exactly one line.
            WriteBytes(s.WorkFile("JONES.D7M"), "\"\",\"Jones Family Trust\",18,19,7,0,0\r\n");
            CgtRegister jones = SampleRegister();
            jones.clientName = "Jones Family Trust";
            WriteBytes(s.WorkFile("JONES.DCM"), QByteArray::fromStdString(RegisterFileText(jones, s.session.dates)));
            bool leftOpen = false;
            ModalWatcher watcher(nullptr, [&](QWidget* modal) {
                QWidget* target = modal->findChild<QWidget*>(QString::fromLatin1(c.box));
                target->setFocus();
                Settle();
                if (c.text) {
                    QTest::keyClicks(target, QString::fromLatin1(c.text));
                } else {
                    QTest::keyClick(target, Qt::Key_Down);
                    QTest::keyClick(target, Qt::Key_Up);
                }
                // Return goes to the focused box or list. Each case passes only if this alone
                // closes the window by way of OK.
                QTest::keyClick(target, Qt::Key_Return);
                Settle();
                leftOpen = modal->isVisible();
                // A window still open is rejected so the open call returns, and `leftOpen` then
                // fails the case.
                if (leftOpen) static_cast<QDialog*>(modal)->reject();
            });
            const QByteArray window(c.window);
            bool done = false;
            // `false` here, where the Save File case below passes `true`. The check on `seen`
            // needs the store window to have been shown.
            if (window == "frm7datsav") done = OpenDiv7aStoreWindow(s.context, nullptr, false).stored;
            if (window == "frmdatsav") done = OpenCgtStoreWindow(s.context, reg, nullptr).stored;
            if (window == "frm7datacc") done = OpenDiv7aFileWindow(s.context, nullptr, EntityFileMode::Retrieve);
            if (window == "frmdatacc")
                done = OpenCgtFileWindow(s.context, reg, nullptr, EntityFileMode::Retrieve).has_value();
            QVERIFY2(watcher.seen == QStringList{QString::fromLatin1(c.window)}, c.name);
            QVERIFY2(!leftOpen, c.name);
            QVERIFY2(done, c.name);
            // Store cases must have written a non-empty ENTER file; retrieve cases must have
            // loaded the Jones client.
            if (window.endsWith("datsav")) {
                const std::string file = window == "frm7datsav" ? "ENTER.D7M" : "ENTER.DCM";
                QVERIFY2(!ReadBytes(s.WorkFile(QString::fromStdString(file))).isEmpty(), c.name);
            } else {
                const std::string client = window == "frm7datacc" ? s.context.cases.Get<Div7aCase>().clientName
                                                                  : reg.clientName;
                QVERIFY2(client == "Jones Family Trust", c.name);
            }
        }
    }

    // A file of another client under the code asked for is replaced only after a question
    // naming that client; No leaves it as it was and the window open for another code.
    void storingOverAnotherClientsFileAsksFirst() {
        // The same rule is checked for the Division 7A and the capital gains store windows.
        for (const char* window : {"frm7datsav", "frmdatsav"}) {
            const bool div7a = QByteArray(window) == "frm7datsav";
            const QString file = div7a ? QStringLiteral("JONES.D7M") : QStringLiteral("JONES.DCM");
            Div7aTestSession s;
            CgtRegister reg = SampleRegister();
            // Both modules carry the same client, so the question names that client in either
            // case.
            s.context.cases.Get<Div7aCase>().clientName = reg.clientName;
            CgtRegister jones = SampleRegister();
            jones.clientName = "Jones Family Trust";
            // A Division 7A header line is enough to tell whose file it is.
            const QByteArray theirs = div7a ? QByteArray("\"\",\"Jones Family Trust\",18,19,7,0,0\r\n")
                                            : QByteArray::fromStdString(RegisterFileText(jones, s.session.dates));
            WriteBytes(s.WorkFile(file), theirs);
            // Runs the store window of the module under test and reports whether it stored.
            const auto store = [&] {
                return div7a ? OpenDiv7aStoreWindow(s.context, nullptr, false).stored
                             : OpenCgtStoreWindow(s.context, reg, nullptr).stored;
            };

            bool stayedOpen = false;
            ModalWatcher refuse(nullptr, [&](QWidget* modal) {
                StoreAs(modal, QStringLiteral("JONES"));
                stayedOpen = modal->isVisible();
                Click(modal, "cmdcancel");
            });
            // Answers given in turn to the platform's questions.
            s.platform.answers = {MessageAnswer::No};
            QVERIFY2(!store(), window);
            QVERIFY2(stayedOpen, window);
            // No leaves the other client's file exactly as it was.
            QCOMPARE(ReadBytes(s.WorkFile(file)), theirs);
            QCOMPARE(s.platform.messages.size(), std::size_t(1));
            const RecordingPlatform::Message& question = s.platform.messages[0];
            QVERIFY(question.kind == MessageKind::WarningQuestion && question.buttons == MessageButtons::YesNo);
            // The question names the full path, the client in the file and the client about to be
            // stored.
            QCOMPARE(QString::fromStdString(question.text),
                     QString::fromStdString("The file\n" + s.WorkFile(file) +
                                            "\nholds the data of Jones Family Trust.\n\n"
                                            "Replace it with the data of Zo\xEB Family Trust?"));

            // Yes replaces it; the file then holds this client, and storing again asks nothing.
            s.platform.Clear();
            // Yes lets the store replace the file.
            s.platform.answers = {MessageAnswer::Yes};
            ModalWatcher replace(nullptr, [](QWidget* modal) { StoreAs(modal, QStringLiteral("JONES")); });
            QVERIFY2(store(), window);
            QVERIFY(ReadBytes(s.WorkFile(file)) != theirs);
            s.platform.Clear();
            // JONES.D7M or JONES.DCM now holds this client, so storing over it again asks nothing.
            ModalWatcher again(nullptr, [](QWidget* modal) { StoreAs(modal, QStringLiteral("JONES")); });
            QVERIFY2(store(), window);
            QVERIFY(s.platform.messages.empty());
        }

        // Save File of the Division 7A window under the code of the last capital gains file:
        // No to the question shows the store window, to choose another code.
        Div7aTestSession s;
        s.context.cases.Get<Div7aCase>().clientName = "Smith Pty Ltd";
        // The current file is set as if a capital gains file, JONES.DCM, was the last one stored
        // or retrieved.
        s.context.cases.Get<CurrentEntityFile>() = {"JONES.DCM", "JONES", "Jones Family Trust"};
        const QByteArray theirs("\"\",\"Jones Family Trust\",18,19,7,0,0\r\n");
        WriteBytes(s.WorkFile("JONES.D7M"), theirs);
        // The answer given when Save File finds JONES.D7M holding another client.
        s.platform.answers = {MessageAnswer::No};
        QString offered;
        ModalWatcher shown(nullptr, [&](QWidget* modal) {
            offered = Control<QLineEdit>(modal, "txtsave")->text();
            Click(modal, "cmdcancel");
        });
        // `true` is the Save File path. It tries the current code at once; after No it shows the
        // store window offering JONES, and Cancel there stores nothing.
        QVERIFY(!OpenDiv7aStoreWindow(s.context, nullptr, true).stored);
        QCOMPARE(shown.seen, QStringList{QStringLiteral("frm7datsav")});
        QCOMPARE(offered, QStringLiteral("JONES"));
        // Neither the question nor the store window wrote to the other client's file.
        QCOMPARE(ReadBytes(s.WorkFile("JONES.D7M")), theirs);
    }
};

KALTOR_TEST_MAIN(EntityFileWindowsTest)
#include "test_entityfilewindows.moc"
