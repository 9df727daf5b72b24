// The CPI window through its object names: 99 years of four quarters, the row it opens
// on, the 320 limit, where Enter goes, and Accept saving the user's own copy of the table
// (the shipped one is never written; a save that fails keeps the copy saved before).
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "cgt/frmcgtadd.h"
#include "cgt/frmcpi.h"
#include "cgttestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

enum Col { kYear, kMarch, kJune, kSeptember, kDecember };
constexpr int kRow1990 = 1990 - 1950;

struct Window {
    CgtTestSession s;
    std::unique_ptr<frmcpi> w;
    DataGrid* grid = nullptr;

    explicit Window(const char* sessionDate = "15/08/2010") : s(sessionDate) { Open(); }
    void Open() {
        w = std::make_unique<frmcpi>(s.context);
        grid = w->Grid();
    }
    QString Shown(int row, int column) const { return kaltor::Shown(grid, row, column); }
    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        grid->FocusCell();
        Settle();
    }
    void Put(int row, int column, const char* text) {
        StartAt(row, column);
        Cell(text);
    }
    void At(int row, int column) const {
        QCOMPARE(grid->CurrentRow(), row);
        QCOMPARE(grid->CurrentColumn(), column);
    }
    QString Message() const { return QString::fromStdString(s.platform.LastText()); }
    float Entry(int year, int quarter) const { return s.reg.cpi.Entry(year - 1949, quarter); }
    QStringList UserFolder() const {
        return QDir(QString::fromStdString(s.session.userDataDirectory)).entryList(QDir::Files | QDir::Hidden);
    }
};

// The shipped file with one line changed: the user's copy as it should be saved.
QByteArray ShippedWith(const QByteArray& line, const QByteArray& replacement) {
    QByteArray bytes = ShippedCpiFile();
    const qsizetype at = bytes.indexOf("\r\n" + line + "\r\n");
    if (at < 0) qFatal("the shipped CPI table has no line %s", line.constData());
    bytes.replace(at + 2, line.size(), replacement);
    return bytes;
}

}  // namespace

class FrmCpiTest : public QObject {
    Q_OBJECT

private slots:
    void showsNinetyNineYearsOfTheShippedTable() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->objectName(), QStringLiteral("frmcpi"));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Capital Gains System"));
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dcpi")->title(), QStringLiteral("Update CPI Figures"));
        QCOMPARE(Control<QPushButton>(t.w.get(), "cmdAccept")->text(), QStringLiteral("&Accept"));
        QCOMPARE(Control<QPushButton>(t.w.get(), "cmdcancel")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(t.grid->RowCount(), 99);
        const QStringList captions{"Year", "March Quarter", "June Quarter", "Sept Quarter", "Dec Quarter"};
        QCOMPARE(t.grid->ColumnCount(), captions.size());
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(t.grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        QCOMPARE(t.Shown(0, kYear), QStringLiteral("1950"));
        QCOMPARE(t.Shown(98, kYear), QStringLiteral("2048"));
        // The published figures (1989-90 = 100): tax began in the September quarter 1985,
        // and indexation froze at 123.4 in the September quarter 1999.
        const QStringList y1985{"1985", "0", "0", "71.3", "72.7"};
        const QStringList y1990{"1990", "100.9", "102.5", "103.3", "106"};
        const QStringList y1999{"1999", "121.8", "122.3", "123.4", "123.4"};
        const QStringList y2048{"2048", "123.4", "123.4", "123.4", "123.4"};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(t.Shown(35, c), y1985[c]);
            QCOMPARE(t.Shown(kRow1990, c), y1990[c]);
            QCOMPARE(t.Shown(49, c), y1999[c]);
            QCOMPARE(t.Shown(98, c), y2048[c]);
        }
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        // The session is in 2010: the cursor stands in the March quarter of 2009, editing.
        t.At(2009 - 1950, kMarch);
        QVERIFY(CellEditor(t.grid));
        QVERIFY(t.grid->visualRect(t.grid->currentIndex()).intersects(t.grid->viewport()->rect()));
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.removeDuplicates(), 0);
        // A larger window shows more years, in columns as wide as before, in its middle.
        auto* frame = Control<QGroupBox>(t.w.get(), "f3dcpi");
        const int width = frame->width();
        const int height = t.grid->height();
        t.w->resize(1600, 1000);
        Settle();
        QCOMPARE(frame->width(), width);
        QVERIFY(t.grid->height() > height);
        QVERIFY(std::abs(frame->geometry().center().x() - t.w->rect().center().x()) <= 1);

        // Without any table file every figure is 0, and nothing is said.
        QFile::remove(QString::fromStdString(t.s.ProgramCpiFile()));
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.Shown(kRow1990, kMarch), QStringLiteral("0"));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        QVERIFY(!QFile::exists(QString::fromStdString(t.s.ProgramCpiFile())));
    }

    void opensOnTheYearBeforeTheSessionYear() {
        const struct {
            const char* sessionDate;
            int row;
        } cases[] = {
            {"01/03/2016", 2015 - 1950},  // the row of 2015
            {"31/12/1952", 1},            // 1951
            {"01/01/1951", 0},            // no year before 1951 to go to: the first row
            {"30/06/2049", 98},           // 2048, the last row
            {"01/07/2050", 0},            // 99 years after 1951: the first row
        };
        for (const auto& c : cases) {
            Window t(c.sessionDate);
            QVERIFY(ShowAndActivate(t.w.get()));
            QVERIFY2(t.grid->CurrentRow() == c.row, c.sessionDate);
            QCOMPARE(t.grid->CurrentColumn(), int(kMarch));
        }
    }

    void figuresAreKeptTimesAHundredUpTo320() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(kRow1990, kMarch);
        Cell("123.4");
        QCOMPARE(t.Entry(1990, 1), 12340.0f);
        QCOMPARE(t.Shown(kRow1990, kMarch), QStringLiteral("123.4"));
        t.At(kRow1990, kJune);
        // Exactly 320 is taken.
        Cell("320");
        QCOMPARE(t.Entry(1990, 2), 32000.0f);
        QCOMPARE(t.Shown(kRow1990, kJune), QStringLiteral("320"));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        // 320.1 is refused with a beep and the cell keeps its figure.
        t.At(kRow1990, kSeptember);
        Cell("320.1");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QCOMPARE(t.Message(), QStringLiteral("CPI Figure too large: Re-Enter"));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Warning);
        QCOMPARE(t.s.platform.messages[0].title, t.s.session.messageTitle);
        QVERIFY(t.s.platform.beeps > 0);
        QCOMPARE(t.Entry(1990, 3), 10330.0f);
        QCOMPARE(t.Shown(kRow1990, kSeptember), QStringLiteral("103.3"));
        t.At(kRow1990, kSeptember);
        QVERIFY(CellEditor(t.grid));
        // Letters are no figure.
        const int beeps = t.s.platform.beeps;
        QTest::keyClick(Focused(), Qt::Key_K);
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        QCOMPARE(CellEditor(t.grid)->text(), QStringLiteral("103.3"));
        // Enter goes on along the row, then to March of the next year, text selected.
        Cell("103.4");
        t.At(kRow1990, kDecember);
        Enter();
        t.At(kRow1990 + 1, kMarch);
        QVERIFY(CellEditor(t.grid));
        QCOMPARE(CellEditor(t.grid)->selectedText(), QStringLiteral("105.8"));
        QCOMPARE(t.Entry(1990, 3), 10340.0f);
        // On the last row Enter in December stays there.
        t.Put(98, kDecember, "130");
        t.At(98, kDecember);
        QCOMPARE(t.Entry(2048, 4), 13000.0f);
        // The year is not typed in: a click on it goes to the March quarter.
        QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {},
                          t.grid->visualRect(t.grid->model()->index(97, kYear)).center());
        Settle();
        t.At(97, kMarch);
        QCOMPARE(t.Shown(97, kYear), QStringLiteral("2047"));
    }

    void acceptSavesTheUsersCopyOnly() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        const QByteArray shipped = ReadBytes(t.s.ProgramCpiFile());
        t.Put(kRow1990, kMarch, "200");
        Click(t.w.get(), "cmdAccept");
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.w->result(), int(QDialog::Accepted));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        QCOMPARE(ReadBytes(t.s.UserCpiFile()), ShippedWith("10090,10250,10330,10600", "20000,10250,10330,10600"));
        QCOMPARE(ReadBytes(t.s.ProgramCpiFile()), shipped);
        QCOMPARE(t.UserFolder(), QStringList{QStringLiteral("VUCON.DAT")});

        // From then on the user's copy is read: by this window and by the data entry.
        t.s.reg.cpi.Clear();
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.Shown(kRow1990, kMarch), QStringLiteral("200"));
        t.w->reject();
        frmCGTadd entry(t.s.context);
        QVERIFY(ShowAndActivate(&entry));
        entry.Grid()->SetCurrentCell(0, 3);
        entry.Grid()->FocusCell();
        Settle();
        Cell("15/02/1990");
        QCOMPARE(t.s.reg.rows[0].cpiPurchase, 200.0);
        QCOMPARE(kaltor::Shown(entry.Grid(), 0, 7), QStringLiteral("200"));
    }

    void cancelAndEscapeSaveNothing() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(kRow1990, kMarch, "200");
        Click(t.w.get(), "cmdcancel");
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.w->result(), int(QDialog::Rejected));
        QVERIFY(t.UserFolder().isEmpty());
        // The figure stays in memory only until the table is read again.
        QCOMPARE(t.Entry(1990, 1), 20000.0f);
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.Shown(kRow1990, kMarch), QStringLiteral("100.9"));
        t.Put(kRow1990, kMarch, "250");
        t.StartAt(kRow1990, kJune);
        Key(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QVERIFY(t.UserFolder().isEmpty());
        QVERIFY(t.s.platform.messages.empty());
    }

    void aFailedSaveKeepsTheEarlierCopy() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(kRow1990, kMarch, "200");
        Click(t.w.get(), "cmdAccept");
        const QByteArray saved = ReadBytes(t.s.UserCpiFile());
        QVERIFY(saved.contains("\r\n20000,10250,10330,10600\r\n"));

        // The disk fills up while the table is written: told so, the window stays open with
        // the figure typed, and the copy saved before is whole.
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(kRow1990, kMarch, "300");
        {
            FileSizeLimit full(64);
            Click(t.w.get(), "cmdAccept");
        }
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QCOMPARE(t.s.platform.messages[0].title, t.s.session.messageTitle);
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.Shown(kRow1990, kMarch), QStringLiteral("300"));
        QCOMPARE(ReadBytes(t.s.UserCpiFile()), saved);
        QCOMPARE(t.UserFolder(), QStringList{QStringLiteral("VUCON.DAT")});
        // With room again the same Accept saves it.
        Click(t.w.get(), "cmdAccept");
        QVERIFY(!t.w->isVisible());
        QVERIFY(ReadBytes(t.s.UserCpiFile()).contains("\r\n30000,10250,10330,10600\r\n"));

        // A user data folder that cannot be made: told so, and the shipped file is not
        // written in its place.
        Window u;
        const std::string blocked = u.s.Path("blocked");
        WriteBytes(blocked, "not a folder");
        u.s.session.userDataDirectory = blocked + "/kaltor/";
        QVERIFY(ShowAndActivate(u.w.get()));
        const QByteArray shipped = ReadBytes(u.s.ProgramCpiFile());
        u.Put(kRow1990, kMarch, "200");
        Click(u.w.get(), "cmdAccept");
        QCOMPARE(u.s.platform.messages.size(), std::size_t(1));
        QVERIFY(u.s.platform.messages[0].kind == MessageKind::Error);
        QVERIFY(u.w->isVisible());
        QCOMPARE(ReadBytes(u.s.ProgramCpiFile()), shipped);
        QCOMPARE(ReadBytes(blocked), QByteArray("not a folder"));
    }

    void aDamagedUserCopyIsReportedAndKeepsItsGoodLines() {
        Window t;
        // Two good years, then a line that ends after two figures.
        WriteBytes(t.s.UserCpiFile(), "100,200,300,400\r\n500,600,700,800\r\n900,1000\r\n");
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QCOMPARE(t.Shown(1, kDecember), QStringLiteral("8"));
        QCOMPARE(t.Shown(2, kMarch), QStringLiteral("0"));
    }

    // A figure the box would refuse is named with its file, line and range, by this window
    // and by the data entry; the years around it are kept, so that Accept after putting it
    // right writes back every year of the file.
    void aFigurePastTheBoxIsNamedAndTheOtherYearsAreKept() {
        Window t;
        WriteBytes(t.s.UserCpiFile(), "100,200,300,400\r\n500,99999999999999999999,700,800\r\n900,1000,1100,1200\r\n");
        const QString says = QStringLiteral(
            "VUCON.DAT line 2: June Quarter \"1000000050000000000\" is outside -9999999 to 320");
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QVERIFY(t.s.platform.messages[0].kind == MessageKind::Error);
        QVERIFY2(t.Message().contains(says), qPrintable(t.Message()));
        QCOMPARE(t.Shown(0, kDecember), QStringLiteral("4"));
        QCOMPARE(t.Shown(1, kJune), QStringLiteral("0"));
        QCOMPARE(t.Shown(2, kMarch), QStringLiteral("9"));
        for (const auto& [column, figure] : {std::pair{kMarch, "5"}, {kJune, "6"}, {kSeptember, "7"}, {kDecember, "8"}})
            t.Put(1, column, figure);
        Click(t.w.get(), "cmdAccept");
        QVERIFY(!t.w->isVisible());
        QVERIFY(
            ReadBytes(t.s.UserCpiFile()).startsWith("100,200,300,400\r\n500,600,700,800\r\n900,1000,1100,1200\r\n"));

        WriteBytes(t.s.UserCpiFile(), "100,200,300,400\r\n500,99999999999999999999,700,800\r\n");
        frmCGTadd entry(t.s.context);
        QVERIFY(ShowAndActivate(&entry));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(2));
        QVERIFY2(t.Message().contains(says), qPrintable(t.Message()));
    }
};

KALTOR_TEST_MAIN(FrmCpiTest)
#include "test_frmcpi.moc"
