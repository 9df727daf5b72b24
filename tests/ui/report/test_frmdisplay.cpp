#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "report/frmdisplay.h"
#include "report/reportpicture.h"
#include "reporttestsupport.h"

using namespace kaltor;
using namespace kaltor::testing;

namespace {

struct Viewer {
    explicit Viewer(Scratch& scratch, QSize size = QSize(800, 600))
        : window(scratch.context, nullptr, TestPrepared(scratch.session.report.reportMode)) {
        window.SetOnFirstPage([this] { ready = true; });
        loaded = window.Load();
        if (!loaded) return;
        window.resize(size);
        window.show();
    }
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

QString Q(const std::string& text) { return QString::fromLatin1(text.c_str()); }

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
        for (int i = 0; i < 8; ++i) {
            QVERIFY2(viewer.Button(names[i]), names[i]);
            QCOMPARE(viewer.Button(names[i])->text(), QString(captions[i]));
        }
        // Nine equal slots across the top, the eighth left empty.
        const int slot = viewer.window.width() / 9;
        QVERIFY(qAbs(viewer.Button("cmdClose")->x() - 8 * slot) <= 8);
        QVERIFY(qAbs(viewer.Button("cmdCopy")->x() - 6 * slot) <= 6);
    }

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
        QCOMPARE(scratch.session.report.reportWidth, -1);
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void firstPageShowsHeadingsThenLines() {
        Scratch scratch;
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
        QCOMPARE(rows.last(), Q(Report().lines[visible - 3]));
        QCOMPARE(viewer.window.TopLine(), 1);
        QCOMPARE(viewer.VScroll()->pageStep(), visible - 10);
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
            const Qt::Key key = step == "Down"     ? Qt::Key_Down
                                : step == "Up"     ? Qt::Key_Up
                                : step == "PgDown" ? Qt::Key_PageDown
                                : step == "PgUp"   ? Qt::Key_PageUp
                                : step == "End"    ? Qt::Key_End
                                                   : Qt::Key_Home;
            QTest::keyClick(viewer.Picture(), key);
        }
        const int want = expected == "1+P"      ? 1 + page
                         : expected == "1+2P"   ? 1 + 2 * page
                         : expected == "last"   ? last
                         : expected == "last-P" ? last - page
                                                : 1;
        QCOMPARE(viewer.window.TopLine(), want);
        QCOMPARE(viewer.VScroll()->value(), want);
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[static_cast<std::size_t>(want - 1)]));
        if (expected == "last") {
            // The last screen page is full and ends with the report's last line.
            QCOMPARE(viewer.Rows().size(), room + 2);
            QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
            QCOMPARE(viewer.VScroll()->maximum(), count);
        }
    }

    void nextNearTheEndStopsBeforeTheLastLine() {
        Scratch scratch;
        Report().lines = NumberedLines(120);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        for (int i = 0; i < 5; ++i) QTest::keyClick(viewer.Picture(), Qt::Key_PageDown);
        QCOMPARE(viewer.window.TopLine(), 119);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
    }

    void shortReportKnowsItsEndAtOnce() {
        Scratch scratch;
        Report().lines = NumberedLines(5);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(viewer.VScroll()->maximum(), 5);
        QCOMPARE(viewer.Rows().size(), 7);
    }

    void pageStopsWhereTheHeadingCodeChanges() {
        Scratch scratch;
        Report().lines = NumberedLines(60);
        Report().codeTwoFrom = 4;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(viewer.Rows().size(), 2 + 4);
        QTest::keyClick(viewer.Picture(), Qt::Key_PageDown);
        // The next screen page starts with the new code's own heading.
        QCOMPARE(viewer.window.TopLine(), 5);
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
        QCOMPARE(viewer.Rows()[1], Q(Report().lines[0]));  // h = 1: the line from its start
        viewer.HScroll()->setValue(5);
        const std::string& line = Report().lines[0];
        QCOMPARE(viewer.Rows()[1], Q(line.substr(0, 42) + "|" + line.substr(46)));
        QCOMPARE(viewer.Rows()[0],
                 Q(Report().heading[0].substr(0, 42) + "|" + Report().heading[0].substr(46)));
        QCOMPARE(viewer.window.HorizontalValue(), 5);

        const int visible = viewer.Picture()->CharsVisible();
        QCOMPARE(viewer.HScroll()->maximum(), 300 - (visible - 42) + 5);
        const int step = viewer.HScroll()->pageStep();
        QCOMPARE(step, std::min(12, visible - 47));
        QTest::keyClick(viewer.Picture(), Qt::Key_Right);
        QCOMPARE(viewer.HScroll()->value(), 5 + step);
        QTest::keyClick(viewer.Picture(), Qt::Key_Left);
        QTest::keyClick(viewer.Picture(), Qt::Key_Left);
        QCOMPARE(viewer.HScroll()->value(), 1);
    }

    void fontSizeFollowsTheMinimumSetting_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("sideways");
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
            QCOMPARE(viewer.VScroll()->x(), left + viewer.Picture()->width());
            QVERIFY(viewer.Picture()->CharsVisible() >= width);
        }
    }

    void fixedFontIsAcceptedFixedPitch() {
        const QFont font = frmDisplay::ChooseFixedFont();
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

    void copyWhenScrolledSidewaysCutsOnlyTheHeadings() {
        Scratch scratch;
        Report().width = 300;
        Report().heading = {"ABCDEFGHIJ"};
        Report().lines = {"0123456789"};
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        viewer.HScroll()->setValue(4);
        QTest::mouseClick(viewer.Button("cmdCopy"), Qt::LeftButton);
        QCOMPARE(Q(scratch.platform.clipboard), QString("\nDEFGHIJ\n0123456789"));
    }

    void zeroLineReportShowsAnEmptyPage() {
        Scratch scratch;
        Report().lines.clear();
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QVERIFY(viewer.window.isVisible());
        QVERIFY(viewer.Rows().isEmpty());
        QCOMPARE(viewer.window.TopLine(), 0);
        for (auto key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home})
            QTest::keyClick(viewer.Picture(), key);
        QVERIFY(viewer.Rows().isEmpty());
        scratch.platform.clipboard = "old";
        QTest::mouseClick(viewer.Button("cmdCopy"), Qt::LeftButton);
        QCOMPARE(scratch.platform.clipboard, std::string());
    }

    void spoolIsDeletedWhenTheViewerCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "cmdClose";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("File hands over") << "cmdGoto5";
        QTest::newRow("Print hands over") << "cmdGoto4";
    }
    void spoolIsDeletedWhenTheViewerCloses() {
        QFETCH(QString, how);
        Scratch scratch;
        Report().lines = NumberedLines(40);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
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
        QCOMPARE(scratch.session.resultsValid, how == "cmdGoto5" || how == "cmdGoto4");
    }

    void failingGeneratorShowsWhatItWroteAndLeavesNoSpool() {
        Scratch scratch;
        Report().lines = NumberedLines(20);
        Report().failAt = 5;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Error);
        QVERIFY(scratch.platform.messages[0].text.find("An Error Has Occurred") == 0);
        QCOMPARE(viewer.Rows().size(), 2 + 5);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines[4]));
        viewer.window.reject();
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void reportGeneratedInPiecesPagesOnDemand() {
        Scratch scratch;
        Report().lines = NumberedLines(300);
        Report().chunk = 7;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        QCOMPARE(viewer.Rows().last(), Q(Report().lines.back()));
        QCOMPARE(viewer.VScroll()->maximum(), 300);
        QTest::keyClick(viewer.Picture(), Qt::Key_Home);
        QCOMPARE(viewer.Rows()[2], Q(Report().lines[0]));
    }

    void draggingTheScrollBarJumpsThroughTheIndex() {
        Scratch scratch;
        Report().lines = NumberedLines(3000);
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        QTest::keyClick(viewer.Picture(), Qt::Key_End);
        for (int target : {2500, 17, 1234, 2999, 1, 600}) {
            viewer.VScroll()->setValue(target);
            const int want = std::min(target, 2999);
            QCOMPARE(viewer.window.TopLine(), want);
            QCOMPARE(viewer.Rows()[2], Q(Report().lines[static_cast<std::size_t>(want - 1)]));
        }
    }

    void manualShowsChapterBreaksAsRules() {
        Scratch scratch;
        QFile manual(scratch.root.filePath("KLW.MAN"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.write("Opening words\r\n\fChapter Two\r\nBody text\r\n\f\r\nLast\r\n");
        manual.close();
        scratch.session.report.reportMode = 6;
        Viewer viewer(scratch);
        QVERIFY(viewer.WaitReady());
        const QString rule(79, '=');
        const QStringList body = viewer.Rows().mid(2);
        QCOMPARE(body, (QStringList{"Opening words", rule, "Chapter Two", "Body text", rule, "", "Last"}));
        QCOMPARE(viewer.Rows()[0].trimmed(), QString("KALTOR PLUS MANUAL"));
        QCOMPARE(viewer.Rows()[1].trimmed(), QString(18, '='));
    }
};

QTEST_MAIN(TestFrmDisplay)
#include "test_frmdisplay.moc"
