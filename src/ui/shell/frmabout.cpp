/*
 * Builds the About dialog: program name and version from the session, a fixed owner block, and
 * sales, support and distributor blocks from the supplier details read from "sup.txt" in the
 * program directory. Its buttons open the other-products list, run the table self-test or offer
 * the supplier's web page, and Exit accepts the dialog. The web page path can end the whole run by
 * closing this window and then the start window above it.
 */
#include "frmabout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/selftest.h"
#include "frmklstart.h"
#include "frmother.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "webpage.h"

namespace kaltor {

namespace {

// Builds one titled box that holds a single label. The label's object name lets it be found by
// name, and the user can select its text with the mouse to copy it.
QGroupBox* Block(QWidget* parent, const QString& title, const char* labelName, const QString& text) {
    auto* frame = new QGroupBox(title, parent);
    auto* label = new QLabel(text, frame);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label);
    return frame;
}

}  // namespace

frmabout::frmabout(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(ToQt("About " + Session().productName));
    // The file is read before any block is built, because the field lambda below reads supplier_.
    // WebPageAccess later offers Field(7) from it as the web page.
    supplier_.Read(Session().programDirectory + "sup.txt");
    const auto field = [this](std::size_t n) { return ToQt(supplier_.Field(n)); };

    auto* program = new QGroupBox(QStringLiteral("Program Details"), this);
    auto* programLayout = new QGridLayout(program);
    programLayout->addWidget(new QLabel(QStringLiteral("System Name"), program), 0, 0);
    auto* name = new QLabel(ToQt(Session().productName), program);
    name->setObjectName(QStringLiteral("lblsysname"));
    programLayout->addWidget(name, 0, 1);
    programLayout->addWidget(new QLabel(QStringLiteral("Version Number"), program), 1, 0);
    auto* version = new QLabel(ToQt(Session().version), program);
    version->setObjectName(QStringLiteral("lblversion"));
    programLayout->addWidget(version, 1, 1);

    // This object is never read from a file, so the owner block shows the same text whatever
    // "sup.txt" holds.
    const SupplierDetails maker;  // the built-in details are the maker's own
    auto* owner = Block(this, QStringLiteral("Developed and Owned By"), "lblowner",
                        ToQt(maker.Field(1)) + '\n' + ToQt(maker.Field(2)) + '\n' + ToQt(maker.Field(3)) +
                            '\n' + ToQt(maker.Field(4)) + '\n' + ToQt(maker.Field(7)));
    auto* sales = Block(this, QStringLiteral("Sales"), "lblsales",
                        field(5) + '\n' + field(6) + '\n' + field(7));
    auto* support = Block(this, QStringLiteral("Program Support"), "lblsupport",
                          QString('\n') + field(8) + '\n' + field(9));
    auto* distributor = Block(this, QStringLiteral("Distributed By"), "lbldistrib",
                              field(1) + '\n' + field(2) + '\n' + field(3) + '\n' + field(4));

    auto* others = new QPushButton(QStringLiteral("&Other Quorel Products"), this);
    others->setObjectName(QStringLiteral("cmdother"));
    // Only Exit is the default button. The others have auto-default off, so Enter presses Exit
    // rather than whichever button last had focus.
    others->setAutoDefault(false);
    connect(others, &QPushButton::clicked, this, &frmabout::OtherProducts);
    auto* web = new QPushButton(QStringLiteral("&Web Page Access"), this);
    web->setObjectName(QStringLiteral("cmdweb"));
    web->setAutoDefault(false);
    connect(web, &QPushButton::clicked, this, &frmabout::WebPageAccess);
    auto* check = new QPushButton(QStringLiteral("&Check Tables"), this);
    check->setObjectName(QStringLiteral("cmdselftest"));
    check->setAutoDefault(false);
    check->setToolTip(
        QStringLiteral("Works out the published figures again from the tax scales, rates and limits in use"));
    connect(check, &QPushButton::clicked, this, &frmabout::CheckTables);
    auto* exit = new QPushButton(QStringLiteral("&Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(program, 0, 0);
    grid->addWidget(owner, 0, 1);
    grid->addWidget(sales, 1, 0);
    grid->addWidget(support, 1, 1);
    grid->addWidget(distributor, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(others);
    buttons->addWidget(web);
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmabout::OtherProducts() {
    frmother window(Context(), this);
    window.exec();
}

void frmabout::CheckTables() {
    SelfTestResult result;
    {
        // The busy pointer lives only in this inner scope, so it is restored before the result box
        // appears and waits for the user.
        const BusyPointer busy(GetPlatform());
        result = RunSelfTest(Session(), GetPlatform());
    }
    const std::string text = SelfTestText(result);
    // A passing test is shown as information and any failure as a warning, with the same text from
    // SelfTestText in both cases.
    if (result.Passed())
        ShowInformation(GetPlatform(), Session(), text);
    else
        ShowWarning(GetPlatform(), Session(), text);
}

void frmabout::WebPageAccess() {
    if (AskAndOpenSupplierWeb(Context(), supplier_.Field(7)) != MessageAnswer::Yes) return;
    // Yes means "close the application now": this window, then the start window.
    accept();
    // Walks up the parent chain to the first start window and ends the run through it. If no start
    // window is above this dialog, only this dialog closes.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* start = qobject_cast<frmKlstart*>(w)) {
            start->EndProgram();
            break;
        }
    }
}

}  // namespace kaltor
