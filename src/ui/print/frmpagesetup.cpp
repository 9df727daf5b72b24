/*
 * Edits the four print margins and the bold-print option, and saves them to the product's section
 * of the settings. The margins are held in twips_ and shown in millimetres or inches. The
 * constructor reads the settings and the printer's page geometry, then SelectUnits fills the boxes
 * through ShowMargins, whose Validate pass decides whether OK is offered. Whenever all four boxes
 * pass Validate, their values are converted back into twips_, so switching units or returning from
 * the printer setup redisplays the last valid margins. The unprintable-area warning runs once
 * after the first show, again on Store, and from the Printer Margins button.
 */
#include "frmpagesetup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

#include "printwindows.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// These index twips_, txtMargin_ and kMarginKeys alike, so the order top, bottom, left, right must
// match kMarginKeys and kMarginCaptions.
enum Side { kTop, kBottom, kLeft, kRight };
const char* const kMarginKeys[] = {"itmgn", "ibmgn", "ilmgn", "irmgn"};
const char* const kMarginCaptions[] = {"&Top :", "&Bottom :", "&Left :", "&Right :"};
// The same limit the key filter applies to typed text, e.g. "123.45".
constexpr int kMarginBoxLength = 6;

// Margins and page size both go through this one picture, so they read alike.
std::string Shown(double value) { return FormatPicture(value, "##0.00"); }

// Gives 0 for metric locales and 1 for any other, matching units_ and the iMeasure setting; it is
// used only when iMeasure is missing.
int SystemMeasure() {
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
}

}  // namespace

frmPageSetup::frmPageSetup(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName("frmPageSetup");
    setWindowTitle("Page Setup");

    auto* margins = new QGroupBox("Margins", this);
    auto* marginGrid = new QGridLayout(margins);
    // Each box validates on every change, including the changes ShowMargins makes, which is what
    // filling_ is for.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(margins);
        box->setObjectName(QString("txtMargin%1").arg(i));
        box->setMaxLength(kMarginBoxLength);
        // The filter below vets each typed key before the box sees it.
        box->installEventFilter(this);
        auto* label = new QLabel(kMarginCaptions[i], margins);
        label->setBuddy(box);
        marginGrid->addWidget(label, i, 0);
        marginGrid->addWidget(box, i, 1);
        connect(box, &QLineEdit::textChanged, this, &frmPageSetup::Validate);
        txtMargin_[static_cast<std::size_t>(i)] = box;
    }

    auto* units = new QGroupBox("Units", this);
    auto* unitsLayout = new QVBoxLayout(units);
    optUnits0_ = new QRadioButton("&Metric (mm)", units);
    optUnits0_->setObjectName("optUnits0");
    optUnits1_ = new QRadioButton("&Imperial (inches)", units);
    optUnits1_->setObjectName("optUnits1");
    unitsLayout->addWidget(optUnits0_);
    unitsLayout->addWidget(optUnits1_);
    // clicked fires only on a user click and not on setChecked, so the constructor calls
    // SelectUnits itself.
    connect(optUnits0_, &QRadioButton::clicked, this, [this] { SelectUnits(0); });
    connect(optUnits1_, &QRadioButton::clicked, this, [this] { SelectUnits(1); });

    auto* size = new QGroupBox("Page Size", this);
    auto* sizeGrid = new QGridLayout(size);
    lblHeightV_ = new QLabel(size);
    lblHeightV_->setObjectName("lblHeightV");
    lblWidthV_ = new QLabel(size);
    lblWidthV_->setObjectName("lblWidthV");
    sizeGrid->addWidget(new QLabel("Length :", size), 0, 0);
    sizeGrid->addWidget(lblHeightV_, 0, 1);
    sizeGrid->addWidget(new QLabel("Width :", size), 1, 0);
    sizeGrid->addWidget(lblWidthV_, 1, 1);

    c3dbold_ = new QCheckBox("Print reports in BOLD font", this);
    c3dbold_->setObjectName("c3dbold");
    c3dwide_ = new QCheckBox("Enable MODE button in reports", this);
    c3dwide_->setObjectName("c3dwide");
    // The wide option is loaded and saved although its box is never shown.
    c3dwide_->hide();

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    auto* cmdPSetup = new QPushButton("&Print Setup", this);
    cmdPSetup->setObjectName("cmdPSetup");
    auto* cmdPMgn = new QPushButton("Printer Mar&gins", this);
    cmdPMgn->setObjectName("cmdPMgn");
    connect(cmdOK_, &QPushButton::clicked, this, &frmPageSetup::Store);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPSetup, &QPushButton::clicked, this, &frmPageSetup::PrinterSetup);
    // Shows the printer's unprintable margins whether or not the current margins clear them.
    connect(cmdPMgn, &QPushButton::clicked, this, [this] { CheckAgainstPrinter(true); });

    auto* note = new QLabel("Note: The right margin setting specifies a minimum only. The program will select a "
                            "print size to fit on the page and give at least this margin.",
                            this);
    note->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(margins, 0, 0, 2, 1);
    grid->addWidget(units, 0, 1);
    grid->addWidget(size, 1, 1);
    grid->addWidget(c3dbold_, 2, 0, 1, 2);
    grid->addWidget(c3dwide_, 3, 0, 1, 2);
    grid->addWidget(note, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdCancel, cmdPSetup, cmdPMgn}) buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    const IniFile settings = Settings(Session());
    const std::string& section = Session().productName;
    int measure = settings.ReadInt(section, "iMeasure", SystemMeasure());
    for (std::size_t i = 0; i < 4; ++i)
        twips_[i] = settings.ReadInt(section, kMarginKeys[i], static_cast<int>(kDefaultMargin));
    // prtbold is inverted: 0 means bold, so a missing key leaves the box ticked.
    c3dbold_->setChecked(settings.ReadInt(section, "prtbold", 0) == 0);
    c3dwide_->setChecked(settings.ReadInt(section, "iautowide", 0) == 1);
    // The geometry and twips_ must be loaded before SelectUnits, since ShowMargins converts the
    // margins and validates against the page size.
    ReadGeometry();
    (measure == 1 ? optUnits1_ : optUnits0_)->setChecked(true);
    // Any stored value other than 1 is treated as metric.
    SelectUnits(measure == 1 ? 1 : 0);
}

double frmPageSetup::Factor() const { return units_ == 1 ? kTwipsPerInch : kTwipsPerMillimetre; }

void frmPageSetup::ReadGeometry() {
    // Without a printer the page is A4 and every part of it printable.
    std::optional<PageGeometry> g = GetPlatform().DefaultPrinterGeometry();
    geometry_ = g ? *g : PageGeometry{kA4WidthTwips, kA4HeightTwips, 0, 0, 0, 0};
}

void frmPageSetup::SelectUnits(int units) {
    units_ = units;
    ShowMargins();
}

void frmPageSetup::ShowMargins() {
    filling_ = true;
    // filling_ mutes the textChanged calls to Validate while the boxes are half rewritten. Without
    // it, on a change of units, boxes still showing the old units would be converted with the new
    // factor and overwrite twips_. Rounding the twips first shows what Store will write.
    for (std::size_t i = 0; i < 4; ++i) txtMargin_[i]->setText(ToQt(Shown(std::round(twips_[i]) / Factor())));
    filling_ = false;
    // A page measured in twips is a tenth of a millimetre off at most (A4 is 11906 twips,
    // 210.012 mm): its size in millimetres is shown to the tenth, in the margins' format.
    const auto size = [this](double twips) {
        const double shown = twips / Factor();
        return ToQt(Shown(units_ == 1 ? shown : RoundedToStep(shown, 0.1)));
    };
    lblHeightV_->setText(size(geometry_.pageHeight));
    lblWidthV_->setText(size(geometry_.pageWidth));
    // One validation of the complete set, which also checks OK against a page size that may be
    // new.
    Validate();
}

void frmPageSetup::Validate() {
    if (filling_) return;
    std::array<double, 4> shown{};
    bool ok = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string text = FromQt(txtMargin_[i]->text());
        // A box that is not a non-negative number fails the whole set, but the loop goes on
        // through the other boxes.
        if (!IsNumeric(text) || LeadingNumber(text) < 0) {
            ok = false;
            continue;
        }
        shown[i] = LeadingNumber(text);
    }
    // Each pair of opposite margins may take at most a quarter of the page in that direction: on
    // an A4 page shown in millimetres, top plus bottom may total about 74.25 (297 / 4), so 40 and
    // 40 fail.
    ok = ok && shown[kTop] + shown[kBottom] <= geometry_.pageHeight / Factor() / 4 &&
         shown[kLeft] + shown[kRight] <= geometry_.pageWidth / Factor() / 4;
    valid_ = ok;
    cmdOK_->setEnabled(ok);
    // OK is the default button only while the set is valid, so Enter in a box saves only a valid
    // set.
    cmdOK_->setDefault(ok);
    // twips_ changes only here, so it keeps the last valid set while any box is invalid.
    if (ok)
        for (std::size_t i = 0; i < 4; ++i) twips_[i] = shown[i] * Factor();
}

bool frmPageSetup::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress && std::find(txtMargin_.begin(), txtMargin_.end(), box) !=
                                                         txtMargin_.end()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Control keys such as Backspace or the arrows carry empty text or codes below 32 or equal
        // to 127, and they pass through untouched.
        const bool character = !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
        if (character) {
            const QChar c = text.at(0);
            // Typing over a selection replaces it, so only what stays counts.
            const qsizetype kept = box->text().size() - box->selectedText().size();
            // Only ASCII digits and the point are accepted. With "12.50" and two characters
            // selected, kept is 3 and the key goes in; with six characters and none selected, the
            // key is refused. A refused key is swallowed with a beep.
            if (!((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.')) || kept >= kMarginBoxLength) {
                GetPlatform().Beep();
                return true;
            }
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmPageSetup::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    // Only the first show checks the printer.
    if (checked_) return;
    checked_ = true;
    // Deferred to the event loop, so the message comes after the dialog is on screen.
    QTimer::singleShot(0, this, [this] { CheckAgainstPrinter(false); });
}

void frmPageSetup::CheckAgainstPrinter(bool always) {
    const PageGeometry& g = geometry_;
    // A margin is outside when it is smaller than the printer's unprintable strip on that side.
    const bool outside = g.unprintableTop > twips_[kTop] || g.unprintableBottom > twips_[kBottom] ||
                         g.unprintableLeft > twips_[kLeft] || g.unprintableRight > twips_[kRight];
    // Printer Margins passes always, so the figures are shown even when every margin fits.
    if (!always && !outside) return;
    const std::string unit = units_ == 1 ? "\"" : "mm";
    auto value = [&](double twips) { return Shown(twips / Factor()) + unit; };
    const std::string& nl = Session().lineSeparator;
    GetPlatform().ShowMessage(MessageKind::Information, MessageButtons::Ok, Session().messageTitle,
                              "Current printer cannot print outside these margins" + nl + "Left: \t" +
                                  value(g.unprintableLeft) + "\t\tRight:  \t" + value(g.unprintableRight) + nl +
                                  "Top:  \t" + value(g.unprintableTop) + "\t\tBottom: \t" +
                                  value(g.unprintableBottom));
}

void frmPageSetup::PrinterSetup() {
    // The printer may be changed there, so the page size is read again and the margins are
    // redisplayed and revalidated against it. Boxes holding invalid text are reset to the last
    // valid values.
    OpenPrinterModeWindow(Context(), this);
    ReadGeometry();
    ShowMargins();
}

void frmPageSetup::Store() {
    if (!valid_) return;
    // Margins inside the printer's unprintable area only bring a warning; they are saved all the
    // same.
    CheckAgainstPrinter(false);
    IniFile settings = Settings(Session());
    const std::string& section = Session().productName;
    // Stored inverted, as on load: ticked is 0.
    const int bold = c3dbold_->isChecked() ? 0 : 1;
    std::vector<std::pair<std::string, std::string>> values = {{"iMeasure", std::to_string(units_)}};
    // Whole twips, so a reload reproduces exactly what ShowMargins rounded for display.
    for (std::size_t i = 0; i < 4; ++i) values.push_back({kMarginKeys[i], std::to_string(std::lround(twips_[i]))});
    values.push_back({"iautowide", c3dwide_->isChecked() ? "1" : "0"});
    values.push_back({"prtbold", std::to_string(bold)});
    for (const auto& [key, value] : values) {
        std::string error;
        // Writing stops at the first failure and the window stays open; keys written before it
        // keep their new values.
        if (!settings.WriteText(section, key, value, &error)) {
            ShowError(GetPlatform(), Session(), "The settings could not be saved" + Session().lineSeparator + error);
            return;
        }
    }
    // The session's bold setting changes only after every write has succeeded.
    Session().printBold = bold;
    accept();
}

}  // namespace kaltor
