/*
 * A dialog that edits the register's CPI table in a grid with one row for each year and one column
 * for each quarter. The constructor loads the table into reg_.cpi, builds the grid over years_,
 * and reports a read problem only once the window exists. Each cell is drawn from reg_.cpi and
 * written back into it as it is typed, through CpiCellText and TypeCpiCell. The first show puts
 * the cursor on a row chosen from the session date. Accept saves reg_.cpi to the user data
 * directory and closes the window only when the save works.
 */
#include "frmcpi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/plainbutton.h"
#include "cgt/cpientry.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/messages.h"

namespace kaltor {

frmcpi::frmcpi(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmcpi"));
    setWindowTitle(QStringLiteral("Capital Gains System"));
    // Row r shows year CpiTable::kFirstYear + r. For example, row 3 is kFirstYear + 3, so the row
    // number alone finds a year's figures in reg_.cpi.
    for (int row = 0; row < kCpiGridRows; ++row) years_.push_back(CpiTable::kFirstYear + row);
    const CgtFileStatus read = LoadCaseCpiTable(reg_, Session());
    BuildControls();
    BuildGrid();
    // A failed read with an empty message is not reported. The table stays as LoadCaseCpiTable
    // left it.
    if (!read.Ok() && !read.message.empty()) {
        ReportFileProblem(GetPlatform(), Session(), read.message);
    }
}

// The adapter goes first: closing the window still commits an open edit.
frmcpi::~frmcpi() { grid_.reset(); }

void frmcpi::BuildControls() {
    auto* root = new QVBoxLayout(this);
    f3dcpi = new QGroupBox(QStringLiteral("Update CPI Figures"), this);
    f3dcpi->setObjectName(QStringLiteral("f3dcpi"));
    auto* gridLayout = new QVBoxLayout(f3dcpi);
    ssdcpi = new DataGrid(f3dcpi);
    ssdcpi->setObjectName(QStringLiteral("ssdcpi"));
    ssdcpi->setMinimumHeight(400);
    gridLayout->addWidget(ssdcpi);
    // Five short columns: a maximised window shows more years, not wider ones.
    f3dcpi->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    // The stretch factor of 1 gives the group box the window's spare height. AlignHCenter keeps it
    // centred, because its width is capped by the Maximum policy.
    root->addWidget(f3dcpi, 1, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    cmdAccept = MakePlainButton(this, "cmdAccept", QStringLiteral("&Accept"));
    cmdcancel = MakePlainButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdcancel);
    buttons->addStretch(1);
    root->addLayout(buttons);

    connect(cmdAccept, &QPushButton::clicked, this, &frmcpi::Accept);
    connect(cmdcancel, &QPushButton::clicked, this, &frmcpi::reject);
}

void frmcpi::BuildGrid() {
    std::vector<GridColumn<int>> columns;
    for (int c = 0; c < kCpiGridColumns; ++c) {
        GridColumn<int> shown;
        shown.caption = QString::fromLatin1(CpiColumnCaption(c));
        shown.key = CpiColumnKey(c);
        shown.keyKind = KeyKind::Decimal;
        // Column 0 is the year, four characters wide and read-only. Every quarter column takes the
        // width of CpiFigureField.
        shown.width = c == 0 ? 4 : CpiFigureField().width;
        shown.readOnly = c == 0;
        shown.alignment = Qt::AlignRight;
        // The row's own int (the year) is ignored. The text is looked up in reg_.cpi by row and
        // column each time the cell is drawn, so a commit shows at once.
        shown.show = [this, c](const int&, int row) { return CpiCellText(reg_.cpi, row, c); };
        // Only the quarter columns get a commit, so the adapter has nothing to call for the year
        // column.
        if (c > 0) {
            shown.commit = [this, c](int row, const std::string& text, CellEntry entry) {
                return TypeCpiCell(reg_.cpi, row, c, text, entry);
            };
        }
        columns.push_back(std::move(shown));
    }
    // The adapter keeps using years_ for its rows. years_ is filled before this call and is never
    // resized afterwards.
    grid_ = std::make_unique<GridAdapter<int>>(ssdcpi, years_, std::move(columns), GetPlatform());
    grid_->OnProblem([this](const Problem& problem) { ShowProblem(problem); });
    grid_->OnEscape([this] { reject(); });
    // The year is shown, never typed: the cursor goes on to the March quarter.
    connect(ssdcpi->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!current.isValid() || current.column() != 0) return;
                const int row = current.row();
                // The move is posted with a zero delay, so it runs after Qt has finished handling
                // the current-cell change, rather than changing the current cell from inside that
                // change.
                QTimer::singleShot(0, this, [this, row] {
                    ssdcpi->SetCurrentCell(row, 1);
                    // The cell editor is focused only while the grid already has focus, so moving
                    // the current cell does not pull focus from another control.
                    if (ssdcpi->hasFocus()) ssdcpi->FocusCell();
                });
            });
}

void frmcpi::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    // Only the first show positions the cursor. A later show, for example after the window is
    // restored, keeps the cell the user left.
    if (opened_) return;
    opened_ = true;
    GoToOpeningRow();
}

void frmcpi::GoToOpeningRow() {
    const auto today = ParseDate(Session().sessionDate, Session().dates);
    // A session date that cannot be parsed falls back to row 0, the first year of the grid.
    const int row = today ? CpiOpeningRow(today->year) : 0;
    ssdcpi->SetCurrentCell(row, 1);
    ssdcpi->scrollTo(ssdcpi->model()->index(row, 1), QAbstractItemView::PositionAtCenter);
    // Focusing the cell is deferred until the show event has been handled and the window can take
    // focus.
    QTimer::singleShot(0, this, [this] { ssdcpi->FocusCell(); });
}

void frmcpi::Accept() {
    CgtFileStatus saved;
    {
        // The busy pointer is scoped to the save alone, so it is gone before any error message
        // appears.
        BusyPointer busy(GetPlatform());
        saved = SaveCpiTable(reg_.cpi, Session().userDataDirectory);
    }
    // A table that could not be saved stays on the screen, so that nothing typed is lost.
    if (!saved.Ok()) {
        ReportFileError(GetPlatform(), Session(), saved.errorNumber, FileErrorForm::Short);
        return;
    }
    // Reached only after a successful save. Cancel goes to reject() and writes nothing.
    accept();
}

}  // namespace kaltor
