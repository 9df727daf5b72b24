// The relocation window through its object names: the list and its marks, the type and
// location options, copy and move, the question before a file is replaced, a copy that
// fails, and the work folder put back on closing.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "../div7a/div7atestkit.h"
#include "entity/folderlists.h"
#include "entity/frmrelocate.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Each test builds a fresh fixture. Its members are set up in declaration order, so the session
// and its scratch folder exist before the constructor writes into them. All four work files are
// written before the window is constructed, so whenever the window reads the work folder it finds
// them.
struct Window {
    Div7aTestSession s;
    std::string target;
    std::unique_ptr<frmrelocate> w;

    Window() {
        // The target folder must exist before ChooseNewLocation hands it to the folder lists,
        // because that helper verifies that SetDirectory succeeds.
        QDir(s.scratch.path()).mkpath(QStringLiteral("target"));
        target = s.Path("target");
        // The two D7M files differ in the case of their names. The list shows both names
        // upper-cased (JONES, SMITH), while the In checks below use each name exactly as it was
        // written here.
        WriteBytes(s.WorkFile("SMITH.D7M"), "\"\",\"Smith\",18,19,7,0,0\r\n");
        WriteBytes(s.WorkFile("jones.d7m"), "\"\",\"Jones\",18,19,7,0,0\r\n");
        WriteBytes(s.WorkFile("ABC.DCM"), "0,\"\",\"Abc\",\"\",\"\"\r\n");
        // This text file has no entity extension, and the list is expected to hold only the other
        // three files.
        WriteBytes(s.WorkFile("NOTES.TXT"), "not an entity");
        w = std::make_unique<frmrelocate>(s.context);
    }
    // The list is looked up by object name on each call rather than kept as a pointer.
    QListWidget* List() const { return Control<QListWidget>(w.get(), "list1"); }
    void Mark(int row) {
        QListWidget* list = List();
        // A click at the centre of the row's visual rectangle toggles that row's mark. Settle then
        // lets the resulting events run before the test reads the row text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        Settle();
    }
    // Sets the directory of the window's folder lists and then emits DirectoryChosen, as a double
    // click in the lists would. The window takes its location from that signal, not from
    // SetDirectory alone.
    void ChooseNewLocation(const std::string& folder) {
        QVERIFY(w->Folders().SetDirectory(folder));
        // As a double click on a folder ends: the location being chosen follows the lists.
        Q_EMIT w->Folders().DirectoryChosen();
        Settle();
    }
    // Returns the text of the last message the platform recorded. Tests read it to see the
    // question or error raised by the last click.
    QString Message() const { return QString::fromStdString(s.platform.LastText()); }
    bool In(const std::string& folder, const char* name) const {
        // Joins folder and name with a slash and converts the result with QFile::decodeName, so
        // the existence check uses the same name encoding as the file system calls.
        return QFile::exists(QFile::decodeName(QByteArray::fromStdString(folder + "/" + name)));
    }
};

}  // namespace

class FrmRelocateTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheEntityFilesOfTheWorkFolder() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Relocate Entities"));
        // The defaults are all entity types, the new-location option, and copy rather than move.
        // The completion label stays hidden until an operation finishes.
        QVERIFY(Control<QRadioButton>(t.w.get(), "o3dall")->isChecked());
        QVERIFY(Control<QRadioButton>(t.w.get(), "o3dloc")->isChecked());
        QVERIFY(!Control<QCheckBox>(t.w.get(), "c3derase")->isChecked());
        QVERIFY(!Control<QLabel>(t.w.get(), "p3dfin")->isVisible());
        QCOMPARE(LabelText(t.w.get(), "lblcurrent"), QString::fromStdString(t.s.session.workDirectory));
        QCOMPARE(LabelText(t.w.get(), "lblfname"), QString());
        QCOMPARE(LabelText(t.w.get(), "lblnew"), QStringLiteral("New Location for Entities"));
        QVERIFY(LabelText(t.w.get(), "lblhead").contains(QStringLiteral("you are asked before")));
        // removeDuplicates returns the number of entries it removed, so 0 means no access key is
        // used twice in the window.
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.removeDuplicates(), 0);

        // Capital gains files first, each type by name; selecting the first line marks nothing.
        const QStringList lines = Items(t.List());
        // Three lines, because NOTES.TXT is left out. Each line is a two-character mark column,
        // then the type padded to a fixed width, then the upper-cased name. JONES sorts before
        // SMITH even though jones.d7m was written in lower case.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("  CGT        ABC"));
        QCOMPARE(lines[1], QStringLiteral("  DIV7       JONES"));
        QCOMPARE(lines[2], QStringLiteral("  DIV7       SMITH"));
        QCOMPARE(LabelText(t.w.get(), "lbllist"), QStringLiteral("  &Type       File Name"));
        // A click marks a line, another unmarks it.
        t.Mark(2);
        QCOMPARE(t.List()->item(2)->text(), QStringLiteral("* DIV7       SMITH"));
        t.Mark(2);
        QCOMPARE(t.List()->item(2)->text(), QStringLiteral("  DIV7       SMITH"));

        // "Select Division 7 Data Files" lists only the D7M files.
        Control<QRadioButton>(t.w.get(), "o3ddiv7")->click();
        Settle();
        QCOMPARE(Items(t.List()).size(), 2);
        QVERIFY(Items(t.List())[0].startsWith(QStringLiteral("  DIV7")));
        Control<QRadioButton>(t.w.get(), "o3dcgt")->click();
        Settle();
        QCOMPARE(Items(t.List()).size(), 1);
    }

    // Neither refusal reaches the relocation question. With nothing marked the window says so.
    // With a line marked but no new location chosen, the window refuses with the same-location
    // message. That is why exactly two messages are recorded.
    void refusesBeforeAsking() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        Click(t.w.get(), "cmdok");
        QCOMPARE(t.Message(), QStringLiteral("No Entities have been selected to Move"));
        t.Mark(0);
        Click(t.w.get(), "cmdok");
        QCOMPARE(t.Message(), QStringLiteral("You Cannot Relocate to Same Disk Location"));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
    }

    // The mark is drawn where the user looks, however narrow the list: a marked line
    // starts with it. Marked by click or space bar, the files relocated are those marked.
    void theMarkIsSeenAndTheMarkedFilesAreRelocated_data() {
        // A width of 0 leaves the list as the window lays it out. A width of 160 pins both the
        // minimum and maximum width, so the list is narrower than its lines.
        QTest::addColumn<int>("listWidth");
        QTest::newRow("as the window opens") << 0;
        QTest::newRow("narrow list") << 160;
    }
    void theMarkIsSeenAndTheMarkedFilesAreRelocated() {
        QFETCH(int, listWidth);
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QListWidget* list = t.List();
        if (listWidth > 0) {
            list->setMinimumWidth(listWidth);
            list->setMaximumWidth(listWidth);
            Settle();
        }
        t.ChooseNewLocation(t.target);
        // Row 0 is marked by a mouse click and row 2 by the space bar on the current row, so both
        // ways of marking are covered.
        t.Mark(0);
        list->setFocus();
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Space);
        for (int row : {0, 2}) {
            const QString text = list->item(row)->text();
            // The mark must be present somewhere in the line text; the failure message prints the
            // line.
            const qsizetype at = text.indexOf(QLatin1Char('*'));
            QVERIFY2(at >= 0, qPrintable(text));
            // The mark ends inside the visible part of its line.
            const QRect line = list->visualItemRect(list->item(row));
            // The right edge of the mark is the row's left edge plus the pixel width of the text
            // up to and including the '*'. For example, a row starting at x 2 whose prefix "* " up
            // to the star measures 7 pixels ends at 9. That value must not exceed the viewport
            // width.
            const int end = line.left() + list->fontMetrics().horizontalAdvance(text.left(at + 1));
            QVERIFY2(end <= list->viewport()->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(end).arg(list->viewport()->width())));
        }
        // The unmarked middle row (JONES) carries no mark, and below it is the one file left out
        // of the copy.
        QVERIFY(!list->item(1)->text().contains(QLatin1Char('*')));
        Click(t.w.get(), "cmdok");
        QVERIFY(t.In(t.target, "ABC.DCM"));
        QVERIFY(!t.In(t.target, "jones.d7m"));
        QVERIFY(t.In(t.target, "SMITH.D7M"));
    }

    void copiesAndMovesTheMarkedFiles() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.ChooseNewLocation(t.target);
        // NewLocation reports the chosen folder, and lblfname shows the same path.
        QCOMPARE(t.w->NewLocation(), t.target);
        QCOMPARE(LabelText(t.w.get(), "lblfname"), QString::fromStdString(t.target));
        // The list belongs to the current location whatever the lists show.
        t.Mark(0);
        t.Mark(2);
        Click(t.w.get(), "cmdok");
        // Exactly one message, the relocation question. The target folder was empty, so no replace
        // question was needed.
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QCOMPARE(t.Message(), QStringLiteral("If you Accept, the Nominated Entities will be moved from the Current "
                                             "Location to the Newly Selected Location\n\nAre you sure that you want to "
                                             "Proceed (Y/N)?"));
        QVERIFY(t.In(t.target, "ABC.DCM"));
        QVERIFY(t.In(t.target, "SMITH.D7M"));
        QVERIFY(!t.In(t.target, "jones.d7m"));
        // With c3derase unchecked the operation copies, so the source file is still in the work
        // folder.
        QVERIFY(t.In(t.s.session.workDirectory, "SMITH.D7M"));
        QVERIFY(Control<QLabel>(t.w.get(), "p3dfin")->isVisible());
        QCOMPARE(LabelText(t.w.get(), "p3dfin"), QStringLiteral("OPERATION COMPLETE"));
        // The list is built again: no marks.
        for (const QString& line : Items(t.List())) QVERIFY(line.startsWith(QLatin1Char(' ')));

        // Moving: copied, then erased from the current location.
        Control<QCheckBox>(t.w.get(), "c3derase")->setChecked(true);
        t.Mark(1);
        Click(t.w.get(), "cmdok");
        QVERIFY(t.Message().contains(
            QStringLiteral("and the Nominated Entities will be erased from the Current Location")));
        QVERIFY(t.In(t.target, "jones.d7m"));
        QVERIFY(!t.In(t.s.session.workDirectory, "jones.d7m"));
        QCOMPARE(Items(t.List()).size(), 2);
    }

    void aCopyOntoAnExistingFileAsksFirst() {
        Window t;
        // The target already holds a SMITH.D7M with different content, which forces the replace
        // question.
        WriteBytes(t.target + "/SMITH.D7M", "kept");
        QVERIFY(ShowAndActivate(t.w.get()));
        t.ChooseNewLocation(t.target);
        t.Mark(2);
        // Yes to relocating, No to replacing.
        t.s.platform.answers = {MessageAnswer::Yes, MessageAnswer::No};
        Click(t.w.get(), "cmdok");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
        // The replace question is the second message and names both the file and the full target
        // path.
        QCOMPARE(QString::fromStdString(t.s.platform.messages[1].text),
                 QString::fromStdString("The file SMITH.D7M already exists in " + t.target +
                                        "\nDo you want to replace it with the file from the current location?"));
        // Answering No leaves the existing target file byte for byte as it was.
        QCOMPARE(ReadBytes(t.target + "/SMITH.D7M"), QByteArray("kept"));
        // Yes replaces it.
        t.Mark(2);
        Click(t.w.get(), "cmdok");
        // After a Yes, the target file's bytes equal those of the work file.
        QCOMPARE(ReadBytes(t.target + "/SMITH.D7M"), ReadBytes(t.s.WorkFile("SMITH.D7M")));
    }

    void aFailedCopyOrMoveLeavesTheSourceUntouched() {
        Window t;
        // A file larger than the disk lets the copy grow.
        WriteBytes(t.s.WorkFile("BIG.D7M"), QByteArray(4000, 'x'));
        QVERIFY(ShowAndActivate(t.w.get()));
        // With only D7M files listed, BIG sorts before JONES and SMITH, so row 0 marked below is
        // BIG.D7M.
        Control<QRadioButton>(t.w.get(), "o3ddiv7")->click();
        t.ChooseNewLocation(t.target);
        Control<QCheckBox>(t.w.get(), "c3derase")->setChecked(true);
        t.Mark(0);
        {
            // The size limit lasts only for this scope, so it covers the click that copies and not
            // the reads that check the result afterwards.
            FileSizeLimit limit(1000);
            Click(t.w.get(), "cmdok");
        }
        // Two messages are recorded: the relocation question, then an error naming the file that
        // was not relocated.
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
        QVERIFY(t.s.platform.messages[1].kind == MessageKind::Error);
        QVERIFY(t.Message().startsWith(
            QStringLiteral("Not every Nominated Entity was relocated:\nBIG.D7M was not relocated")));
        // Although c3derase asked for a move, the source keeps all 4000 bytes.
        QCOMPARE(ReadBytes(t.s.WorkFile("BIG.D7M")), QByteArray(4000, 'x'));
        // Listing files including hidden ones finds nothing, so no partial copy is left in the
        // target.
        QCOMPARE(QDir(QString::fromStdString(t.target)).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The completion label stays hidden after a failure.
        QVERIFY(!Control<QLabel>(t.w.get(), "p3dfin")->isVisible());
    }

    void theCurrentLocationCanChangeAndIsPutBack() {
        Window t;
        const std::string opening = t.s.session.workDirectory;
        WriteBytes(t.target + "/OTHER.D7M", "\"\",\"Other\",18,19,7,0,0\r\n");
        QVERIFY(ShowAndActivate(t.w.get()));
        // The current-location option switches the lists to choosing the work folder. The label
        // changes and the list is emptied until a folder is chosen.
        Control<QRadioButton>(t.w.get(), "o3dcurr")->click();
        Settle();
        QCOMPARE(LabelText(t.w.get(), "lblnew"), QStringLiteral("Current Location for Entities"));
        QCOMPARE(t.List()->count(), 0);
        t.ChooseNewLocation(t.target);
        // Choosing a folder in this mode changes the session's work directory itself. The list
        // then shows that folder's entities, here only OTHER.
        QCOMPARE(t.s.session.workDirectory, t.target);
        QCOMPARE(LabelText(t.w.get(), "lblcurrent"), QString::fromStdString(t.target));
        QCOMPARE(Items(t.List()), QStringList{QStringLiteral("  DIV7       OTHER")});
        // Quick select goes back to the folder the window opened on.
        Click(t.w.get(), "cmddef");
        QCOMPARE(t.s.session.workDirectory, opening);
        // The work folder is changed once more, and closing with Escape must still restore the
        // folder the window opened on.
        t.ChooseNewLocation(t.target);
        Key(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.s.session.workDirectory, opening);
    }
};

KALTOR_TEST_MAIN(FrmRelocateTest)
#include "test_frmrelocate.moc"
