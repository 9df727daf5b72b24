#pragma once
#include <QFont>
#include <QString>
#include <functional>
#include <memory>

#include "base/kaltordialog.h"
#include "positionindex.h"
#include "report/reportengine.h"

class QPushButton;
class QScrollBar;

namespace kaltor {

class ReportPicture;

// The report viewer: the report of the session's ReportMode one screen page at a
// time, the heading block on top of each, paging by buttons, keys and the scroll
// bar, sideways scrolling with the first FixedColumns characters kept in place,
// copying to the clipboard, and hand-over to printing or a text file.
// The buttons are cmdGoto0 ("Goto &Start") to cmdGoto5 ("&File").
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
    void LayOut();
    void PlaceControls(int reportWidth);
    void DrawPage();
    void GotoLine(int v, bool fromScrollBar);
    void VerticalChanged(int value);
    void SetVerticalValue(int value);
    void SetVerticalMaximum(int value);
    void ReachedEnd(std::int32_t lastLine);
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

    int minFont_ = 7;
    int topLine_ = 0;
    std::int64_t topPosition_ = 0;
    bool endKnown_ = false;
    bool suspended_ = false;
    bool laidOut_ = false;
    bool layingOut_ = false;
    bool loadFailed_ = false;
    int engineDepth_ = 0;
    int pendingResult_ = -1;
};

}  // namespace kaltor
