#include "frmdisplay.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "print/printwindows.h"
#include "reportpicture.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/startup.h"
#include "viewerlines.h"

namespace kaltor {

namespace {

// A scroll bar's maximum until the report's end has been seen.
constexpr int kDefaultScrollMaximum = 32767;
constexpr int kLargestFont = 12;
constexpr double kPixelRounding = 0.5;

// Faces that stand in for the wanted ones with the same character widths.
struct FontChoice {
    const char* family;
    QStringList standIns;
};

const FontChoice kFontChoices[] = {
    {"Courier New", {"Liberation Mono", "Cousine"}},
    {"Courier", {"Nimbus Mono PS", "Nimbus Mono L", "Liberation Mono"}},
    {"Terminal", {}},
};

bool FaceAccepted(const QFont& font, const FontChoice& choice) {
    const QFontInfo info(font);
    if (!info.fixedPitch()) return false;
    if (info.exactMatch()) return true;
    const QString family = info.family();
    if (family.compare(QLatin1String(choice.family), Qt::CaseInsensitive) == 0) return true;
    return std::any_of(choice.standIns.begin(), choice.standIns.end(), [&](const QString& standIn) {
        return family.compare(standIn, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

class frmDisplay::EngineCall {
public:
    explicit EngineCall(frmDisplay& window) : window_(window) { ++window_.engineDepth_; }
    ~EngineCall() {
        if (--window_.engineDepth_ == 0 && window_.pendingResult_ >= 0) {
            const int result = window_.pendingResult_;
            QTimer::singleShot(0, &window_, [w = &window_, result] { w->done(result); });
        }
    }
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

private:
    frmDisplay& window_;
};

frmDisplay::frmDisplay(AppContext& context, QWidget* parent, PreparedReport report)
    : KaltorDialog(context, parent), report_(std::move(report)) {
    setObjectName("frmDisplay");
    setWindowTitle("DISPLAY REPORT");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    static const char* const captions[6] = {"Goto &Start", "&Previous", "&Next",
                                            "Goto &End",   "P&rint",    "&File"};
    for (int i = 0; i < 6; ++i) {
        cmdGoto_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdGoto_[i]->setObjectName(QString("cmdGoto%1").arg(i));
        cmdGoto_[i]->setAutoDefault(false);
    }
    cmdCopy = new QPushButton("&Copy", this);
    cmdCopy->setObjectName("cmdCopy");
    cmdCopy->setAutoDefault(false);
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false);
    Picture1 = new ReportPicture(this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    HScroll1->hide();
    for (auto* bar : {VScroll1, HScroll1}) {
        bar->setRange(1, kDefaultScrollMaximum);
        bar->setValue(1);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    cmdGoto_[4]->setEnabled(PrintingAvailable());

    connect(cmdGoto_[0], &QPushButton::clicked, this, &frmDisplay::GotoStart);
    connect(cmdGoto_[1], &QPushButton::clicked, this, &frmDisplay::PreviousPage);
    connect(cmdGoto_[2], &QPushButton::clicked, this, &frmDisplay::NextPage);
    connect(cmdGoto_[3], &QPushButton::clicked, this, &frmDisplay::GotoEnd);
    connect(cmdGoto_[4], &QPushButton::clicked, this, &frmDisplay::PrintReport);
    connect(cmdGoto_[5], &QPushButton::clicked, this, &frmDisplay::FileReport);
    connect(cmdCopy, &QPushButton::clicked, this, &frmDisplay::CopyReport);
    connect(cmdClose, &QPushButton::clicked, this, &frmDisplay::reject);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmDisplay::VerticalChanged);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] {
        if (!suspended_ && engineDepth_ == 0) DrawPage();
    });

    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    resize(800, 600);
}

frmDisplay::~frmDisplay() { CloseSpool(); }

bool frmDisplay::Load() {
    auto& report = Session().report;
    if (!report_.Known()) {
        ShowInformation(GetPlatform(), Session(), "Report not available");
        report.reportWidth = -1;
        loadFailed_ = true;
        return false;
    }
    return true;
}

QFont frmDisplay::ChooseFixedFont() {
    for (const auto& choice : kFontChoices) {
        QFont font(QLatin1String(choice.family));
        font.setStyleHint(QFont::TypeWriter);
        if (FaceAccepted(font, choice)) {
            font.setFamily(QFontInfo(font).family());
            return font;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

int frmDisplay::HorizontalValue() const { return HScroll1->isHidden() ? 1 : HScroll1->value(); }

void frmDisplay::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    if (laidOut_ || loadFailed_) return;
    laidOut_ = true;
    Picture1->setFocus();
    QTimer::singleShot(0, this, [this] {
        LayOut();
        FinishFirstPage();
    });
}

void frmDisplay::resizeEvent(QResizeEvent* event) {
    KaltorDialog::resizeEvent(event);
    if (!laidOut_ || !engine_ || !engine_->IsOpen()) return;
    QTimer::singleShot(0, this, [this] {
        if (engine_ && engine_->IsOpen() && engineDepth_ == 0 && !layingOut_) LayOut();
    });
}

void frmDisplay::FinishFirstPage() {
    if (onFirstPage_) {
        auto callback = std::move(onFirstPage_);
        onFirstPage_ = nullptr;
        callback();
    }
}

void frmDisplay::LayOut() {
    if (layingOut_) return;
    layingOut_ = true;
    minFont_ = std::clamp(Settings(Session()).ReadInt(Session().productName, "iMinFont", 7), 5, kLargestFont);
    index_.Clear();
    suspended_ = true;

    auto& report = Session().report;
    report.screenTarget = true;
    ReportDimensions(Session(), report_);
    PlaceControls(report.reportWidth);

    if (report.reportWidth > 0) {
        if (!engine_) {
            engine_ = std::make_unique<ReportEngine>(Session(), GetPlatform(), report_);
            EngineCall call(*this);
            engine_->OpenReport();
        }
        if (engine_->IsOpen()) {
            EngineCall call(*this);
            std::string text;
            engine_->SeekTo(1);
            engine_->ReadNextLine(text);
            const bool hasLines = engine_->HasLines();
            topLine_ = hasLines ? 1 : 0;
            topPosition_ = hasLines ? 1 : 0;
        }
        const QSignalBlocker blockV(VScroll1);
        const QSignalBlocker blockH(HScroll1);
        VScroll1->setMinimum(1);
        VScroll1->setValue(1);
        HScroll1->setMinimum(1);
        HScroll1->setValue(1);
        VScroll1->setSingleStep(1);
        const int large = Picture1->RowsVisible() - 10;
        VScroll1->setPageStep(large > 1 ? large : 1);
    }
    suspended_ = false;
    layingOut_ = false;

    if (report.reportWidth <= 0 || !engine_ || !engine_->IsOpen()) {
        QTimer::singleShot(0, this, &frmDisplay::reject);
        return;
    }
    DrawPage();
}

void frmDisplay::PlaceControls(int reportWidth) {
    const int w = width();
    const int h = height();
    const int buttonHeight = cmdGoto_[0]->sizeHint().height();
    QPushButton* const row[9] = {cmdGoto_[0], cmdGoto_[1], cmdGoto_[2], cmdGoto_[3], cmdGoto_[4],
                                 cmdGoto_[5], cmdCopy,     nullptr,     cmdClose};
    for (int i = 0; i < 9; ++i) {
        if (!row[i]) continue;
        const int left = w * i / 9;
        row[i]->setGeometry(left, 0, w * (i + 1) / 9 - left, buttonHeight);
    }
    if (reportWidth <= 0) return;

    const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int border = 2 * Picture1->frameWidth();
    const double available = w - barExtent - border;

    // The smallest size the device offers that is not below the minimum. Screens
    // round sizes to whole pixels (10 points may come out as 9.75), which is not
    // taken as going below the minimum.
    QFont font = ChooseFixedFont();
    double smallest = kLargestFont;
    for (int size = kLargestFont; size >= minFont_; --size) {
        QFont trial(font);
        trial.setPointSize(size);
        const double actual = QFontInfo(trial).pointSizeF();
        if (actual + kPixelRounding >= minFont_ && actual < smallest) smallest = actual;
    }
    const int lowest = std::max(minFont_, static_cast<int>(std::ceil(smallest)));
    int chosen = kLargestFont;
    for (int size = kLargestFont; size >= lowest; --size) {
        chosen = size;
        QFont trial(font);
        trial.setPointSize(size);
        if (reportWidth * QFontMetricsF(trial, Picture1).horizontalAdvance(QLatin1Char('0')) <= available)
            break;
    }
    font.setPointSize(chosen);
    Picture1->SetPageFont(font);

    const double lineWidth = reportWidth * Picture1->CharWidth();
    const int below = h - buttonHeight;
    if (lineWidth > available) {
        const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        Picture1->setGeometry(0, buttonHeight, std::max(1, w - barExtent), std::max(1, below - barHeight));
        HScroll1->setGeometry(0, buttonHeight + Picture1->height(), Picture1->width(), barHeight);
        HScroll1->show();
        const int fixed = Session().report.fixedColumns;
        const int visible = Picture1->CharsVisible();
        const QSignalBlocker block(HScroll1);
        HScroll1->setMaximum(std::max(1, reportWidth - (visible - fixed) + 5));
        HScroll1->setSingleStep(1);
        const int large = std::min(12, visible - fixed - 5);
        HScroll1->setPageStep(large > 0 ? large : 1);
    } else {
        HScroll1->hide();
        const int pictureWidth = static_cast<int>(std::ceil(lineWidth)) + border;
        int left = (w - pictureWidth) / 2;
        if (left < barExtent) left = std::max(0, w - pictureWidth - barExtent);
        Picture1->setGeometry(left, buttonHeight, pictureWidth, std::max(1, below));
    }
    VScroll1->setGeometry(Picture1->x() + Picture1->width(), buttonHeight, barExtent, Picture1->height());
}

void frmDisplay::DrawPage() {
    QStringList rows;
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) {
        Picture1->SetRows(rows);
        return;
    }
    EngineCall call(*this);
    const int h = HorizontalValue();
    const int fixed = Session().report.fixedColumns;
    std::string text;
    engine_->SeekTo(topPosition_);
    engine_->PeekLine(text);
    const int code = engine_->PeekNextCode();
    for (const auto& heading : engine_->HeadingLines(code)) {
        rows << ToQt(ComposeViewLine(heading, h, fixed));
    }
    // Always at least one body line, so paging moves even when the headings fill the page.
    const int room = std::max(1, Picture1->RowsVisible() - static_cast<int>(rows.size()));
    engine_->SeekTo(topPosition_);
    int drawn = 0;
    while (engine_->ReadNextLine(text)) {
        if (!IsPageBreakRecord(text)) {
            index_.Add(engine_->LastLineNumber(), engine_->LastStart());
            rows << ToQt(ComposeViewLine(text, h, fixed));
            ++drawn;
        }
        if (engine_->AtEnd() || engine_->NextCodeDiffers() || drawn >= room) break;
    }
    if (engine_->AtEnd()) ReachedEnd(engine_->LastLineNumber());
    Picture1->SetRows(rows);
}

void frmDisplay::ReachedEnd(std::int32_t lastLine) {
    endKnown_ = true;
    SetVerticalMaximum(std::max<std::int32_t>(1, lastLine));
}

void frmDisplay::SetVerticalMaximum(int value) {
    const QSignalBlocker block(VScroll1);
    VScroll1->setMaximum(value);
}

void frmDisplay::SetVerticalValue(int value) {
    const QSignalBlocker block(VScroll1);
    if (!endKnown_ && value > VScroll1->maximum()) VScroll1->setMaximum(value);
    VScroll1->setValue(value);
}

void frmDisplay::VerticalChanged(int value) {
    if (suspended_ || engineDepth_ > 0) return;
    GotoLine(value, true);
    DrawPage();
}

void frmDisplay::GotoLine(int v, bool fromScrollBar) {
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) return;
    if (v <= 0 || v == topLine_) return;
    const BusyPointer busy(GetPlatform());
    EngineCall call(*this);
    std::string text;
    if (fromScrollBar && v == 1) {
        topLine_ = 1;
        topPosition_ = 1;
    } else {
        if (const auto entry = index_.Find(v);
            entry && std::abs(std::int64_t{v} - entry->line) < std::abs(std::int64_t{v} - topLine_)) {
            topLine_ = entry->line;
            topPosition_ = entry->position;
        }
        engine_->SeekTo(topPosition_);
        const int firstCode = engine_->PeekNextCode();
        if (v >= topLine_) {
            while (topLine_ < v && engine_->ReadNextLine(text)) {
                if (IsPageBreakRecord(text)) {
                    if (engine_->AtEnd()) break;
                    continue;
                }
                index_.Add(engine_->LastLineNumber(), engine_->LastStart());
                if (engine_->AtEnd()) break;  // the report's last line never becomes the top line
                topLine_ = engine_->LastLineNumber();
                topPosition_ = engine_->LastStart();
                // A new heading code starts a new screen page.
                if (!fromScrollBar && engine_->LastCode() != firstCode) break;
            }
        } else {
            engine_->PeekLine(text);
            int steps = 0;
            while (v < topLine_ && engine_->ReadPreviousLine(text)) {
                ++steps;
                if (IsPageBreakRecord(text)) {
                    if (engine_->AtStart()) break;
                    continue;
                }
                if (!fromScrollBar &&
                    ((engine_->CodeChanged() && steps > 10) || engine_->LastCode() < firstCode - 1)) {
                    break;
                }
                topLine_ = engine_->LastLineNumber();
                topPosition_ = engine_->LastStart();
                if (engine_->AtStart()) break;
            }
        }
    }
    SetVerticalValue(topLine_);
}

void frmDisplay::GotoStart() {
    if (engineDepth_ > 0) return;
    if (VScroll1->value() == 1) {
        GotoLine(1, true);
        DrawPage();
    } else {
        VScroll1->setValue(1);
    }
    Picture1->setFocus();
}

void frmDisplay::PreviousPage() {
    if (engineDepth_ > 0) return;
    const int value = VScroll1->value();
    const int large = VScroll1->pageStep();
    GotoLine(value > large ? value - large : 1, false);
    DrawPage();
    Picture1->setFocus();
}

void frmDisplay::NextPage() {
    if (engineDepth_ > 0) return;
    const std::int64_t target = std::int64_t{VScroll1->value()} + VScroll1->pageStep();
    GotoLine(static_cast<int>(std::min<std::int64_t>(target, VScroll1->maximum())), false);
    DrawPage();
    Picture1->setFocus();
}

void frmDisplay::GotoEnd() {
    if (engineDepth_ > 0) return;
    Picture1->setFocus();
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) return;
    const BusyPointer busy(GetPlatform());
    {
        EngineCall call(*this);
        std::string text;
        engine_->SeekTo(topPosition_);
        while (engine_->ReadNextLine(text)) {
            if (!IsPageBreakRecord(text)) index_.Add(engine_->LastLineNumber(), engine_->LastStart());
            if (engine_->AtEnd()) break;
        }
        const std::int32_t lastLine = engine_->LastLineNumber();
        const int lastCode = engine_->LastCode();
        ReachedEnd(lastLine);

        // Back from the end by one screen page of the last heading code.
        const int headings = engine_->Heading().LineCount(lastCode);
        const int room = std::max(1, Picture1->RowsVisible() - headings);
        int counted = 0;
        while (counted < room && engine_->ReadPreviousLine(text)) {
            if (!IsPageBreakRecord(text)) {
                if (engine_->LastCode() != lastCode) break;
                ++counted;
                topLine_ = engine_->LastLineNumber();
                topPosition_ = engine_->LastStart();
            }
            if (engine_->AtStart()) break;
        }
        SetVerticalValue(topLine_);
    }
    DrawPage();
}

void frmDisplay::ScrollLeft() {
    if (HScroll1->isHidden()) return;
    HScroll1->setValue(std::max(HScroll1->minimum(), HScroll1->value() - HScroll1->pageStep()));
}

void frmDisplay::ScrollRight() {
    if (HScroll1->isHidden()) return;
    HScroll1->setValue(std::min(HScroll1->maximum(), HScroll1->value() + HScroll1->pageStep()));
}

void frmDisplay::CopyReport() {
    if (engineDepth_ > 0) return;
    GetPlatform().SetClipboardText(std::string());
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) return;
    const BusyPointer busy(GetPlatform());
    bool truncated = false;
    std::string text;
    {
        EngineCall call(*this);
        text = ClipboardText(*engine_, HorizontalValue(), kClipboardLimit, truncated);
    }
    if (truncated) ShowWarning(GetPlatform(), Session(), "Report too large to fit in Clipboard...Truncated");
    GetPlatform().SetClipboardText(text);
}

void frmDisplay::PrintReport() {
    if (engineDepth_ > 0 || !PrintingAvailable()) return;
    handOver_ = HandOver::Print;
    accept();
    Session().resultsValid = true;
}

void frmDisplay::FileReport() {
    if (engineDepth_ > 0) return;
    handOver_ = HandOver::File;
    accept();
    Session().resultsValid = true;
}

bool frmDisplay::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Home: GotoStart(); return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp: PreviousPage(); return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown: NextPage(); return true;
        case Qt::Key_End: GotoEnd(); return true;
        case Qt::Key_Left: ScrollLeft(); return true;
        case Qt::Key_Right: ScrollRight(); return true;
        default: return false;
    }
}

void frmDisplay::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (HandleKey(event->key())) return;
    }
    KaltorDialog::keyPressEvent(event);
}

bool frmDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) &&
            HandleKey(key->key())) {
            return true;
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmDisplay::CloseSpool() {
    if (!engine_) return;
    engine_->CloseReport();
    engine_.reset();
}

void frmDisplay::done(int result) {
    if (engineDepth_ > 0) {
        // Leaving the report in the middle of a read would pull it from under the reader.
        pendingResult_ = result;
        return;
    }
    pendingResult_ = -1;
    CloseSpool();
    KaltorDialog::done(result);
}

}  // namespace kaltor
