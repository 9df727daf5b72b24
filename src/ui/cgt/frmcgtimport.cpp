/*
 * Reads a broker's trades file and builds a proposed register before changing anything. Preview
 * reads the file, runs ImportBrokerTrades with the chosen sale method and the CPI table loaded at
 * construction, lists its preview lines and counts, and keeps the resulting register in
 * previewed_. Import assigns that register over the register part of reg_ and closes the dialog.
 * Any change to the file name or the method goes through Changed, which drops the kept result and
 * disables Import. Import therefore only ever applies a preview of the current inputs.
 */
#include "frmcgtimport.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/formbuilder.h"
#include "base/plainbutton.h"
#include "cgt/tradeimport.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// The methods a file of trades can use: it cannot pick parcels.
constexpr SaleMethod kFileMethods[] = {SaleMethod::FirstInFirstOut, SaleMethod::LastInFirstOut,
                                       SaleMethod::HighestCostFirst, SaleMethod::SmallestGain};

}  // namespace

frmcgtimport::frmcgtimport(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmcgtimport"));
    setWindowTitle(QStringLiteral("Import Trades"));
    // New parcels take the CPI of their purchase quarter, as the data entry looks it up.
    CgtRegisterCase table;
    // Loaded into a scratch case, so reg_ is not touched here; only the table is kept, in cpi_.
    LoadCaseCpiTable(table, Session());
    cpi_ = table.cpi;
    BuildControls();
}

void frmcgtimport::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    txtfile = new QLineEdit(this);
    txtfile->setObjectName(QStringLiteral("txtfile"));
    txtfile->setMinimumWidth(txtfile->fontMetrics().horizontalAdvance(QString(50, QLatin1Char('x'))));
    cmdbrowse = MakeButton(this, "cmdbrowse", QStringLiteral("&Browse..."));
    fileRow->addWidget(MakeLabel(this, "lblfile", QStringLiteral("Trades &File"), txtfile));
    fileRow->addWidget(txtfile, 1);
    fileRow->addWidget(cmdbrowse);
    root->addLayout(fileRow);

    lstmethod = new QListWidget(this);
    lstmethod->setObjectName(QStringLiteral("lstmethod"));
    for (SaleMethod method : kFileMethods) lstmethod->addItem(QString::fromLatin1(SaleMethodName(method)));
    lstmethod->setCurrentRow(0);
    // Fixed at four rows, one for each entry of kFileMethods, plus both frame edges and a small
    // margin.
    lstmethod->setFixedHeight(lstmethod->sizeHintForRow(0) * 4 + 2 * lstmethod->frameWidth() + 4);
    root->addWidget(MakeLabel(this, "lblmethod", QStringLiteral("Sales &Method"), lstmethod));
    root->addWidget(lstmethod);

    lstpreview = new QListWidget(this);
    lstpreview->setObjectName(QStringLiteral("lstpreview"));
    // Room for a whole line of the preview.
    lstpreview->setMinimumWidth(fontMetrics().horizontalAdvance(QString(110, QLatin1Char('x'))));
    root->addWidget(MakeLabel(this, "lblpreview", QStringLiteral("&Trades"), lstpreview));
    root->addWidget(lstpreview, 1);
    lblsummary = new QLabel(this);
    lblsummary->setObjectName(QStringLiteral("lblsummary"));
    root->addWidget(lblsummary);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdpreview = MakeButton(this, "cmdpreview", QStringLiteral("P&review"));
    cmdimport = MakeButton(this, "cmdimport", QStringLiteral("&Import"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    for (QPushButton* button : {cmdpreview, cmdimport, cmdcancel}) buttons->addWidget(button);
    root->addLayout(buttons);
    // Disabled until a preview finds something to add.
    cmdimport->setEnabled(false);

    setTabOrder(txtfile, cmdbrowse);
    setTabOrder(cmdbrowse, lstmethod);
    setTabOrder(lstmethod, cmdpreview);
    setTabOrder(cmdpreview, lstpreview);
    setTabOrder(lstpreview, cmdimport);
    setTabOrder(cmdimport, cmdcancel);
    SetEnterChain({txtfile, lstmethod, cmdpreview});

    // Both inputs invalidate a preview: the file name on any change, the method when its row
    // changes.
    connect(txtfile, &QLineEdit::textChanged, this, &frmcgtimport::Changed);
    connect(lstmethod, &QListWidget::currentRowChanged, this, &frmcgtimport::Changed);
    connect(cmdbrowse, &QPushButton::clicked, this, &frmcgtimport::Browse);
    connect(cmdpreview, &QPushButton::clicked, this, &frmcgtimport::Preview);
    connect(cmdimport, &QPushButton::clicked, this, &frmcgtimport::Import);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmcgtimport::Changed() {
    previewed_.reset();
    lstpreview->clear();
    lblsummary->clear();
    cmdimport->setEnabled(false);
}

void frmcgtimport::Browse() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Trades File"), txtfile->text(),
                                                      QStringLiteral("CSV files (*.csv *.CSV);;All files (*)"));
    // A cancelled file dialog returns an empty name, and the box keeps its text.
    if (file.isEmpty()) return;
    txtfile->setText(file);
    cmdpreview->setFocus();
}

void frmcgtimport::Preview() {
    // Clears any earlier result first, so a failed preview leaves Import disabled.
    Changed();
    const QString path = txtfile->text().trimmed();
    // A blank name gets its own problem text instead of a read. Any other name is passed in the
    // local 8-bit encoding.
    const TradeFileBytes read = path.isEmpty() ? TradeFileBytes{{}, "no file is named", false}
                                               : ReadTradeFile(QFile::encodeName(path).toStdString());
    if (!read.Ok()) {
        ValidationWarning(
            GetPlatform(), Session(),
            read.tooLarge ? read.problem + ". Nothing is added."
                          : FromQt(QStringLiteral("Cannot read the trades file %1: ").arg(path)) +
                                (path.isEmpty() ? read.problem : read.problem.substr(read.problem.rfind(": ") + 2)));
        txtfile->setFocus();
        return;
    }
    const std::string& bytes = read.bytes;
    // No current row (-1) is taken as the first method.
    const SaleMethod method = kFileMethods[std::max(0, lstmethod->currentRow())];
    const TradeImport import = ImportBrokerTrades(reg_, bytes, method, &cpi_);
    if (!import.Ok()) {
        ValidationWarning(GetPlatform(), Session(), import.problem + ". Nothing is added.");
        txtfile->setFocus();
        return;
    }
    for (const std::string& line : import.preview) lstpreview->addItem(ToQt(line));
    lblsummary->setText(QStringLiteral("New parcels: %1   Sales: %2   Imported before: %3")
                            .arg(import.parcelsAdded)
                            .arg(import.salesMade)
                            .arg(import.importedBefore));
    // A file with nothing new, such as one holding only trades imported before, is still listed;
    // Import stays disabled and focus goes to Cancel.
    if (import.parcelsAdded + import.salesMade == 0) {
        cmdcancel->setFocus();
        return;
    }
    previewed_ = import.result;
    cmdimport->setEnabled(true);
    cmdimport->setFocus();
}

void frmcgtimport::Import() {
    // Without a kept preview, Import does nothing.
    if (!previewed_) return;
    // Assigning through a CgtRegister reference replaces only the base part of the case; any
    // members CgtRegisterCase adds keep their values.
    static_cast<CgtRegister&>(reg_) = std::move(*previewed_);
    accept();
}

}  // namespace kaltor
