#pragma once
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "base/kaltordialog.h"
#include "positionindex.h"
#include "report/reportengine.h"

class QGridLayout;
class QPushButton;
class QScrollBar;
class QSpacerItem;

namespace kaltor {

class ReportPicture;

// The report viewer: the report of the session's ReportMode one screen page at a
// time, the heading block on top of each, paging by buttons, keys and the scroll
// bar, sideways scrolling with the first FixedColumns characters kept in place,
// copying to the clipboard, and hand-over to printing or a text file.
// The buttons are cmdGoto0 ("Goto &Start") to cmdGoto5 ("&File").
//
// The window is laid out by layouts: a row of nine equal button slots, under it
// the page. The font and the page's width are fitted to the window again whenever
// its size changes. A page steps by the body lines it shows, so paging shows each
// line once whatever the heading's height.
class frmDisplay : public KaltorDialog {
    Q_OBJECT
public:
    enum class HandOver { None, Print, File };

    frmDisplay(AppContext& context, QWidget* parent = nullptr,
               PreparedReport report = {});
    ~frmDisplay() override;

    // The load step: false (after "Report not available") when the mode has no report.
    bool Load();
    // What Print or File asked for once the viewer has closed.
    HandOver RequestedHandOver() const { return handOver_; }
    // Called once the first page is up (the opener's busy pointer goes then).
    void SetOnFirstPage(std::function<void()> callback) { onFirstPage_ = std::move(callback); }

    // The state behind the page, for the opener and for tests.
    int TopLine() const { return topLine_; }
    std::int64_t TopPosition() const { return topPosition_; }
    int HorizontalValue() const;
    static QFont ChooseFixedFont();

    // The buttons' actions.
    void GotoStart();
    void PreviousPage();
    void NextPage();
    void GotoEnd();
    void CopyReport();
    void PrintReport();
    void FileReport();
    void ScrollLeft();
    void ScrollRight();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Counts calls into the report, which may let events run: a close asked for
    // meanwhile waits until the report is left alone.
    class EngineCall;

    bool HandleKey(int key);
    void BuildLayout();
    void LayOut();
    void RequestLayOut();
    void LayOutIfResized();
    void FitToWindow(int reportWidth);
    int BodyRoom(int headingLines) const;
    void DrawPage();
    void GotoLine(int v, bool fromScrollBar);
    void VerticalChanged(int value);
    void VerticalAction(int action);
    void SetVerticalValue(int value);
    void FindLastPage();
    void CloseSpool();
    void FinishFirstPage();

    PreparedReport report_;
    std::unique_ptr<ReportEngine> engine_;
    PositionIndex index_;
    HandOver handOver_ = HandOver::None;
    std::function<void()> onFirstPage_;

    QPushButton* cmdGoto_[6] = {};
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportPicture* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QGridLayout* page_ = nullptr;
    QSpacerItem* leftRoom_ = nullptr;
    QSpacerItem* rightRoom_ = nullptr;

    int minFont_ = 7;
    int topLine_ = 0;
    std::int64_t topPosition_ = 0;
    // Where the record after the screen page starts; 0 when the page reaches the end.
    std::int64_t nextPosition_ = 0;
    // The top of the last full screen page, once the end has been seen.
    bool endKnown_ = false;
    std::int32_t lastPageTop_ = 0;
    std::int64_t lastPagePosition_ = 0;
    bool suspended_ = false;
    bool laidOut_ = false;
    bool layingOut_ = false;
    bool layOutPending_ = false;
    QSize laidOutSize_;
    bool loadFailed_ = false;
    int engineDepth_ = 0;
    int pendingResult_ = -1;
};

}  // namespace kaltor
