/*
 * Sells part of a holding in two steps, so the register changes only after the user has seen the
 * result. Editing the code or sale date refills the list of unsold parcels. Any edit to a box, the
 * method or a tick discards the last preview and disables Sell. Preview validates the boxes into a
 * PartSale, runs SellPartOfHolding on a copy of the register, lists the pieces it took and keeps
 * that copy. Sell then writes the copy over the register and closes the dialog, so Preview must
 * succeed before Sell does anything.
 */
#include "frmcgtsell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/formbuilder.h"
#include "base/plainbutton.h"
#include "cgt/parcelentry.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// The boxes hold what the register's own columns hold.
int ColumnWidth(ParcelColumn column) { return ParcelColumnField(column).width; }

}  // namespace

frmcgtsell::frmcgtsell(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmcgtsell"));
    setWindowTitle(QStringLiteral("Sell Part of a Holding"));
    // The sold rows take the CPI of the sale quarter, as the data entry looks it up.
    CgtRegisterCase table;
    // The CPI table is loaded into a throwaway case and only its table is kept, so the register
    // itself is not touched while the dialog is open.
    LoadCaseCpiTable(table, Session());
    cpi_ = table.cpi;
    BuildControls();
}

void frmcgtsell::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    txtcode = AddBox(grid, 0, this, "txtcode", QStringLiteral("C&ode"), ColumnWidth(ParcelColumn::Code));
    txtsdate = AddBox(grid, 1, this, "txtsdate", QStringLiteral("Sale Da&te"), 10);
    MakeDateBox(txtsdate);
    txtqty = AddBox(grid, 2, this, "txtqty", QStringLiteral("&Quantity Sold"), ColumnWidth(ParcelColumn::Quantity));
    txtprice = AddBox(grid, 3, this, "txtprice", QStringLiteral("&Price a Share"),
                      ColumnWidth(ParcelColumn::SalePrice));
    txtbrok = AddBox(grid, 4, this, "txtbrok", QStringLiteral("&Brokerage"), ColumnWidth(ParcelColumn::Cost));
    // Quantity, price and brokerage take decimal keys; the code and date boxes keep their own key
    // rules.
    for (QLineEdit* box : {txtqty, txtprice, txtbrok}) SetKeyKind(box, KeyKind::Decimal);
    root->addLayout(grid);

    lstmethod = new QListWidget(this);
    lstmethod->setObjectName(QStringLiteral("lstmethod"));
    for (SaleMethod method : {SaleMethod::FirstInFirstOut, SaleMethod::LastInFirstOut, SaleMethod::HighestCostFirst,
                              SaleMethod::SmallestGain, SaleMethod::Chosen}) {
        lstmethod->addItem(QString::fromLatin1(SaleMethodName(method)));
    }
    lstmethod->setCurrentRow(0);
    // Tall enough for all five methods without scrolling: five rows plus the frame on both sides
    // and 4 pixels of slack.
    lstmethod->setFixedHeight(lstmethod->sizeHintForRow(0) * 5 + 2 * lstmethod->frameWidth() + 4);
    root->addWidget(MakeLabel(this, "lblmethod", QStringLiteral("&Method"), lstmethod));
    root->addWidget(lstmethod);

    lstparcels = new QListWidget(this);
    lstparcels->setObjectName(QStringLiteral("lstparcels"));
    root->addWidget(
        MakeLabel(this, "lblparcels", QStringLiteral("Parcels &Held (tick those to sell from)"), lstparcels));
    root->addWidget(lstparcels);

    lstpreview = new QListWidget(this);
    lstpreview->setObjectName(QStringLiteral("lstpreview"));
    // Room for a whole line of the parcels and of the preview.
    const int lineWidth = fontMetrics().horizontalAdvance(QString(90, QLatin1Char('x')));
    lstparcels->setMinimumWidth(lineWidth);
    lstpreview->setMinimumWidth(lineWidth);
    root->addWidget(MakeLabel(this, "lblpreview", QStringLiteral("What the &Sale Does"), lstpreview));
    root->addWidget(lstpreview);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdpreview = MakeButton(this, "cmdpreview", QStringLiteral("P&review"));
    cmdok = MakeButton(this, "cmdok", QStringLiteral("Se&ll"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    for (QPushButton* button : {cmdpreview, cmdok, cmdcancel}) buttons->addWidget(button);
    root->addLayout(buttons);
    // Sell stays disabled until a preview succeeds.
    cmdok->setEnabled(false);

    setTabOrder(txtcode, txtsdate);
    setTabOrder(txtsdate, txtqty);
    setTabOrder(txtqty, txtprice);
    setTabOrder(txtprice, txtbrok);
    setTabOrder(txtbrok, lstmethod);
    setTabOrder(lstmethod, lstparcels);
    setTabOrder(lstparcels, cmdpreview);
    setTabOrder(cmdpreview, cmdok);
    setTabOrder(cmdok, cmdcancel);
    // The Enter chain stops at Preview, so pressing Enter can never reach Sell.
    SetEnterChain({txtcode, txtsdate, txtqty, txtprice, txtbrok, lstmethod, cmdpreview});

    for (QLineEdit* box : {txtcode, txtsdate, txtqty, txtprice, txtbrok}) {
        connect(box, &QLineEdit::textChanged, this, &frmcgtsell::Changed);
    }
    // Changing the code or the date rebuilds the parcel list, which drops any ticks already made.
    connect(txtcode, &QLineEdit::textChanged, this, &frmcgtsell::ListParcels);
    connect(txtsdate, &QLineEdit::textChanged, this, &frmcgtsell::ListParcels);
    connect(lstmethod, &QListWidget::currentRowChanged, this, [this] {
        // The parcel list only matters for the Chosen method, so it is enabled only when that row
        // is current.
        lstparcels->setEnabled(lstmethod->currentRow() == static_cast<int>(SaleMethod::Chosen));
        Changed();
    });
    connect(lstparcels, &QListWidget::itemChanged, this, &frmcgtsell::Changed);
    connect(cmdpreview, &QPushButton::clicked, this, &frmcgtsell::Preview);
    connect(cmdok, &QPushButton::clicked, this, &frmcgtsell::Sell);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    // setCurrentRow(0) ran before the handler was connected, so the first method's disabled state
    // must be set here.
    lstparcels->setEnabled(false);
    ListParcels();
}

void frmcgtsell::Changed() {
    previewed_.reset();
    lstpreview->clear();
    cmdok->setEnabled(false);
}

// Returns kNoDate when the box does not hold a readable date.
long frmcgtsell::SaleDay() { return ParcelDateOfText(FromQt(txtsdate->text()), Session().dates); }

void frmcgtsell::ListParcels() {
    lstparcels->clear();
    const long day = SaleDay();
    // Without a sale date yet, every unsold parcel of the code is shown.
    const long upTo = day != kNoDate ? day : ParcelDayNumber({9999, 12, 31});
    for (std::size_t row : UnsoldParcels(reg_, FromQt(txtcode->text()), upTo)) {
        const ParcelRow& parcel = reg_.rows[row];
        auto* item = new QListWidgetItem(
            ToQt("Row " + std::to_string(row + 1) + "  bought " + TradeDateText(parcel.purchaseDate) + "  " +
                 PlainNumber(parcel.quantity) + " shares  cost " + MoneyText(parcel.cost)),
            lstparcels);
        // The item keeps the 0-based register row, while its text shows the row counted from 1.
        item->setData(Qt::UserRole, static_cast<qulonglong>(row));
        // Ticking an item fires itemChanged, which marks any preview as stale.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

std::optional<PartSale> frmcgtsell::ReadSale() {
    const auto refuse = [this](QLineEdit* box, const std::string& message) {
        ValidationWarning(GetPlatform(), Session(), message);
        box->setFocus();
        // Each refusal warns, puts focus on the box at fault and stops at the first problem.
        return std::nullopt;
    };
    PartSale sale;
    sale.code = Trim(FromQt(txtcode->text()));
    if (sale.code.empty()) return refuse(txtcode, "Enter the code of the holding");
    sale.saleDate = SaleDay();
    if (sale.saleDate == kNoDate) return refuse(txtsdate, "Invalid Date");
    double price = 0;
    double brokerage = 0;
    if (!ParseNumberText(Trim(FromQt(txtqty->text())), sale.quantity) || sale.quantity <= 0) {
        return refuse(txtqty, "The quantity sold must be more than 0");
    }
    if (!ParseNumberText(Trim(FromQt(txtprice->text())), price) || price < 0) {
        return refuse(txtprice, "The price a share must be 0 or more");
    }
    const std::string brokerageText = Trim(FromQt(txtbrok->text()));
    // A blank brokerage is accepted as 0; only typed text is checked.
    if (!brokerageText.empty() && (!ParseNumberText(brokerageText, brokerage) || brokerage < 0)) {
        return refuse(txtbrok, "The brokerage must be 0 or more");
    }
    // Net proceeds in cents. For example, 100 shares at 2.50 with 10.00 brokerage gives 250 − 10 =
    // 240.00.
    sale.proceeds = Cents(sale.quantity * price - brokerage);
    // currentRow is -1 when nothing is selected, which is read as the first method. The cast
    // relies on the rows having been added in SaleMethod order.
    sale.method = static_cast<SaleMethod>(std::max(0, lstmethod->currentRow()));
    if (sale.method == SaleMethod::Chosen) {
        for (int i = 0; i < lstparcels->count(); ++i) {
            const QListWidgetItem* item = lstparcels->item(i);
            // Ticked rows are collected only for Chosen; every other method picks its parcels
            // itself.
            if (item->checkState() == Qt::Checked) sale.chosenRows.push_back(item->data(Qt::UserRole).toULongLong());
        }
    }
    return sale;
}

void frmcgtsell::Preview() {
    Changed();
    const std::optional<PartSale> sale = ReadSale();
    if (!sale) return;
    // The sale runs on a copy, so a failed or abandoned preview leaves the register as it was.
    CgtRegister after = reg_;
    const PartSaleOutcome outcome = SellPartOfHolding(after, *sale, &cpi_);
    if (!outcome.Ok()) {
        ValidationWarning(GetPlatform(), Session(), outcome.problem);
        (sale->method == SaleMethod::Chosen ? static_cast<QWidget*>(lstparcels) : txtqty)->setFocus();
        return;
    }
    for (const SoldPiece& piece : outcome.pieces) {
        const ParcelRow& sold = after.rows[piece.row];
        std::string line = PlainNumber(piece.quantity) + " of the " + PlainNumber(piece.heldBefore) + " bought " +
                           TradeDateText(sold.purchaseDate) + ": cost " + MoneyText(sold.cost) + ", proceeds " +
                           MoneyText(sold.salePrice);
        if (piece.split) {
            // For a split parcel, the unsold remainder is read from the row right after the sold
            // one.
            const ParcelRow& rest = after.rows[piece.row + 1];
            line += "; " + PlainNumber(rest.quantity) + " stay unsold at cost " + MoneyText(rest.cost);
        }
        lstpreview->addItem(ToQt(line));
    }
    previewed_ = std::move(after);
    cmdok->setEnabled(true);
    cmdok->setFocus();
}

void frmcgtsell::Sell() {
    if (!previewed_) return;
    // Only the CgtRegister part of the case is replaced; the case's other members are left as they
    // were.
    static_cast<CgtRegister&>(reg_) = std::move(*previewed_);
    accept();
}

}  // namespace kaltor
