// The capital gains main window's Trades menu through its object names and the keyboard:
// selling part of a holding and importing a broker's file, each previewed before it
// changes the register, and Cancel changing nothing.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "cgt/frmcgtmain.h"
#include "cgttestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Rounding to whole cents lets sums of split money compare exactly, with no floating-point slack.
long long CentsOf(double value) { return std::llround(value * 100); }

// A capital gains window over four parcels of 1000 each, three of them XYZ, so 3000 XYZ are held.
struct Window {
    CgtTestSession s;
    std::unique_ptr<frmcgtmain> w;

    Window() {
        // XYZ was bought three times, at costs of 2500, 5000.01 and 3000, the last on 01/02/2024.
        // ABC, at index 1, is another code among them.
        s.reg.rows = {Parcel("XYZ", "first", "01/07/2018", "", 2500), Parcel("ABC", "other", "01/07/2018", "", 100),
                      Parcel("XYZ", "second", "15/03/2023", "", 5000.01),
                      Parcel("XYZ", "third", "01/02/2024", "", 3000)};
        // The rows are set before the window is made.
        for (ParcelRow& row : s.reg.rows) row.quantity = 1000;
        w = std::make_unique<frmcgtmain>(s.context);
    }
    // Triggers a menu action by its object name and lets pending events run. Any modal it opens
    // must already have a ModalWatcher waiting.
    void Trigger(const char* action) {
        Control<QAction>(w.get(), action)->trigger();
        Settle();
    }
};

// Types the sale of 1500 XYZ on 01/06/2024 at 4.00 less 19.95 into the sell window.
void TypeSale(QWidget* modal) {
    // Access keys answer in the active window only.
    QVERIFY(QTest::qWaitForWindowActive(modal));
    // The code is typed in lower case, yet the sale is matched to the XYZ parcels.
    Type(modal, "txtcode", QStringLiteral("xyz"));
    Type(modal, "txtsdate", QStringLiteral("01/06/2024"));
    // 1500 at 4 less 19.95 gives proceeds of 6000 − 19.95 = 5980.05, which is the 598005 cents
    // checked later.
    Type(modal, "txtqty", QStringLiteral("1500"));
    Type(modal, "txtprice", QStringLiteral("4"));
    Type(modal, "txtbrok", QStringLiteral("19.95"));
}

// Alt and a letter where the user types it: into the control that has the focus.
void AltKey(QWidget* modal, Qt::Key key) {
    // Falls back to the modal itself when no widget has the focus.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : modal, key, Qt::AltModifier);
    // A button's access key presses it as a click shown on the screen, a moment later.
    QTest::qWait(250);
}

}  // namespace

class CgtTradesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The sell window is driven from the keyboard. Sell starts disabled, Preview lists the parcels
    // touched, and Sell then changes the register.
    void sellPartByKeyboardAfterAPreview() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        int previewLines = 0;
        bool sellWaited = false;
        ModalWatcher sell(t.w.get(), [&](QWidget* modal) {
            TypeSale(modal);
            // Last in, first out: two Downs from the first method.
            auto* methods = Control<QListWidget>(modal, "lstmethod");
            methods->setFocus();
            QTest::keyClick(methods, Qt::Key_Down);
            QCOMPARE(methods->currentRow(), 1);
            // Recorded before the preview, when Sell is expected to be disabled.
            sellWaited = !Control<QPushButton>(modal, "cmdok")->isEnabled();
            AltKey(modal, Qt::Key_R);  // P&review
            Settle();
            previewLines = Control<QListWidget>(modal, "lstpreview")->count();
            AltKey(modal, Qt::Key_L);  // Se&ll
            // If Sell did not close the window, Cancel does, so the watcher's handler always ends.
            if (modal->isVisible()) Click(modal, "cmdcancel");
        });
        t.Trigger("mnuSellPart");
        QTRY_COMPARE(sell.seen, QStringList{QStringLiteral("frmcgtsell")});
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        QVERIFY(sellWaited);
        // 1500 takes all 1000 of the third parcel and 500 of the second, so two parcels in all.
        QCOMPARE(previewLines, 2);
        // The third parcel whole, then 500 of the second, split into a sold and an unsold row.
        const std::vector<ParcelRow>& rows = t.s.reg.rows;
        // Splitting the second parcel adds one row, making five. The sold half is at index 2, the
        // unsold half at 3, and the third parcel moves to 4.
        QCOMPARE(rows.size(), std::size_t(5));
        QCOMPARE(rows[2].description, std::string("second"));
        QCOMPARE(rows[2].quantity, 500.0);
        QVERIFY(rows[2].saleDate != kNoDate);
        QCOMPARE(rows[3].quantity, 500.0);
        QCOMPARE(rows[3].saleDate, kNoDate);
        // The second parcel's cost of 5000.01 is divided between its halves without losing a cent:
        // 500001 cents in all.
        QCOMPARE(CentsOf(rows[2].cost) + CentsOf(rows[3].cost), 500001LL);
        QCOMPARE(rows[4].description, std::string("third"));
        // The 5980.05 proceeds are shared between the two sold rows, again to the cent.
        QCOMPARE(CentsOf(rows[4].salePrice) + CentsOf(rows[2].salePrice), 598005LL);
        // The sold rows take the CPI of the sale quarter, as the data entry would.
        QVERIFY(rows[4].cpiSale > 0);
    }

    // Cancel after a preview, and Escape after a refused preview, each leave the register equal to
    // the copy taken beforehand.
    void cancelAndARefusedSaleChangeNothing() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        const CgtRegister before = t.s.reg;
        ModalWatcher previewThenCancel(t.w.get(), [](QWidget* modal) {
            TypeSale(modal);
            Click(modal, "cmdpreview");
            Click(modal, "cmdcancel");
        });
        t.Trigger("mnuSellPart");
        QTRY_COMPARE(previewThenCancel.seen.size(), 1);
        // The cast makes the comparison use CgtRegister, the type of the copy.
        QVERIFY(static_cast<const CgtRegister&>(t.s.reg) == before);

        bool sellOffered = true;
        ModalWatcher tooMany(t.w.get(), [&](QWidget* modal) {
            TypeSale(modal);
            // 3001 is one more than the 3000 XYZ held.
            Type(modal, "txtqty", QStringLiteral("3001"));
            Click(modal, "cmdpreview");
            sellOffered = Control<QPushButton>(modal, "cmdok")->isEnabled();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        t.Trigger("mnuSellPart");
        QTRY_COMPARE(tooMany.seen.size(), 1);
        QVERIFY(!sellOffered);
        QCOMPARE(t.s.platform.LastText(), std::string("Cannot sell 3001 XYZ on 01/06/2024: 3000 are held"));
        QVERIFY(static_cast<const CgtRegister&>(t.s.reg) == before);
    }

    // Import shows a preview before adding anything. Importing the same file a second time marks
    // every preview line as imported before and leaves the register as it was.
    void importPreviewsThenAddsAndASecondImportAddsNothing() {
        Window t;
        t.s.reg.rows.clear();
        const std::string trades = t.s.Path(QStringLiteral("trades.csv"));
        WriteBytes(trades,
                   "Date,Reference,Details,Debit($),Credit($),Balance($)\r\n"
                   "10/09/2020,C117745643,B 24931 DRO @ 0.125,3116.375,,1\r\n"
                   "22/04/2021,DEM SPP,B 107142 DEM @ 0.28,30000,,1\r\n"
                   "5/05/2021,C117794351,S 50000 DEM @ 0.34,,16950,1\r\n");
        QVERIFY(ShowAndActivate(t.w.get()));
        QStringList preview;
        bool importWaited = false;
        const auto importFile = [&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            Type(modal, "txtfile", QString::fromStdString(trades));
            // Recorded before the preview, when Import is expected to be disabled.
            importWaited = !Control<QPushButton>(modal, "cmdimport")->isEnabled();
            AltKey(modal, Qt::Key_R);  // P&review
            Settle();
            preview.clear();
            auto* lines = Control<QListWidget>(modal, "lstpreview");
            for (int i = 0; i < lines->count(); ++i) preview << lines->item(i)->text();
            // Import is pressed only when enabled, so the second run, with nothing new, closes
            // through Cancel.
            if (Control<QPushButton>(modal, "cmdimport")->isEnabled()) AltKey(modal, Qt::Key_I);  // &Import
            // A second press, or Cancel when there was nothing to import, closes the window.
            if (modal->isVisible()) Click(modal, "cmdcancel");
        };
        {
            // Each watcher lives in its own braces and ends before the next import makes its own.
            ModalWatcher first(t.w.get(), importFile);
            t.Trigger("mnuImportTrades");
            QTRY_COMPARE(first.seen, QStringList{QStringLiteral("frmcgtimport")});
        }
        QVERIFY2(t.s.platform.messages.empty(), t.s.platform.LastText().c_str());
        QVERIFY(importWaited);
        QCOMPARE(preview.size(), 3);
        QCOMPARE(t.s.reg.rows.size(), std::size_t(3));
        QCOMPARE(t.s.reg.rows[0].code, std::string("DRO"));
        // 24931 × 0.125 = 3116.375, which llround takes half away from zero to 311638 cents.
        QCOMPARE(CentsOf(t.s.reg.rows[0].cost), 311638LL);
        // One key is kept for each imported line, and the second import matches against these
        // keys.
        QCOMPARE(t.s.reg.importedTradeKeys.size(), std::size_t(3));
        const CgtRegister imported = t.s.reg;

        {
            ModalWatcher second(t.w.get(), importFile);
            t.Trigger("mnuImportTrades");
            QTRY_COMPARE(second.seen.size(), 1);
        }
        QCOMPARE(preview.size(), 3);
        for (const QString& line : preview)
            QVERIFY2(line.endsWith(QStringLiteral("imported before, nothing added")), qPrintable(line));
        QVERIFY(static_cast<const CgtRegister&>(t.s.reg) == imported);
    }

    void aBadLineIsNamedAndAddsNothing() {
        Window t;
        const CgtRegister before = t.s.reg;
        const std::string trades = t.s.Path(QStringLiteral("bad.csv"));
        // This header has different columns from the first file's, and the third line's quantity
        // is the word ten.
        WriteBytes(trades, "Date,Action,Code,Quantity,Price\n02/06/2024,Buy,NEW,10,1\n03/06/2024,Buy,NEW,ten,1\n");
        QVERIFY(ShowAndActivate(t.w.get()));
        bool importOffered = true;
        ModalWatcher bad(t.w.get(), [&](QWidget* modal) {
            Type(modal, "txtfile", QString::fromStdString(trades));
            Click(modal, "cmdpreview");
            importOffered = Control<QPushButton>(modal, "cmdimport")->isEnabled();
            Click(modal, "cmdcancel");
        });
        t.Trigger("mnuImportTrades");
        QTRY_COMPARE(bad.seen.size(), 1);
        QVERIFY(!importOffered);
        QCOMPARE(t.s.platform.LastText(),
                 std::string("Line 3: the quantity \"ten\" is not a number above 0. Nothing is added."));
        QVERIFY(static_cast<const CgtRegister&>(t.s.reg) == before);
    }
};

KALTOR_TEST_MAIN(CgtTradesWindowTest)
#include "test_cgttrades.moc"
