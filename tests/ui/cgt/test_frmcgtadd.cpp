// The capital gains data entry window through its object names: the ten columns, every
// check a typed cell meets and its message, the CPI figures looked up as dates are typed,
// the sale date remembered for the next purchase, the indexed cost label, the row buttons,
// the append gestures and the register's row limit.
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "cgt/frmcgtadd.h"
#include "cgttestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

enum Col { kCode, kDescription, kExempt, kBought, kSold, kQuantity, kCost, kCpiBought, kCpiSold, kSalePrice };

struct Window {
    CgtTestSession s;
    std::unique_ptr<frmCGTadd> w;
    DataGrid* grid = nullptr;

    explicit Window(std::vector<ParcelRow> rows = {}) {
        s.reg.rows = std::move(rows);
        Open();
    }
    void Open() {
        w = std::make_unique<frmCGTadd>(s.context);
        grid = w->Grid();
    }
    QString Shown(int row, int column) const { return kaltor::Shown(grid, row, column); }
    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        grid->FocusCell();
        Settle();
    }
    // Types over a cell and presses Enter.
    void Put(int row, int column, const char* text) {
        StartAt(row, column);
        if (*text) {
            Keys(text);
        } else {
            Key(Qt::Key_Backspace);
        }
        Enter();
    }
    QString Label(const char* name) const { return LabelText(w.get(), name); }
    QString Message() const { return QString::fromStdString(s.platform.LastText()); }
    const ParcelRow& Row(std::size_t index) const { return s.reg.rows.at(index); }
    void At(int row, int column) const {
        QCOMPARE(grid->CurrentRow(), row);
        QCOMPARE(grid->CurrentColumn(), column);
    }
};

std::vector<ParcelRow> ThreeParcels() {
    return {Parcel("AMC", "Amcor shares", "01/07/1990", "01/07/1995", 1000, 1500),
            Parcel("BHP", "BHP shares", "15/02/1990", "01/08/2024", 10000, 25000),
            Parcel("CBA", "CBA shares", "01/12/1991", "", 5000, 0)};
}

}  // namespace

class FrmCgtAddTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnANewRowWithTenColumns() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->objectName(), QStringLiteral("frmCGTadd"));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("CGT Data Entry"));
        // An empty register gets one new row.
        QCOMPARE(t.s.reg.rows.size(), std::size_t(1));
        QCOMPARE(t.Row(0), ParcelRow{});
        QCOMPARE(t.grid->RowCount(), 1);
        const QStringList captions{"Code",     "Decription", "E",     "Purch Date", "Sale Date",
                                   "Qty Sold", "Asset Cost", "CPI S", "CPI P",      "Sale Price"};
        QCOMPARE(t.grid->ColumnCount(), captions.size());
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(t.grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        const QStringList fresh{"", "", "N", "", "", "0", "0", "0", "0", "0"};
        for (int c = 0; c < fresh.size(); ++c) QCOMPARE(t.Shown(0, c), fresh[c]);

        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dgrid")->title(), QStringLiteral("Add/Edit Data Entry"));
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3ddesc")->title(), QStringLiteral("Description"));
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dicc")->title(), QStringLiteral("Indexed Cost"));
        QVERIFY(!Control<QGroupBox>(t.w.get(), "f3dprofit")->isVisible());
        QCOMPARE(t.Label("lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(t.Label("lblicc"), QString());
        // The ten columns fit the grid as the window opens (the narrow "E" included).
        QVERIFY(!t.grid->horizontalScrollBar()->isVisible());
        QStringList buttons;
        for (const char* name : {"cmdinsrow", "cmddelrow", "cmdexit", "cmdmode", "cmdfile", "cmddisplay", "cmdprint"})
            buttons << Control<QPushButton>(t.w.get(), name)->text().remove(QLatin1Char('&'));
        QCOMPARE(buttons, (QStringList{"Insert Row", "Delete Row", "Exit", "Mode", "File", "Display", "Print"}));
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.removeDuplicates(), 0);
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        // The shipped CPI table was read, and nothing written anywhere.
        QCOMPARE(CpiForDate(t.s.reg.cpi, ParcelDayNumber({1990, 2, 15})), 100.9);
        QVERIFY(!QFile::exists(QString::fromStdString(t.s.UserCpiFile())));

        // A register with rows keeps them, and shows the first row's description.
        Window filled(ThreeParcels());
        QVERIFY(ShowAndActivate(filled.w.get()));
        QCOMPARE(filled.grid->RowCount(), 3);
        QCOMPARE(filled.Label("lblodet"), QStringLiteral("Amcor shares"));
        QCOMPARE(filled.Shown(1, kBought), QStringLiteral("15/02/1990"));
        QCOMPARE(filled.Shown(1, kCost), QStringLiteral("10000"));
        // Clicking a row shows its description.
        QTest::mouseClick(filled.grid->viewport(), Qt::LeftButton, {},
                          filled.grid->visualRect(filled.grid->model()->index(2, kQuantity)).center());
        Settle();
        QCOMPARE(filled.grid->CurrentRow(), 2);
        QCOMPARE(filled.Label("lblodet"), QStringLiteral("CBA shares"));
    }

    // Each refused cell: its message, whether it beeps, and the row left as it was.
    void everyCheckRefusesWithItsMessage() {
        struct Refusal {
            const char* name;
            int column;
            const char* text;
            const char* message;
            bool beep;
        };
        const Refusal cases[] = {
            {"code erased", kCode, "", "Must be > 1 character", true},
            {"code a star alone", kCode, "*", "Must be > 1 character after *", true},
            {"exempt neither Y nor N", kExempt, "x", "Must be Y or N", true},
            {"purchase not a date", kBought, "31/02/1990", "Invalid Date", false},
            {"purchase a day before tax began", kBought, "19/09/1985", "Purchase is Pre Capital Gains", true},
            {"sale not a date", kSold, "32/01/2000", "Invalid Date", false},
            {"sale before purchase", kSold, "30/06/1990", "Sale Date before Purchase Date", true},
        };
        for (const Refusal& c : cases) {
            Window t(ThreeParcels());
            QVERIFY(ShowAndActivate(t.w.get()));
            const ParcelRow before = t.Row(0);
            t.Put(0, c.column, c.text);
            QVERIFY2(t.s.platform.messages.size() == 1, c.name);
            const RecordingPlatform::Message& shown = t.s.platform.messages[0];
            QCOMPARE(QString::fromStdString(shown.text), QString::fromLatin1(c.message));
            QVERIFY2(shown.kind == MessageKind::Warning, c.name);
            QCOMPARE(shown.title, t.s.session.messageTitle);
            QVERIFY2((t.s.platform.beeps > 0) == c.beep, c.name);
            QVERIFY2(t.Row(0) == before, c.name);
            QCOMPARE(t.Shown(0, c.column), QString::fromStdString(ParcelCellText(before, static_cast<ParcelColumn>(c.column),
                                                                                 t.s.session.dates)));
            // The cursor stays in the refused cell, ready for the text again.
            t.At(0, c.column);
            QVERIFY2(CellEditor(t.grid), c.name);
        }
    }

    void whatEachColumnTakes() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, kCode);
        Cell("*POOL");
        t.At(0, kDescription);
        Cell("Pooled \"units\"");
        QCOMPARE(t.Row(0).code, std::string("*POOL"));
        QCOMPARE(t.Row(0).description, std::string("Pooled 'units'"));
        QCOMPARE(t.Label("lblodet"), QStringLiteral("Pooled 'units'"));
        // A lower-case "y" is taken in upper case and shown so.
        Cell("y");
        QVERIFY(t.Row(0).exempt);
        QCOMPARE(t.Shown(0, kExempt), QStringLiteral("Y"));
        // An exempt parcel may be bought before capital gains tax began; the date takes
        // its long form and the CPI of its quarter (September 1985: 71.3).
        t.At(0, kBought);
        Cell("19/09/1985");
        QCOMPARE(t.Shown(0, kBought), QStringLiteral("19/09/1985"));
        QCOMPARE(t.Shown(0, kCpiBought), QStringLiteral("71.3"));
        QCOMPARE(t.Row(0).cpiPurchase, 71.3);
        t.At(0, kSold);
        // Letters are no date and no quantity: refused as they are typed.
        int beeps = t.s.platform.beeps;
        QTest::keyClick(Focused(), Qt::Key_A);
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        Cell("1/10/1999");
        QCOMPARE(t.Shown(0, kSold), QStringLiteral("01/10/1999"));
        // October 1999 is the December quarter: 123.4 in the shipped table.
        QCOMPARE(t.Shown(0, kCpiSold), QStringLiteral("123.4"));
        t.At(0, kQuantity);
        beeps = t.s.platform.beeps;
        QTest::keyClick(Focused(), Qt::Key_Q);
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        Cell("250.5");
        QCOMPARE(t.Row(0).quantity, 250.5);
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));

        // 20/09/1985, the day tax began, is taken without "Y".
        Window u;
        QVERIFY(ShowAndActivate(u.w.get()));
        u.Put(0, kBought, "20/09/1985");
        QVERIFY2(u.s.platform.messages.empty(), qPrintable(u.Message()));
        QCOMPARE(u.Shown(0, kBought), QStringLiteral("20/09/1985"));
        // A sale on the day of purchase is not before it.
        u.Put(0, kSold, "20/09/1985");
        QVERIFY2(u.s.platform.messages.empty(), qPrintable(u.Message()));
        QCOMPARE(u.Row(0).saleDate, u.Row(0).purchaseDate);
    }

    // A parcel typed from the keyboard alone, the indexed cost following each figure.
    void theIndexedCostFollowsTheRow() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, kCode);
        Cell("AMC");
        Cell("Amcor shares");
        Enter();  // "N" stays
        t.At(0, kBought);
        Cell("01/07/1990");
        // September quarter 1990: 103.3. No cost yet: no indexed cost.
        QCOMPARE(t.Shown(0, kCpiBought), QStringLiteral("103.3"));
        QCOMPARE(t.Label("lblicc"), QString());
        Cell("01/07/1995");
        QCOMPARE(t.Shown(0, kCpiSold), QStringLiteral("117.6"));
        Cell("100");
        QCOMPARE(t.Label("lblicc"), QString());
        Cell("1000");
        // 117.6 / 103.3 = 1.13843 -> 1.138; 1000 x 1.138, right-aligned in the 12 places of
        // the mask "$#######0.00".
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1138.00"));
        // Typed figures replace the looked-up ones: 120.5 / 100.0 = 1.205, $1205.00.
        t.At(0, kCpiBought);
        Cell("100");
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1176.00"));
        Cell("120.5");
        QCOMPARE(t.Row(0).cpiPurchase, 100.0);
        QCOMPARE(t.Row(0).cpiSale, 120.5);
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1205.00"));
        t.At(0, kSalePrice);
        Cell("3000");
        QCOMPARE(t.Row(0).salePrice, 3000.0);
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1205.00"));
        // Enter on the last row's sale price appends a row and goes to its code.
        QCOMPARE(t.s.reg.rows.size(), std::size_t(2));
        QCOMPARE(t.grid->RowCount(), 2);
        t.At(1, kCode);

        // A CPI ratio below 1 keeps the cost.
        t.Put(0, kCpiSold, "99.5");
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1000.00"));
        // Sold 365 days after the purchase: not held, not indexed, "*".
        t.Put(0, kCpiSold, "120.5");
        t.Put(0, kSold, "01/07/1991");
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1000.00*"));
        // One day more is held: September quarter 1991, 106.6 / 100.0 = 1.066.
        t.Put(0, kSold, "02/07/1991");
        QCOMPARE(t.Shown(0, kCpiSold), QStringLiteral("106.6"));
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $1066.00"));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
        QCOMPARE(t.s.reg.rows.size(), std::size_t(2));
    }

    void theShippedTableIndexesToItsFreeze() {
        // Bought 15/02/1990 (March quarter 1990, 100.9) for 10,000, sold 01/08/2024 (frozen
        // at 123.4): 123.4 / 100.9 = 1.22299 -> 1.223, indexed cost 12,230.00.
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(0, kCode, "BHP");
        t.Put(0, kCost, "10000");
        QCOMPARE(t.Label("lblicc"), QStringLiteral("   $10000.00*"));
        t.Put(0, kBought, "15/02/1990");
        t.Put(0, kSold, "01/08/2024");
        QCOMPARE(t.Shown(0, kCpiBought), QStringLiteral("100.9"));
        QCOMPARE(t.Shown(0, kCpiSold), QStringLiteral("123.4"));
        QCOMPARE(t.Label("lblicc"), QStringLiteral("   $12230.00"));
    }

    void theSaleDateIsRememberedForTheNextPurchase() {
        Window t(ThreeParcels());
        QVERIFY(ShowAndActivate(t.w.get()));
        // Nothing remembered yet: a purchase date leaves the row's sale date alone.
        t.Put(2, kBought, "02/12/1991");
        QCOMPARE(t.Shown(2, kSold), QString());
        // A refused sale date is not remembered either.
        t.Put(2, kSold, "01/01/1990");
        QCOMPARE(t.Message(), QStringLiteral("Sale Date before Purchase Date"));
        t.Put(0, kBought, "02/07/1990");
        QCOMPARE(t.Shown(0, kSold), QStringLiteral("01/07/1995"));
        // A sale date taken on row 1 goes to the purchase typed on row 3, with its CPI.
        t.Put(0, kSold, "15/3/2000");
        t.Put(2, kBought, "03/12/1991");
        QCOMPARE(t.Shown(2, kSold), QStringLiteral("15/03/2000"));
        // March quarter 2000: 123.4.
        QCOMPARE(t.Shown(2, kCpiSold), QStringLiteral("123.4"));
        QCOMPARE(t.Row(2).cpiSale, 123.4);
        // The December quarter 1991 is 107.6: 123.4 / 107.6 = 1.14684 -> 1.147 of 5000.
        QCOMPARE(t.Label("lblicc"), QStringLiteral("    $5735.00"));
        // It replaces a sale date the row had.
        t.Put(1, kBought, "16/02/1990");
        QCOMPARE(t.Shown(1, kSold), QStringLiteral("15/03/2000"));
        QCOMPARE(t.Label("lblodet"), QStringLiteral("BHP shares"));
        t.Put(1, kSold, "01/08/2024");
        t.w->reject();

        // A window opened afresh remembers nothing.
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(0, kBought, "03/07/1990");
        QCOMPARE(t.Shown(0, kSold), QStringLiteral("15/03/2000"));
    }

    void insertAndDeleteRows() {
        Window t(ThreeParcels());
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Put(1, kCost, "12000");
        QVERIFY(!t.Label("lblicc").isEmpty());
        t.StartAt(1, kDescription);
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.s.reg.rows.size(), std::size_t(4));
        QCOMPARE(t.grid->RowCount(), 4);
        QCOMPARE(t.Row(1), ParcelRow{});
        QCOMPARE(t.Shown(0, kCode), QStringLiteral("AMC"));
        QCOMPARE(t.Shown(1, kCode), QString());
        QCOMPARE(t.Shown(2, kCode), QStringLiteral("BHP"));
        QCOMPARE(t.Shown(3, kCode), QStringLiteral("CBA"));
        QCOMPARE(t.Label("lblodet"), QString());
        QCOMPARE(t.Label("lblicc"), QString());
        // The grid keeps the focus, on the new row.
        QVERIFY(CellEditor(t.grid));
        QCOMPARE(t.grid->CurrentRow(), 1);
        // The first row too.
        t.StartAt(0, kCode);
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.Shown(0, kCode), QString());
        QCOMPARE(t.Shown(1, kCode), QStringLiteral("AMC"));
        QCOMPARE(t.s.reg.rows.size(), std::size_t(5));

        // Delete takes the current row; the last row's description is shown.
        t.StartAt(0, kCode);
        Click(t.w.get(), "cmddelrow");
        t.StartAt(1, kCode);
        Click(t.w.get(), "cmddelrow");
        QCOMPARE(t.s.reg.rows.size(), std::size_t(3));
        QCOMPARE(t.grid->RowCount(), 3);
        QCOMPARE(t.Shown(0, kCode), QStringLiteral("AMC"));
        QCOMPARE(t.Shown(1, kCode), QStringLiteral("BHP"));
        QCOMPARE(t.Shown(2, kCode), QStringLiteral("CBA"));
        QCOMPARE(t.Label("lblodet"), QStringLiteral("CBA shares"));
        QCOMPARE(t.Label("lblicc"), QString());
        t.StartAt(2, kCode);
        Click(t.w.get(), "cmddelrow");
        QCOMPARE(t.Label("lblodet"), QStringLiteral("BHP shares"));
        for (int i = 0; i < 2; ++i) Click(t.w.get(), "cmddelrow");
        QVERIFY(t.s.reg.rows.empty());
        QCOMPARE(t.grid->RowCount(), 0);
        QCOMPARE(t.Label("lblodet"), QString());
        // With no rows Delete does nothing, and Insert gives the grid a row again.
        Click(t.w.get(), "cmddelrow");
        QVERIFY(t.s.reg.rows.empty());
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.s.reg.rows.size(), std::size_t(1));
        QCOMPARE(t.grid->RowCount(), 1);
        t.Put(0, kCode, "NEW");
        QCOMPARE(t.Row(0).code, std::string("NEW"));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
    }

    void enterAndDownAppendOnlyOnTheLastRow() {
        Window t(ThreeParcels());
        QVERIFY(ShowAndActivate(t.w.get()));
        // Enter in "Sale Price" stores it (empty is 0) and goes to the next row's code.
        t.Put(0, kSalePrice, "");
        QCOMPARE(t.Row(0).salePrice, 0.0);
        t.At(1, kCode);
        // Enter on a sale price that was not typed in still stores it.
        t.StartAt(1, kSalePrice);
        Enter();
        QCOMPARE(t.Row(1).salePrice, 25000.0);
        t.At(2, kCode);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(3));
        // On the last row it appends a new row first.
        t.Put(2, kSalePrice, "6000.50");
        QCOMPARE(t.Row(2).salePrice, 6000.5);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(4));
        QCOMPARE(t.Row(3), ParcelRow{});
        t.At(3, kCode);
        QVERIFY(CellEditor(t.grid));
        // Down on a row above the last only moves; on the last it appends.
        t.StartAt(1, kCost);
        Key(Qt::Key_Down);
        t.At(2, kCost);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(4));
        t.StartAt(3, kQuantity);
        Key(Qt::Key_Down);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(5));
        QCOMPARE(t.grid->RowCount(), 5);
        t.At(4, kCode);
        QVERIFY(CellEditor(t.grid));
        QCOMPARE(t.Label("lblodet"), QString());
        // Down leaves an edit on the last row committed, not lost.
        t.StartAt(4, kCode);
        Keys("WES");
        Key(Qt::Key_Down);
        QCOMPARE(t.Row(4).code, std::string("WES"));
        QCOMPARE(t.s.reg.rows.size(), std::size_t(6));
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
    }

    void theRegisterStopsAtItsRowLimit() {
        std::vector<ParcelRow> full(kMaxParcelRows, Parcel("X", "x"));
        Window t(std::move(full));
        QVERIFY(ShowAndActivate(t.w.get()));
        const int last = static_cast<int>(kMaxParcelRows) - 1;
        QCOMPARE(t.grid->RowCount(), last + 1);
        // Enter in the last sale price stores it; there is no room for another row.
        t.Put(last, kSalePrice, "75");
        QCOMPARE(t.Row(static_cast<std::size_t>(last)).salePrice, 75.0);
        QCOMPARE(t.s.reg.rows.size(), kMaxParcelRows);
        QCOMPARE(t.Message(), QStringLiteral("The register holds at most 32767 parcels"));
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        t.s.platform.Clear();
        t.StartAt(last, kCode);
        Key(Qt::Key_Down);
        QCOMPARE(t.s.reg.rows.size(), kMaxParcelRows);
        QCOMPARE(t.Message(), QStringLiteral("The register holds at most 32767 parcels"));
        t.s.platform.Clear();
        t.StartAt(5, kCode);
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.s.reg.rows.size(), kMaxParcelRows);
        QCOMPARE(t.Message(), QStringLiteral("The register holds at most 32767 parcels"));
        QVERIFY(t.s.platform.beeps > 0);
        // Below the limit again, a row can be added.
        Click(t.w.get(), "cmddelrow");
        QCOMPARE(t.s.reg.rows.size(), kMaxParcelRows - 1);
        t.s.platform.Clear();
        t.Put(last - 1, kSalePrice, "80");
        QCOMPARE(t.s.reg.rows.size(), kMaxParcelRows);
        QVERIFY2(t.s.platform.messages.empty(), qPrintable(t.Message()));
    }

    void theReportButtonsLeaveTheGridAsTheRegister() {
        // A row without a code goes and the rest are sorted when the schedule is made.
        std::vector<ParcelRow> rows = ThreeParcels();
        std::swap(rows[0], rows[2]);
        rows.insert(rows.begin() + 1, ParcelRow{});
        Window t(std::move(rows));
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.grid->RowCount(), 4);
        ModalWatcher viewer(t.w.get(), [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        Click(t.w.get(), "cmddisplay");
        QTRY_VERIFY(!viewer.seen.isEmpty());
        Settle();
        QVERIFY(t.s.session.resultsValid);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(3));
        QCOMPARE(t.grid->RowCount(), 3);
        QCOMPARE(t.Shown(0, kCode), QStringLiteral("AMC"));
        QCOMPARE(t.Shown(1, kCode), QStringLiteral("BHP"));
        QCOMPARE(t.Shown(2, kCode), QStringLiteral("CBA"));
        // The grid has the window's focus again, editing (the window is active again once
        // the window system hands activation back).
        QVERIFY(t.grid->IsEditing());
        QVERIFY(t.grid->isAncestorOf(t.w->focusWidget()));
    }

    void escapeAndExitClose() {
        Window t(ThreeParcels());
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(1, kDescription);
        Key(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.s.reg.rows.size(), std::size_t(3));
        t.Open();
        QVERIFY(ShowAndActivate(t.w.get()));
        Click(t.w.get(), "cmdexit");
        QVERIFY(!t.w->isVisible());
        QVERIFY(t.s.platform.messages.empty());
    }
};

KALTOR_TEST_MAIN(FrmCgtAddTest)
#include "test_frmcgtadd.moc"
