/*
 * Exercises the report viewer frmDisplay. Each test makes a Scratch session, fills the shared
 * TestReport, opens a Viewer that loads and shows the window, and waits for the first-page
 * callback. It then drives the window with keys, buttons and scroll bars, and compares the rows
 * ReportPicture draws with the report's lines. TopLine is the 1-based report line at the top of
 * the body, and with the default two-line heading Rows()[2] is that line. The vertical bar's value
 * follows TopLine, and once the end of the report is known its maximum becomes the top line of a
 * full last page.
 */
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "report/frmdisplay.h"
#include "report/reportpicture.h"
#include "reporttestsupport.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::testing;

namespace {

// The callback is registered before Load so a first page reached during loading is not missed. An
// unavailable report leaves loaded false, and the window is then neither sized nor shown.
struct Viewer {
    explicit Viewer(Scratch& scratch, QSize size = QSize(800, 600))
        : window(scratch.context, nullptr, TestPrepared(scratch.session.report.reportMode)) {
        window.SetOnFirstPage([this] { ready = true; });
        loaded = window.Load();
        if (!loaded) return;
        window.resize(size);
        window.show();
    }
    // Runs the event loop for up to five seconds until the first page has been drawn.
    bool WaitReady() {
        return QTest::qWaitFor([this] { return ready; }, 5000);
    }
    ReportPicture* Picture() { return window.findChild<ReportPicture*>("Picture1"); }
    QScrollBar* VScroll() { return window.findChild<QScrollBar*>("VScroll1"); }
    QScrollBar* HScroll() { return window.findChild<QScrollBar*>("HScroll1"); }
    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(name); }
    QStringList Rows() { return Picture()->Rows(); }

    frmDisplay window;
    bool loaded = false;
    bool ready = false;
};

// Report lines are byte strings, so they are compared as Latin-1.
QString Q(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// The viewer laid out for its window's size: the buttons in one row across the
// top, the page under them down to the bottom edge, the vertical bar beside it,
// and a page as wide as the window allows (one line wide and centred, or the whole
// width less the bar with the horizontal bar under it).
void CheckFillsTheWindow(QWidget& window) {
    auto button = [&](const char* name) { return window.findChild<QPushButton*>(name); };
    const char* names[] = {"cmdGoto0", "cmdGoto1", "cmdGoto2", "cmdGoto3",
                           "cmdGoto4", "cmdGoto5", "cmdCopy",  "cmdClose"};
    const int top = button("cmdGoto0")->y();
    // The window width is split into nine slots. Each button must be one slot wide to within a
    // pixel, allowing for rounding.
    const int slot = window.width() / 9;
    for (const char* name : names) {
        QCOMPARE(button(name)->y(), top);
        QVERIFY2(qAbs(button(name)->width() - slot) <= 1, name);
    }
    // The Close button ends at the window's right edge, to within a pixel.
    QVERIFY(qAbs(button("cmdClose")->geometry().right() + 1 - window.width()) <= 1);
    const int buttonsBottom = button("cmdGoto0")->geometry().bottom() + 1;

    auto* picture = window.findChild<ReportPicture*>("Picture1");
    auto* v = window.findChild<QScrollBar*>("VScroll1");
    auto* h = window.findChild<QScrollBar*>("HScroll1");
    QCOMPARE(picture->y(), buttonsBottom);
    QCOMPARE(v->geometry().left(), picture->geometry().right() + 1);
    QCOMPARE(v->y(), picture->y());
    QCOMPARE(v->height(), picture->height());
    QVERIFY(v->geometry().right() < window.width());
    // With a horizontal bar the report is wider than the page, so the picture starts at x 0 and
    // the bars take the right and bottom edges. Without one, the picture reaches the bottom. Its
    // left gap must match the space to its right, which includes the vertical bar, to within a
    // pixel.
    if (h->isVisible()) {
        QCOMPARE(picture->x(), 0);
        QCOMPARE(v->geometry().right() + 1, window.width());
        QCOMPARE(h->y(), picture->geometry().bottom() + 1);
        QCOMPARE(h->width(), picture->width());
        QCOMPARE(h->geometry().bottom() + 1, window.height());
    } else {
        QCOMPARE(picture->geometry().bottom() + 1, window.height());
        const int left = picture->x();
        const int right = window.width() - left - picture->width();
        QVERIFY(qAbs(left - right) <= 1);
    }
}

}  // namespace

class TestFrmDisplay : public QObject {
    Q_OBJECT
private slots:
    void controlsCarryTheirNamesAndCaptions() {
        Scratch scratch;
        Report().lines = NumberedLines(3);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(viewer.window.windowTitle(), QString("DISPLAY REPORT"));
        const char* names[] = {"cmdGoto0", "cmdGoto1", "cmdGoto2", "cmdGoto3",
                               "cmdGoto4", "cmdGoto5", "cmdCopy",  "cmdClose"};
        const char* captions[] = {"Goto &Start", "&Previous", "&Next", "Goto &End",
                                  "P&rint",      "&File",     "&Copy", "Close"};
        // Names and captions are paired by index; the & marks each button's shortcut letter.
        for (int i = 0; i < 8; ++i) {
            QVERIFY2(viewer.Button(names[i]), names[i]);
            QCOMPARE(viewer.Button(names[i])->text(), QString(captions[i]));
        }
        // Nine equal slots across the top, the eighth left empty.
        const int slot = viewer.window.width() / 9;
        // Close sits in slot 8 and Copy in slot 6, leaving slot 7 empty. The tolerance grows with
        // the slot index because rounding adds up across slots.
        QVERIFY(qAbs(viewer.Button("cmdClose")->x() - 8 * slot) <= 8);
        QVERIFY(qAbs(viewer.Button("cmdCopy")->x() - 6 * slot) <= 6);
    }

    // 0 and 16 are out of range. Mode 3 is in range, but TestPrepared gives it no generator.
    void invalidModesAreNotAvailable_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("below range") << 0;
        QTest::newRow("above range") << 16;
        QTest::newRow("no generator for the mode") << 3;
    }
    void invalidModesAreNotAvailable() {
        QFETCH(int, mode);
        Scratch scratch;
        scratch.session.report.reportMode = mode;
        Viewer viewer(scratch);
        QVERIFY(!viewer.loaded);
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Information);
        QCOMPARE(scratch.platform.messages[0].text, std::string("Report not available"));
        QCOMPARE(scratch.platform.messages[0].title, std::string("KALTOR Message"));
        // Refusing the report records no width and creates no spool file.
        QCOMPARE(scratch.session.report.reportWidth, -1);
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void firstPageShowsHeadingsThenLines() {
        Scratch scratch;
        // The heading's backslash-p marks the page-number place.
        Report().heading = {"TITLE   \\p  END", "-----"};
        Report().lines = NumberedLines(200);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        const QStringList rows = viewer.Rows();
        const int visible = viewer.Picture()->RowsVisible();
        QCOMPARE(rows.size(), visible);
        QCOMPARE(rows[0], QString("TITLE   ") + "  " + "  END");  // the page-number place shows as two blanks
        QCOMPARE(rows[1], QString("-----"));
        QCOMPARE(rows[2], Q(Report().lines[0]));
        // The body holds visible-2 rows, so the last row shown is 0-based line visible-3.
        QCOMPARE(rows.last(), Q(Report().lines[visible - 3]));
        QCOMPARE(viewer.window.TopLine(), 1);
        // A page steps by the body lines it shows.
        QCOMPARE(viewer.VScroll()->pageStep(), visible - 2);
        // The end has not been seen yet, so the bar keeps its default maximum.
        QCOMPARE(viewer.VScroll()->maximum(), 32767);
    }

    void previousAtValueThreeWithLargeChangeTwentyGoesToLineOne() {
        Scratch scratch;
        Report().lines = NumberedLines(200);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        viewer.VScroll()->setPageStep(20);
        viewer.VScroll()->setValue(3);
        QCOMPARE(viewer.window.TopLine(), 3);
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[2]));
        QTest::mouseClick(viewer.Button("cmdGoto1"), Qt::LeftButton);
        QCOMPARE(viewer.window.TopLine(), 1);
        QCOMPARE(viewer.VScroll()->value(), 1);
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[0]));
    }

    void pagingByKeysAndButtons_data() {
        QTest::addColumn<QStringList>("steps");
        // P is the vertical page step and last is the top line of a full last page.
        QTest::addColumn<QString>("expected");  // top line: a number, or "last" for the last screen page
        QTest::newRow("Next button") << QStringList{"cmdGoto2"} << "1+P";
        QTest::newRow("Down arrow") << QStringList{"Down"} << "1+P";
        QTest::newRow("Page Down twice") << QStringList{"PgDown", "PgDown"} << "1+2P";
        QTest::newRow("Page Down then Up arrow") << QStringList{"PgDown", "Up"} << "1";
        QTest::newRow("Page Up at the top") << QStringList{"PgUp"} << "1";
        QTest::newRow("End key") << QStringList{"End"} << "last";
        QTest::newRow("Goto End button") << QStringList{"cmdGoto3"} << "last";
        QTest::newRow("End then Home") << QStringList{"End", "Home"} << "1";
        QTest::newRow("End then Goto Start button") << QStringList{"End", "cmdGoto0"} << "1";
        QTest::newRow("End then Page Up") << QStringList{"End", "PgUp"} << "last-P";
        QTest::newRow("End then Page Down stays") << QStringList{"End", "PgDown", "PgDown"} << "last";
        QTest::newRow("End then Next stays") << QStringList{"cmdGoto3", "cmdGoto2"} << "last";
    }
    void pagingByKeysAndButtons() {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        Scratch scratch;
        const int count = 200;
        Report().lines = NumberedLines(count);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        const int page = viewer.VScroll()->pageStep();
        const int room = viewer.Picture()->RowsVisible() - 2;
        const int last = count - room + 1;
        for (const QString& step : steps) {
            if (step.startsWith("cmd")) {
                QTest::mouseClick(viewer.Button(step.toLatin1().constData()), Qt::LeftButton);
                continue;
            }
            // Any step name not listed here maps to Home.
            const Qt::Key key = step == "Down"     ? Qt::Key_Down
                                : step == "Up"     ? Qt::Key_Up
                                : step == "PgDown" ? Qt::Key_PageDown
                                : step == "PgUp"   ? Qt::Key_PageUp
                                : step == "End"    ? Qt::Key_End
                                                   : Qt::Key_Home;
            // Keys go to the picture widget, which handles the paging.
            QTest::keyClick(viewer.Picture(), key);
        }
        const int want = expected == "1+P"      ? 1 + page
                         : expected == "1+2P"   ? 1 + 2 * page
                         : expected == "last"   ? last
                         : expected == "last-P" ? last - page
                                                : 1;
        QCOMPARE(viewer.window.TopLine(), want);
        QCOMPARE(viewer.VScroll()->value(), want);
        // The first body row must be the line that TopLine names.
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[static_cast<std::size_t>(want - 1)]));
        if (expected == "last") {
            // The last screen page is full and ends with the report's last line, and
            // the thumb is at the bottom of the bar.
            QCOMPARE(viewer.Rows().size(), room + 2);
            QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
            QCOMPARE(viewer.VScroll()->maximum(), last);
            QCOMPARE(viewer.VScroll()->value(), viewer.VScroll()->maximum());
        }
    }

    void pagingToTheEndLeavesTheThumbAtTheBottom() {
        Scratch scratch;
        Report().lines = NumberedLines(120);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        const int room = viewer.Picture()->RowsVisible() - 2;
        // Paged to the end the first time: the last page holds what is left, once.
        for (int i = 0; i < 20; ++i) QTest::keyClick(viewer.Picture(), Qt::Key_PageDown);
        QCOMPARE(viewer.window.TopLine(), (120 - 1) / room * room + 1);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
        QCOMPARE(viewer.VScroll()->value(), viewer.VScroll()->maximum());
        // Goto End shows a full last page, the thumb still at the bottom.
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        // End shows a full page instead, so with room 28 the top is 121-28 = 93 and the bar's
        // maximum follows it.
        QCOMPARE(viewer.window.TopLine(), 121 - room);
        QCOMPARE(viewer.VScroll()->maximum(), 121 - room);
        QCOMPARE(viewer.VScroll()->value(), viewer.VScroll()->maximum());
        // Dragging the thumb to the bottom shows that page too.
        QTest::keyClick(viewer.Picture(), Qt::Key_Home);
        viewer.VScroll()->setValue(viewer.VScroll()->maximum());
        QCOMPARE(viewer.window.TopLine(), 121 - room);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
    }

    void shortReportKnowsItsEndAtOnce() {
        Scratch scratch;
        Report().lines = NumberedLines(5);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        // One page holds it all: the thumb fills the bar.
        QCOMPARE(viewer.VScroll()->maximum(), 1);
        QCOMPARE(viewer.Rows().size(), 7);
    }

    void pageStopsWhereTheHeadingCodeChanges() {
        Scratch scratch;
        Report().lines = NumberedLines(60);
        Report().codeTwoFrom = 4;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        // Heading code 2 starts at line index 4, so the first screen page stops after 4 body
        // lines.
        QCOMPARE(viewer.Rows().size(), 2 + 4);
        QTest::keyClick(viewer.Picture(), Qt::Key_PageDown);
        // The next screen page starts with the new code's own heading.
        QCOMPARE(viewer.window.TopLine(), 5);
        // The second heading has one row, so the body starts at Rows()[1].
        QCOMPARE(viewer.Rows()[0], QString("SECOND PART"));
        QCOMPARE(viewer.Rows()[1], Q(Report().lines[4]));
    }

    void wideReportKeepsFirstColumnsWhenScrolledSideways() {
        Scratch scratch;
        Report().width = 300;
        Report().heading = {std::string(300, 'H').replace(0, 5, "HEAD ")};
        Report().lines = NumberedLines(50, 300);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QVERIFY(!viewer.HScroll()->isHidden());
        // Heading row 0 comes first, so the first body line is Rows()[1].
        QCOMPARE(viewer.Rows()[1], Q(Report().lines[0]));  // h = 1: the line from its start
        viewer.HScroll()->setValue(5);
        const std::string& line = Report().lines[0];
        // Scrolled sideways, the first 42 columns stay in place, a bar marks the cut, and the line
        // resumes at index 42+h-1. For h = 5 that is index 46.
        QCOMPARE(viewer.Rows()[1], Q(line.substr(0, 42) + "|" + line.substr(46)));
        QCOMPARE(viewer.Rows()[0],
                 Q(Report().heading[0].substr(0, 42) + "|" + Report().heading[0].substr(46)));
        QCOMPARE(viewer.window.HorizontalValue(), 5);

        const int visible = viewer.Picture()->CharsVisible();
        const int step = viewer.HScroll()->pageStep();
        // Example: with 100 characters visible the step is min(12, 53) = 12. Right goes from 5 to
        // 17, and two Lefts give 5 and then 1, since the value stops at 1.
        QCOMPARE(step, std::min(12, visible - 47));
        QTest::keyClick(viewer.Picture(), Qt::Key_Right);
        QCOMPARE(viewer.HScroll()->value(), 5 + step);
        QTest::keyClick(viewer.Picture(), Qt::Key_Left);
        QTest::keyClick(viewer.Picture(), Qt::Key_Left);
        QCOMPARE(viewer.HScroll()->value(), 1);
    }

    void sidewaysScrollingStopsAtTheReportsLastColumn() {
        Scratch scratch;
        Report().width = 142;
        Report().heading = {std::string(141, 'H').append(1, 'E')};
        Report().lines = NumberedLines(30, 141);
        for (auto& line : Report().lines) line += "Z";  // the report's last column
        Viewer viewer(scratch, QSize(700, 500));
        QVERIFY(viewer.WaitReady());
        QVERIFY(!viewer.HScroll()->isHidden());
        const int visible = viewer.Picture()->CharsVisible();
        QVERIFY(visible < 142);
        // Right arrow all the way: the last column comes to the right edge and no further.
        for (int i = 0; i < 40; ++i) QTest::keyClick(viewer.Picture(), Qt::Key_Right);
        const int h = viewer.HScroll()->value();
        QCOMPARE(h, viewer.HScroll()->maximum());
        const std::string& line = Report().lines[0];
        // The row length is 43 + (142-(41+h)) = 144-h. At the maximum it equals visible, so h =
        // 144-visible; with visible 100, h is 44.
        QCOMPARE(viewer.Rows()[1], Q(line.substr(0, 42) + "|" + line.substr(static_cast<std::size_t>(42 + h - 1))));
        QVERIFY(viewer.Rows()[1].endsWith('Z'));
        QCOMPARE(viewer.Rows()[0].right(1), QString("E"));
        QCOMPARE(viewer.Rows()[1].size(), visible);  // no blank band after the last column
        // One step less and the last column is out of sight.
        viewer.HScroll()->setValue(h - 1);
        // At h-1 the row is one character longer than the view, so the last column is cut off.
        QVERIFY(viewer.Rows()[1].size() > visible);
    }

    void pagingShowsEveryLineOnceWhateverTheHeadingHeight_data() {
        QTest::addColumn<int>("headingLines");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("breaksAndParts");
        // Heading heights 15, 2 and 1 are each stepped by Page Down, Down arrow, the Next button
        // and clicks in the bar's trough. One more row adds page breaks and a second heading part.
        for (int heading : {15, 2, 1}) {
            for (const char* how : {"PgDown", "Down", "cmdGoto2", "trough"}) {
                QTest::addRow("%d-line heading, %s", heading, how) << heading << QString(how) << false;
            }
            QTest::addRow("%d-line heading, page breaks and a second part", heading)
                << heading << QString("PgDown") << true;
        }
    }
    void pagingShowsEveryLineOnceWhateverTheHeadingHeight() {
        QFETCH(int, headingLines);
        QFETCH(QString, how);
        QFETCH(bool, breaksAndParts);
        Scratch scratch;
        Report().heading.clear();
        for (int i = 1; i <= headingLines; ++i) Report().heading.push_back("HEADING ROW " + std::to_string(i));
        Report().lines = NumberedLines(203);
        if (breaksAndParts) {
            // The two lines replaced by page-break records are dropped from body, since they are
            // never shown as text.
            Report().lines[40] = PageBreakRecord(0);
            Report().lines[41] = PageBreakRecord(3);
            Report().codeTwoFrom = 120;
            Report().headingTwo = {"SECOND PART", "-----------", "More"};
        }
        std::vector<std::string> body;
        for (const auto& line : Report().lines)
            if (!IsPageBreakRecord(line)) body.push_back(line);
        Viewer viewer(scratch, QSize(800, 600));
        QVERIFY(viewer.WaitReady());
        QVERIFY(viewer.Picture()->RowsVisible() > headingLines + 3);

        // Only rows starting with "Line " are body lines, so heading rows and the blank rows from
        // breaks are left out.
        auto bodyRows = [&] {
            QStringList rows;
            for (const QString& row : viewer.Rows())
                if (row.startsWith("Line ")) rows << row;
            return rows;
        };
        auto step = [&](bool forward) {
            if (how == "trough") {
                viewer.VScroll()->triggerAction(forward ? QAbstractSlider::SliderPageStepAdd
                                                        : QAbstractSlider::SliderPageStepSub);
            } else if (how == "cmdGoto2") {
                QTest::mouseClick(viewer.Button(forward ? "cmdGoto2" : "cmdGoto1"), Qt::LeftButton);
            } else {
                const bool arrow = how == "Down";
                QTest::keyClick(viewer.Picture(), forward ? (arrow ? Qt::Key_Down : Qt::Key_PageDown)
                                                          : (arrow ? Qt::Key_Up : Qt::Key_PageUp));
            }
        };

        // Forwards: each page takes up where the last one stopped.
        QStringList seen = bodyRows();
        QList<int> tops{viewer.window.TopLine()};
        // Stepping stops once the report's last line has been seen; 300 steps is a bound so a
        // stuck viewer fails instead of hanging.
        for (int pages = 0; !seen.isEmpty() && seen.last() != Q(body.back()) && pages < 300; ++pages) {
            step(true);
            // The bar's value follows TopLine except past the bar's maximum, where it stays at the
            // maximum.
            QCOMPARE(viewer.VScroll()->value(), std::min(viewer.window.TopLine(), viewer.VScroll()->maximum()));
            seen += bodyRows();
            tops << viewer.window.TopLine();
        }
        QStringList want;
        for (const auto& line : body) want << Q(line);
        // The pages joined in order must be the body exactly, with no line skipped or shown twice.
        QCOMPARE(seen, want);
        // The thumb ends at the bottom of the bar.
        QCOMPARE(viewer.VScroll()->value(), viewer.VScroll()->maximum());

        // Backwards: each page ends just above the one after it, back to the first
        // page, which starts at line 1 and so may show again some lines of the next.
        QList<QStringList> pagesBack{bodyRows()};
        for (int pages = 0; viewer.window.TopLine() > 1 && pages < 300; ++pages) {
            step(false);
            pagesBack.prepend(bodyRows());
        }
        QCOMPARE(pagesBack.first().first(), want.first());
        for (int i = 0; i + 1 < pagesBack.size(); ++i) {
            const qsizetype end = want.indexOf(pagesBack[i].last());
            const qsizetype next = want.indexOf(pagesBack[i + 1].first());
            if (i == 0)
                QVERIFY(end + 1 >= next);
            else
                QCOMPARE(end + 1, next);
        }
    }

    void layoutFitsTheWindowWheneverItsSizeChanges_data() {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("then");
        QTest::addColumn<int>("width");
        QTest::newRow("800x600 grown to 1920x1080") << QSize(800, 600) << QSize(1920, 1080) << 85;
        QTest::newRow("1920x1080 shrunk to 1024x768") << QSize(1920, 1080) << QSize(1024, 768) << 85;
        QTest::newRow("wide report grown") << QSize(800, 600) << QSize(1920, 1080) << 142;
        QTest::newRow("wide report shrunk") << QSize(1920, 1080) << QSize(1024, 768) << 300;
    }
    void layoutFitsTheWindowWheneverItsSizeChanges() {
        QFETCH(QSize, first);
        QFETCH(QSize, then);
        QFETCH(int, width);
        Scratch scratch;
        Report().width = width;
        Report().lines = NumberedLines(400, width);
        Viewer viewer(scratch, first);
        QVERIFY(viewer.WaitReady());
        viewer.window.resize(then);
        // Layout after a resize runs later, so the test waits until the row count matches the rows
        // the picture now holds.
        QTRY_COMPARE(viewer.Rows().size(), viewer.Picture()->RowsVisible());
        CheckFillsTheWindow(viewer.window);
    }

    void resizeBeforeTheFirstLayoutIsKept() {
        Scratch scratch;
        Report().lines = NumberedLines(400);
        Viewer viewer(scratch, QSize(800, 600));
        // Before the first layout has run (as a maximise does while the window opens).
        viewer.window.resize(1600, 1000);
        QVERIFY(viewer.WaitReady());
        QTRY_COMPARE(viewer.window.size(), QSize(1600, 1000));
        QTRY_COMPARE(viewer.Rows().size(), viewer.Picture()->RowsVisible());
        CheckFillsTheWindow(viewer.window);
    }

    void resizeWhileTheReportIsBeingMadeIsKept() {
        Scratch scratch;
        Report().lines = NumberedLines(400);
        Report().chunk = 5;
        bool resized = false;
        Viewer* shown = nullptr;
        // Generation in chunks of 5 lets pending events run while the report is made. shown is set
        // only after the constructor, so calls made during Load are ignored, and the window is
        // resized just once mid-generation.
        scratch.platform.onPendingEvents = [&] {
            if (resized || !shown) return;
            resized = true;
            shown->window.resize(1500, 950);
            QCoreApplication::processEvents();
        };
        Viewer viewer(scratch, QSize(800, 600));
        shown = &viewer;
        QVERIFY(viewer.WaitReady());
        // End makes the viewer generate the rest of the report, which is what fires the callback.
        QTest::keyClick(viewer.Picture(), Qt::Key_End);  // more of the report is made
        QVERIFY(resized);
        QTRY_COMPARE(viewer.window.size(), QSize(1500, 950));
        QTRY_COMPARE(viewer.Rows().size(), viewer.Picture()->RowsVisible());
        CheckFillsTheWindow(viewer.window);
    }

    void maximisedViewerFillsTheScreen() {
        Scratch scratch;
        Report().lines = NumberedLines(400);
        // The window is built directly because the maximised state has to be set before show().
        frmDisplay window(scratch.context, nullptr, TestPrepared());
        bool ready = false;
        window.SetOnFirstPage([&] { ready = true; });
        QVERIFY(window.Load());
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return ready; }, 5000));
        const QSize screen = window.screen()->availableGeometry().size();
        // The frame must cover the screen's available area, to within a pixel on each axis.
        QTRY_VERIFY(window.frameGeometry().width() >= screen.width() - 1);
        QTRY_VERIFY(window.frameGeometry().height() >= screen.height() - 1);
        auto* picture = window.findChild<ReportPicture*>("Picture1");
        QTRY_COMPARE(picture->Rows().size(), picture->RowsVisible());
        CheckFillsTheWindow(window);
    }

    void fontSizeFollowsTheMinimumSetting_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("sideways");
        // A 40-column report fits at 12 points. At 300 columns the font falls to the minimum, 10
        // from iMinFont or 7 by default, and the horizontal bar appears.
        QTest::newRow("fits at 12 points") << QByteArray() << 40 << 12 << false;
        QTest::newRow("too wide at the minimum of 10")
            << QByteArray("[KALTOR]\niMinFont=10\n") << 300 << 10 << true;
        QTest::newRow("default minimum 7") << QByteArray() << 300 << 7 << true;
    }
    void fontSizeFollowsTheMinimumSetting() {
        QFETCH(QByteArray, settings);
        QFETCH(int, width);
        QFETCH(int, points);
        QFETCH(bool, sideways);
        Scratch scratch;
        if (!settings.isEmpty()) scratch.WriteSettings(settings);
        Report().width = width;
        Report().lines = NumberedLines(10, width);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(viewer.Picture()->PageFont().pointSize(), points);
        QCOMPARE(!viewer.HScroll()->isHidden(), sideways);
        if (!sideways) {
            // Centred, one full line wide, with the scroll bar on its right.
            const int left = viewer.Picture()->x();
            const int right = viewer.window.width() - left - viewer.Picture()->width();
            QVERIFY(qAbs(left - right) <= 1);
            // The vertical bar sits right against the picture's right edge.
            QCOMPARE(viewer.VScroll()->x(), left + viewer.Picture()->width());
            QVERIFY(viewer.Picture()->CharsVisible() >= width);
        }
    }

    void fixedFontIsAcceptedFixedPitch() {
        const QFont font = frmDisplay::ChooseFixedFont();
        // QFontInfo describes the font actually matched, so this checks real fixed pitch, not just
        // the request.
        QVERIFY(QFontInfo(font).fixedPitch());
    }

    void copyPutsTheWholeReportOnTheClipboard() {
        Scratch scratch;
        Report().heading = {"TITLE \\p", "-----"};
        Report().lines = NumberedLines(70);
        Report().lines[10] = PageBreakRecord(0);
        Report().codeTwoFrom = 50;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        scratch.platform.clipboard = "old";
        QTest::mouseClick(viewer.Button("cmdCopy"), Qt::LeftButton);

        // Each row is copied with a newline before it. The page-number place in "TITLE \\p"
        // becomes two blanks. The page-break record at index 10 is left out, and the second
        // heading is inserted before line index 50.
        std::string expected = "\nTITLE   \n-----";
        for (std::size_t i = 0; i < Report().lines.size(); ++i) {
            if (i == 50) expected += "\nSECOND PART";
            if (i != 10) expected += "\n" + Report().lines[i];
        }
        QCOMPARE(Q(scratch.platform.clipboard), Q(expected));
        QVERIFY(scratch.platform.messages.empty());
        // The page on screen is unchanged by the copy.
        QCOMPARE(viewer.window.TopLine(), 1);
    }

    void copyWhenScrolledSidewaysCopiesWholeLines() {
        Scratch scratch;
        Report().width = 300;
        Report().heading = {"ABCDEFGHIJ" + std::string(290, 'h'), "-----"};
        Report().lines = NumberedLines(3, 300);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        // The copy is taken while the view is scrolled 40 columns sideways, and whole lines are
        // still expected.
        viewer.HScroll()->setValue(40);
        QTest::mouseClick(viewer.Button("cmdCopy"), Qt::LeftButton);
        std::string expected = "\n" + Report().heading[0] + "\n-----";
        for (const auto& line : Report().lines) expected += "\n" + line;
        QCOMPARE(Q(scratch.platform.clipboard), Q(expected));
    }

    void zeroLineReportShowsAnEmptyPage() {
        Scratch scratch;
        Report().lines.clear();
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QVERIFY(viewer.window.isVisible());
        QVERIFY(viewer.Rows().isEmpty());
        // With no lines there is no top line, and TopLine reports 0.
        QCOMPARE(viewer.window.TopLine(), 0);
        for (auto key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home})
            QTest::keyClick(viewer.Picture(), key);
        QVERIFY(viewer.Rows().isEmpty());
        scratch.platform.clipboard = "old";
        QTest::mouseClick(viewer.Button("cmdCopy"), Qt::LeftButton);
        // The copy replaces the old clipboard text with an empty string.
        QCOMPARE(scratch.platform.clipboard, std::string());
    }

    void spoolIsDeletedWhenTheViewerCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "cmdClose";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("File hands over") << "cmdGoto5";
        // The File and Print buttons close the viewer too, asking for a hand-over.
        QTest::newRow("Print hands over") << "cmdGoto4";
    }
    void spoolIsDeletedWhenTheViewerCloses() {
        QFETCH(QString, how);
        Scratch scratch;
        Report().lines = NumberedLines(40);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        // One spool file exists while the viewer is open and is gone once it closes.
        QCOMPARE(scratch.SpoolFiles().size(), 1);
        if (how == "Esc")
            QTest::keyClick(viewer.Picture(), Qt::Key_Escape);
        else
            QTest::mouseClick(viewer.Button(how.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(!viewer.window.isVisible());
        QVERIFY(scratch.SpoolFiles().isEmpty());
        const auto handOver = viewer.window.RequestedHandOver();
        QCOMPARE(handOver == frmDisplay::HandOver::File, how == "cmdGoto5");
        QCOMPARE(handOver == frmDisplay::HandOver::Print, how == "cmdGoto4");
        // resultsValid is set only when the viewer hands over to File or Print.
        QCOMPARE(scratch.session.resultsValid, how == "cmdGoto5" || how == "cmdGoto4");
    }

    void failingGeneratorShowsWhatItWroteAndLeavesNoSpool() {
        Scratch scratch;
        Report().lines = NumberedLines(20);
        // The generator appends indexes 0..4 and throws before index 5. One error message is
        // shown, and the five lines stay on screen under the heading.
        Report().failAt = 5;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Error);
        QVERIFY(scratch.platform.messages[0].text.find("An Error Has Occurred") == 0);
        QCOMPARE(viewer.Rows().size(), 2 + 5);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines[4]));
        viewer.window.reject();
        // The spool file is removed once the window is rejected.
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void reportGeneratedInPiecesPagesOnDemand() {
        Scratch scratch;
        Report().lines = NumberedLines(300);
        // With chunks of 7, End has to keep generating until the report is done before it can show
        // a full last page.
        Report().chunk = 7;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
        QCOMPARE(viewer.VScroll()->maximum(), 300 - (viewer.Picture()->RowsVisible() - 2) + 1);
        QTest::keyClick(viewer.Picture(), Qt::Key_Home);
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[0]));
    }

    void draggingTheScrollBarJumpsThroughTheIndex() {
        Scratch scratch;
        Report().lines = NumberedLines(3000);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        const int lastTop = viewer.VScroll()->maximum();
        QCOMPARE(lastTop, 3000 - (viewer.Picture()->RowsVisible() - 2) + 1);
        for (int target : {2500, 17, 1234, 2999, 1, 600}) {
            viewer.VScroll()->setValue(target);
            const int want = std::min(target, lastTop);
            QCOMPARE(viewer.window.TopLine(), want);
            QCOMPARE(viewer.Rows()[2], Q(Report().lines[static_cast<std::size_t>(want - 1)]));
        }
    }

    void manualShowsChapterBreaksAsRules() {
        Scratch scratch;
        QFile manual(scratch.root.filePath("KLW.MAN"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        // The manual file goes in the program directory and uses CRLF endings. Each form feed
        // starts a chapter and is shown as a rule of 79 equals signs; a form feed alone on its
        // line gives a rule followed by an empty row.
        manual.write("Opening words\r\n\fChapter Two\r\nBody text\r\n\f\r\nLast\r\n");
        manual.close();
        scratch.session.report.reportMode = 6;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        const QString rule(79, '=');
        const QStringList body = viewer.Rows().mid(2);
        QCOMPARE(body, (QStringList{"Opening words", rule, "Chapter Two", "Body text", rule, "", "Last"}));
        // The heading rows are trimmed because they may be padded out to the report width.
        QCOMPARE(viewer.Rows()[0].trimmed(), QString("KALTOR MANUAL"));
        QCOMPARE(viewer.Rows()[1].trimmed(), QString(13, '='));
    }
};

KALTOR_TEST_MAIN(TestFrmDisplay)
#include "test_frmdisplay.moc"
