#include "frmdisplay.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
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
        if (--window_.engineDepth_ != 0) return;
        if (window_.pendingResult_ >= 0) {
            const int result = window_.pendingResult_;
            QTimer::singleShot(0, &window_, [w = &window_, result] { w->done(result); });
        } else if (window_.layOutPending_) {
            QTimer::singleShot(0, &window_, [w = &window_] { w->LayOutIfResized(); });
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
    BuildLayout();

    connect(cmdGoto_[0], &QPushButton::clicked, this, &frmDisplay::GotoStart);
    connect(cmdGoto_[1], &QPushButton::clicked, this, &frmDisplay::PreviousPage);
    connect(cmdGoto_[2], &QPushButton::clicked, this, &frmDisplay::NextPage);
    connect(cmdGoto_[3], &QPushButton::clicked, this, &frmDisplay::GotoEnd);
    connect(cmdGoto_[4], &QPushButton::clicked, this, &frmDisplay::PrintReport);
    connect(cmdGoto_[5], &QPushButton::clicked, this, &frmDisplay::FileReport);
    connect(cmdCopy, &QPushButton::clicked, this, &frmDisplay::CopyReport);
    connect(cmdClose, &QPushButton::clicked, this, &frmDisplay::reject);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmDisplay::VerticalChanged);
    connect(VScroll1, &QScrollBar::actionTriggered, this, &frmDisplay::VerticalAction);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] {
        if (!suspended_ && engineDepth_ == 0) DrawPage();
    });

    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    resize(800, 600);
}

void frmDisplay::BuildLayout() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window is fitted to its size, never the other way round: it may be made
    // smaller than the page it shows, which is then fitted again.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    // Nine equal slots across the window, the eighth left empty.
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    QPushButton* const row[9] = {cmdGoto_[0], cmdGoto_[1], cmdGoto_[2], cmdGoto_[3], cmdGoto_[4],
                                 cmdGoto_[5], cmdCopy,     nullptr,     cmdClose};
    for (int i = 0; i < 9; ++i) {
        buttons->setColumnStretch(i, 1);
        if (row[i]) {
            row[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            buttons->addWidget(row[i], 0, i);
        } else {
            buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, i);
        }
    }
    column->addLayout(buttons);

    // The page: room on the left, the picture, its vertical bar with room on the
    // right, and the horizontal bar under the picture. Equal stretch on both sides
    // centres the picture itself; when the room on the right is less than the bar,
    // the picture and its bar end at the window's right edge.
    page_ = new QGridLayout;
    page_->setContentsMargins(0, 0, 0, 0);
    page_->setSpacing(0);
    leftRoom_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    rightRoom_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* right = new QHBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(VScroll1);
    right->addItem(rightRoom_);
    page_->addItem(leftRoom_, 0, 0);
    page_->addWidget(Picture1, 0, 1);
    page_->addLayout(right, 0, 2);
    page_->addWidget(HScroll1, 1, 1);
    page_->setRowStretch(0, 1);
    column->addLayout(page_, 1);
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
    RequestLayOut();
}

void frmDisplay::RequestLayOut() {
    // Before the first layout there is nothing to redo: it takes the size it finds.
    if (!laidOut_ || loadFailed_ || layOutPending_) return;
    layOutPending_ = true;
    QTimer::singleShot(0, this, &frmDisplay::LayOutIfResized);
}

void frmDisplay::LayOutIfResized() {
    // A read in progress (which may let this size change through) posts this again
    // when it ends, so no size is ever dropped.
    if (engineDepth_ > 0 || layingOut_) return;
    layOutPending_ = false;
    if (engine_ && engine_->IsOpen() && size() != laidOutSize_) LayOut();
}

void frmDisplay::FinishFirstPage() {
    if (onFirstPage_) {
        auto callback = std::move(onFirstPage_);
        onFirstPage_ = nullptr;
        callback();
    }
}

int frmDisplay::BodyRoom(int headingLines) const {
    // Always at least one body line, so paging moves even when the headings fill the page.
    return std::max(1, Picture1->RowsVisible() - headingLines);
}

void frmDisplay::LayOut() {
    if (layingOut_) return;
    layingOut_ = true;
    laidOutSize_ = size();
    minFont_ = std::clamp(Settings(Session()).ReadInt(Session().productName, "iMinFont", 7), 5, kLargestFont);
    index_.Clear();
    suspended_ = true;

    auto& report = Session().report;
    report.screenTarget = true;
    ReportDimensions(Session(), report_);
    FitToWindow(report.reportWidth);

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
        VScroll1->setSingleStep(1);
        HScroll1->setMinimum(1);
        HScroll1->setValue(1);
        // The last screen page holds as many lines as the page now has room for.
        if (endKnown_ && engine_->IsOpen()) FindLastPage();
    }
    suspended_ = false;
    layingOut_ = false;

    if (report.reportWidth <= 0 || !engine_ || !engine_->IsOpen()) {
        QTimer::singleShot(0, this, &frmDisplay::reject);
        return;
    }
    DrawPage();
    if (layOutPending_) QTimer::singleShot(0, this, &frmDisplay::LayOutIfResized);
}

void frmDisplay::FitToWindow(int reportWidth) {
    if (reportWidth <= 0) return;
    const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int border = 2 * Picture1->frameWidth();
    const double available = contentsRect().width() - barExtent - border;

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
    const bool sideways = lineWidth > available;
    if (sideways) {
        Picture1->setMinimumWidth(0);
        Picture1->setMaximumWidth(QWIDGETSIZE_MAX);
        page_->setColumnStretch(0, 0);
        page_->setColumnStretch(1, 1);
        page_->setColumnStretch(2, 0);
        HScroll1->show();
    } else {
        HScroll1->hide();
        Picture1->setFixedWidth(static_cast<int>(std::ceil(lineWidth)) + border);
        page_->setColumnStretch(0, 1);
        page_->setColumnStretch(1, 0);
        page_->setColumnStretch(2, 1);
    }
    // The page's size is needed now, to count the rows and characters it shows.
    page_->invalidate();
    layout()->activate();

    if (sideways) {
        // The largest value brings the report's last column to the right edge and
        // no further. Scrolled, a line shows its frozen columns and "|", then the
        // characters from FixedColumns + h on; without frozen columns, from h on.
        const int fixed = Session().report.fixedColumns;
        const int visible = Picture1->CharsVisible();
        const QSignalBlocker block(HScroll1);
        HScroll1->setMaximum(std::max(2, reportWidth - visible + (fixed > 0 ? 2 : 1)));
        HScroll1->setSingleStep(1);
        const int large = std::min(12, visible - fixed - 5);
        HScroll1->setPageStep(large > 0 ? large : 1);
    }
}

void frmDisplay::DrawPage() {
    QStringList rows;
    nextPosition_ = 0;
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
    const int room = BodyRoom(static_cast<int>(rows.size()));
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
    const bool atEnd = engine_->AtEnd();
    if (!atEnd) nextPosition_ = engine_->ReadPosition();
    {
        // A click in the bar's trough pages as Page Down does; the step also sizes the thumb.
        const QSignalBlocker block(VScroll1);
        VScroll1->setPageStep(room);
    }
    if (atEnd && !endKnown_) FindLastPage();
    Picture1->SetRows(rows);
}

void frmDisplay::FindLastPage() {
    // Back from the end by one screen page of the last heading code: that page's
    // top is the bar's maximum, so Goto End leaves the thumb at the bottom.
    EngineCall call(*this);
    std::string text;
    engine_->SeekTo(engine_->WrittenEnd() + 1);
    int code = -1;
    int room = 1;
    int counted = 0;
    while (engine_->ReadPreviousLine(text)) {
        if (!IsPageBreakRecord(text)) {
            if (code < 0) {
                code = engine_->LastCode();
                room = BodyRoom(engine_->Heading().LineCount(code));
            } else if (engine_->LastCode() != code) {
                break;
            }
            ++counted;
            lastPageTop_ = engine_->LastLineNumber();
            lastPagePosition_ = engine_->LastStart();
            if (counted >= room) break;
        }
        if (engine_->AtStart()) break;
    }
    if (counted == 0) return;
    endKnown_ = true;
    const QSignalBlocker block(VScroll1);
    VScroll1->setMaximum(std::max<std::int32_t>(1, lastPageTop_));
}

void frmDisplay::SetVerticalValue(int value) {
    const QSignalBlocker block(VScroll1);
    if (!endKnown_ && value > VScroll1->maximum()) VScroll1->setMaximum(value);
    // Past the last full page (a short page reached by paging) the thumb stays at the bottom.
    VScroll1->setValue(value);
}

void frmDisplay::VerticalChanged(int value) {
    if (suspended_ || engineDepth_ > 0) return;
    GotoLine(value, true);
    DrawPage();
}

void frmDisplay::VerticalAction(int action) {
    if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub) return;
    // Undo the bar's own step: the pages decide where the next one starts.
    VScroll1->setSliderPosition(VScroll1->value());
    if (action == QAbstractSlider::SliderPageStepAdd)
        NextPage();
    else
        PreviousPage();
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
    } else if (endKnown_ && v >= lastPageTop_ && lastPagePosition_ > 0) {
        topLine_ = lastPageTop_;
        topPosition_ = lastPagePosition_;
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
    Picture1->setFocus();
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) return;
    {
        // The screen page that ends just above this one: the lines before the top of
        // the same heading code, as many as a page of that code shows.
        const BusyPointer busy(GetPlatform());
        EngineCall call(*this);
        std::string text;
        engine_->SeekTo(topPosition_);
        int code = -1;
        int room = 1;
        int counted = 0;
        while (engine_->ReadPreviousLine(text)) {
            if (!IsPageBreakRecord(text)) {
                if (code < 0) {
                    code = engine_->LastCode();
                    room = BodyRoom(engine_->Heading().LineCount(code));
                } else if (engine_->LastCode() != code) {
                    break;
                }
                ++counted;
                topLine_ = engine_->LastLineNumber();
                topPosition_ = engine_->LastStart();
                if (counted >= room) break;
            }
            if (engine_->AtStart()) break;
        }
        SetVerticalValue(topLine_);
    }
    DrawPage();
}

void frmDisplay::NextPage() {
    if (engineDepth_ > 0) return;
    Picture1->setFocus();
    if (!engine_ || !engine_->IsOpen() || !engine_->HasLines()) return;
    // The next screen page starts with the line after the last one shown; the page
    // that reaches the report's end stays.
    if (nextPosition_ > 0) {
        EngineCall call(*this);
        std::string text;
        engine_->SeekTo(nextPosition_);
        while (engine_->ReadNextLine(text)) {
            if (!IsPageBreakRecord(text)) {
                index_.Add(engine_->LastLineNumber(), engine_->LastStart());
                topLine_ = engine_->LastLineNumber();
                topPosition_ = engine_->LastStart();
                break;
            }
            if (engine_->AtEnd()) break;
        }
        SetVerticalValue(topLine_);
    }
    DrawPage();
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
        if (!engine_->AtEnd()) return;  // the report could not be read to its end
        FindLastPage();
        if (endKnown_) {
            topLine_ = lastPageTop_;
            topPosition_ = lastPagePosition_;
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
        text = ClipboardText(*engine_, kClipboardLimit, truncated);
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
