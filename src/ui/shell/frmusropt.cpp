/*
 * Shows and saves the user's options: the smallest display font, bold printing, which help system
 * to use, and the default data directory. The constructor reads three stored values from the
 * product's section of the settings file and builds the form. Every edit of the font box reruns
 * ValidateFont, which enables OK only for a size in range. Ok validates again and writes the three
 * values in turn. Only after all three writes succeed does it copy the bold choice into the
 * session and call ChooseHelpFile. The directory is changed in its own window; this form only
 * rereads the work directory and shows it.
 */
#include "frmusropt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/pathlabel.h"
#include "frmdefwrk.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Inclusive bounds of the font size, matching the range the label shows.
constexpr int kLowestFont = 5;
constexpr int kHighestFont = 12;

const char* const kHelpNote =
    "The default HELP system shows the help pages in your desktop's web browser. The alternate HELP "
    "system shows them in KALTOR's own help window, which needs no browser: choose it if your browser "
    "cannot open the pages. Both Help systems contain the same information.";

// True when IsNumeric accepts the text and its leading number lies within 5 to 12 inclusive. A
// fraction is accepted, so "7.9" passes here and Ok later stores it as 7, while "12.5" fails.
bool IsFontSize(const std::string& text) {
    if (!IsNumeric(text)) return false;
    const double size = LeadingNumber(Trim(text));
    return size >= kLowestFont && size <= kHighestFont;
}

}  // namespace

frmUsrOpt::frmUsrOpt(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmUsrOpt"));
    setWindowTitle(QStringLiteral("User Options"));
    const IniFile settings = Settings(Session());
    const std::string section = Session().productName;

    auto* fontLabel = new QLabel(QStringLiteral("Minimum Display Character &Size (5 to 12):"), this);
    // 7 is passed as the fallback value for this key.
    minFont_ = new QLineEdit(QString::number(settings.ReadInt(section, "iMinFont", 7)), this);
    minFont_->setObjectName(QStringLiteral("txtMinFont"));
    minFont_->setMaxLength(6);
    fontLabel->setBuddy(minFont_);
    SetKeyKind(minFont_, KeyKind::Decimal);

    bold_ = new QCheckBox(QStringLiteral("&Print reports in BOLD Font"), this);
    bold_->setObjectName(QStringLiteral("c3dbold"));
    // The stored value is inverted: 0 means print bold, so the fallback 0 also ticks the box. Ok
    // writes it back with the same coding.
    bold_->setChecked(settings.ReadInt(section, "prtbold", 0) == 0);

    auto* helpFrame = new QGroupBox(QStringLiteral("Select HELP System to use"), this);
    chm_ = new QRadioButton(QStringLiteral("CHM Help System (Default)"), helpFrame);
    chm_->setObjectName(QStringLiteral("ssochm"));
    hlp_ = new QRadioButton(QStringLiteral("HLP Help System (Winhelp)"), helpFrame);
    hlp_->setObjectName(QStringLiteral("ssohlp"));
    // Only a stored 1 selects the alternate help system. Any other value, including the fallback
    // 0, selects the default one, so exactly one button starts checked.
    const int finger = settings.ReadInt(section, "finger", 0);
    chm_->setChecked(finger != 1);
    hlp_->setChecked(finger == 1);
    auto* note = new QLabel(QString::fromLatin1(kHelpNote), helpFrame);
    note->setObjectName(QStringLiteral("lblhelpnote"));
    note->setWordWrap(true);
    auto* helpLayout = new QVBoxLayout(helpFrame);
    helpLayout->addWidget(chm_);
    helpLayout->addWidget(hlp_);
    helpLayout->addWidget(note);

    auto* dirLabel = new QLabel(QStringLiteral("Default Data Directory :"), this);
    workDirectory_ = new PathLabel(this);
    workDirectory_->SetPath(PathToQt(ReadWorkDirectory(Session())));
    workDirectory_->setObjectName(QStringLiteral("lblDefWrk"));
    workDirectory_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* change = new QPushButton(QStringLiteral("&Change"), this);
    change->setObjectName(QStringLiteral("cmdChange"));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &frmUsrOpt::ChangeDirectory);

    auto* system = new QLabel(
        ToQt("Operating System is " + WindowsVersionName() + " running on " + ProcessBitness() + " computer"),
        this);
    system->setObjectName(QStringLiteral("lblops"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmUsrOpt::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(fontLabel, 0, 0);
    // Ten digit widths leave room for the up to six characters the box accepts.
    minFont_->setMinimumWidth(minFont_->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 10);
    grid->addWidget(minFont_, 0, 1, Qt::AlignLeft);
    grid->addWidget(bold_, 1, 0, 1, 2);
    grid->addWidget(helpFrame, 2, 0, 1, 3);
    grid->addWidget(dirLabel, 3, 0);
    grid->addWidget(workDirectory_, 3, 1);
    grid->addWidget(change, 3, 2);
    grid->addWidget(system, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);  // a larger window keeps the options together above the buttons
    layout->addLayout(buttons);

    connect(minFont_, &QLineEdit::textChanged, this, &frmUsrOpt::ValidateFont);
    // Run once so the OK button matches the stored value before any edit.
    ValidateFont();
}

// OK is also made the default button only while the size is valid.
void frmUsrOpt::ValidateFont() {
    const bool valid = IsFontSize(FromQt(minFont_->text()));
    ok_->setEnabled(valid);
    ok_->setDefault(valid);
}

// Whatever the directory window's result, the label rereads the work directory from the session
// afterwards, so it shows what that window left in place.
void frmUsrOpt::ChangeDirectory() {
    frmDefWrk window(Context(), this);
    window.exec();
    workDirectory_->SetPath(PathToQt(ReadWorkDirectory(Session())));
}

void frmUsrOpt::Ok() {
    const std::string text = FromQt(minFont_->text());
    // Checked again because this is the only gate before anything is written.
    if (!IsFontSize(text)) return;
    // floor drops any fraction: "7.9" is saved as 7.
    const int size = static_cast<int>(std::floor(LeadingNumber(Trim(text))));
    IniFile settings = Settings(Session());
    const std::string section = Session().productName;
    std::string error;
    // The writes run in this order and stop at the first failure, whose message is left in error.
    // On failure the session and help file are not touched.
    const bool written = settings.WriteText(section, "iMinFont", std::to_string(size), &error) &&
                         settings.WriteText(section, "prtbold", bold_->isChecked() ? "0" : "1", &error) &&
                         settings.WriteText(section, "finger", hlp_->isChecked() ? "1" : "0", &error);
    if (!written) {
        ShowError(GetPlatform(), Session(),
                  JoinLines({"The options could not be saved in " + settings.Path().string(), error}));
        return;
    }
    // The session keeps the same inverted code as the file: 0 for bold.
    Session().printBold = bold_->isChecked() ? 0 : 1;
    // Runs only after all three values are saved.
    ChooseHelpFile(Session());
    accept();
}

}  // namespace kaltor
