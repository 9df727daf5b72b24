/*
 * Tests four report helpers, each fed made-up input with exact results checked. ComposeViewLine
 * joins a frozen left part of a line to the part scrolled to column h. PositionIndex is a sparse
 * map from line numbers to positions that keeps a minimum spacing and doubles it when full.
 * MountedFileSystems and MountPointOf parse a mount table and match a path to its mount point.
 * ClipboardText collects an open report's text up to a length limit, and only its test needs a
 * ReportEngine opened over a Scratch session.
 */
#include <QtTest>

#include "base/mountedfilesystems.h"
#include "report/positionindex.h"
#include "report/viewerlines.h"
#include "reporttestsupport.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::testing;

class TestViewerLines : public QObject {
    Q_OBJECT
private slots:
    // Columns are 1-based: h = 1 means unscrolled, and the scrolled part starts at column fixed +
    // h. For example, fixed 42 and h 5 show columns 1 to 42, a "|" bar, then column 47 onward
    // (digits.mid(46)).
    void composeViewLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<QString>("shown");
        const QString digits = "123456789012345678901234567890123456789012345678901234567890";
        QTest::newRow("not scrolled") << digits << 1 << 42 << digits;
        QTest::newRow("h 5: 1-42, bar, 47 on") << digits << 5 << 42 << digits.left(42) + "|" + digits.mid(46);
        QTest::newRow("h 2: 1-42, bar, 44 on") << digits << 2 << 42 << digits.left(42) + "|" + digits.mid(43);
        // A line shorter than the frozen width is padded with blanks to that width, so the bar
        // always sits at column fixed + 1: "abc" plus 39 blanks makes 42.
        QTest::newRow("short line padded to the frozen part")
            << QString("abc") << 5 << 42 << QString("abc") + QString(39, ' ') + "|";
        QTest::newRow("scrolled past the line's end") << digits << 40 << 42 << digits.left(42) + "|";
        // With no frozen columns no bar is drawn, and h = 5 simply drops the first four
        // characters.
        QTest::newRow("no frozen columns: from h on") << digits << 5 << 0 << digits.mid(4);
        QTest::newRow("h below 1 counts as 1") << digits << 0 << 42 << digits;
        QTest::newRow("empty line") << QString() << 3 << 42 << QString(42, ' ') + "|";
    }
    void composeViewLine() {
        QFETCH(QString, text);
        QFETCH(int, h);
        QFETCH(int, fixed);
        QFETCH(QString, shown);
        // ComposeViewLine works on std::string, so each row is converted both ways around the
        // call.
        QCOMPARE(QString::fromStdString(ComposeViewLine(text.toStdString(), h, fixed)), shown);
    }

    // The spacing starts at 20: an Add less than the spacing past the last kept line is dropped.
    // Find returns the entry with the greatest line not above the asked one, and an empty index
    // returns no value.
    void indexKeepsItsSpacingAndHalvesWhenFull() {
        PositionIndex index;
        index.Add(1, 1);
        index.Add(15, 100);  // closer than the spacing of 20: not kept
        index.Add(21, 200);
        QCOMPARE(index.Entries().size(), std::size_t{2});
        QCOMPARE(index.Find(20)->line, 1);
        QCOMPARE(index.Find(21)->position, std::int64_t{200});
        QVERIFY(!PositionIndex().Find(5).has_value());

        index.Clear();
        for (int line = 1; line <= 981; line += 20) index.Add(line, line * 10);
        QCOMPARE(index.Entries().size(), std::size_t{50});
        index.Add(1001, 10010);  // full: halves instead of adding
        QCOMPARE(index.Entries().size(), std::size_t{24});
        QCOMPARE(index.Spacing(), 40);
        QCOMPARE(index.Entries().front().line, 41);  // old entry 3
        QCOMPARE(index.Entries().back().line, 961);  // old entry 49
        // 981 is only 20 past 961, so it is dropped; 1001 is 40 past and is kept.
        index.Add(981, 9810);                        // less than 40 past 961
        index.Add(1001, 10010);
        QCOMPARE(index.Entries().back().line, 1001);
        QVERIFY(!index.Find(40).has_value());
        QCOMPARE(index.Find(100)->line, 81);
    }

    // Kernel file systems (proc, tmpfs, sysfs) are dropped, "\040" becomes a blank, a repeated
    // mount appears once, a line with too few fields is skipped, and even empty input gives "/".
    void mountTableGivesRealFileSystems() {
        const std::string table =
            "proc /proc proc rw 0 0\n"
            "/dev/sda1 / ext4 rw 0 0\n"
            "tmpfs /run tmpfs rw 0 0\n"
            "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
            "sysfs /sys sysfs rw 0 0\n"
            "server:/export /mnt/share nfs4 rw 0 0\n"
            "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
            "broken-line\n";
        const std::vector<std::string> want{"/", "/media/usb stick", "/mnt/share"};
        QCOMPARE(MountedFileSystems(table), want);
        QCOMPARE(MountedFileSystems(std::string()), std::vector<std::string>{"/"});
        QCOMPARE(MountPointOf("/media/usb stick/reports", want), std::string("/media/usb stick"));
        // Matching respects path boundaries: "/mnt/shared" is not under "/mnt/share", so the root
        // is the best match.
        QCOMPARE(MountPointOf("/mnt/shared", want), std::string("/"));
        QCOMPARE(MountPointOf("/mnt/share", want), std::string("/mnt/share"));
    }

    void clipboardTextStopsAtTheLimit() {
        Scratch scratch;
        Report().heading = {"HEAD"};
        Report().lines = {"one", "two", "three"};
        scratch.session.report.reportWidth = 85;
        ReportEngine engine(scratch.session, scratch.platform, TestPrepared());
        QVERIFY(engine.OpenReport());
        // truncated starts true so that the next check proves the call sets it to false.
        bool truncated = true;
        QCOMPARE(ClipboardText(engine, 1000, truncated), std::string("\nHEAD\none\ntwo\nthree"));
        QVERIFY(!truncated);
        // Room for the heading and the first line only: what was collected is kept.
        QCOMPARE(ClipboardText(engine, 12, truncated), std::string("\nHEAD\none"));
        QVERIFY(truncated);
        engine.CloseReport();
    }
};

KALTOR_TEST_MAIN(TestViewerLines)
#include "test_viewerlines.moc"
