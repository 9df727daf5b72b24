/*
 * Tests printing a report: the pure arithmetic for margins, font size, page breaks and page
 * numbers; print settings read from an INI file; and whole print runs. A FakePrintDevice records
 * every drawn line by page and fails or cancels where a test asks. A ListGenerator report runs
 * through ReportEngine, so each run lays out the page with LayOutPage, narrows bottomLimit to a
 * chosen line count and then calls PrintReport. The layout failure tests check the single message
 * shown and that the report width stays -1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "recordingplatform.h"
#include "report/printlayout.h"
#include "report/reportengine.h"
#include "report/reportmodes.h"

namespace kaltor {
namespace {

// ---- margins, font size, page decision, page number ----------------------

TEST(PrintLayoutArithmetic, EffectiveMargin) {
    // The wanted margin minus the printer's, but never under 57: 720-250 = 470, 720-800 falls to
    // 57, and a negative setting also becomes 57.
    struct Case {
        const char* name;
        double wanted, unprintable, expected;
    } cases[] = {
        {"printer margin taken off", 720, 250, 470},
        {"printer margin wider than wanted", 720, 800, 57},
        {"equal margins leave the minimum", 720, 720, 57},
        {"no printer margin", 1000, 0, 1000},
        {"tiny wanted margin raised", 30, 0, 57},
        {"negative setting raised", -500, 0, 57},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(EffectiveMargin(c.wanted, c.unprintable), c.expected) << c.name;
}

TEST(PrintLayoutArithmetic, EffectiveMarginsPerSide) {
    // PageGeometry holds width, height, then the unprintable left, top, right and bottom. With
    // default wanted margins of 720: left 720-250 = 470, top 720-100 = 620, right 720-800 goes to
    // 57, bottom stays 720.
    PageGeometry g{11906, 16838, 250, 100, 800, 0};
    PrintMargins m = EffectiveMargins(PrintMargins{}, g);
    EXPECT_DOUBLE_EQ(m.left, 470);
    EXPECT_DOUBLE_EQ(m.top, 620);
    EXPECT_DOUBLE_EQ(m.right, 57);
    EXPECT_DOUBLE_EQ(m.bottom, 720);
}

TEST(PrintLayoutArithmetic, PrintAreaInsidePrintableArea) {
    PageGeometry g{12000, 16000, 200, 300, 400, 500};
    // PrintMargins run top, bottom, left, right and are used as given here. The origin adds
    // unprintable and margin, 200+800 across and 300+600 down, and the width and bottom limit take
    // both sides off.
    PrintArea a = ComputePrintArea(g, PrintMargins{600, 700, 800, 900});
    EXPECT_DOUBLE_EQ(a.originX, 1000);
    EXPECT_DOUBLE_EQ(a.originY, 900);
    EXPECT_DOUBLE_EQ(a.textWidth, 12000 - 200 - 400 - 800 - 900);
    EXPECT_DOUBLE_EQ(a.bottomLimit, 16000 - 300 - 500 - 600 - 700);
}

TEST(PrintLayoutArithmetic, FitFontSize) {
    struct Case {
        const char* name;
        double width, left, right, zero;
        int chars;
        double expected;
    } cases[] = {
        {"85 columns, 9.03 rounded down", 9600, 0, 0, 150, 85, 9.0},
        {"margins come off the width", 10000, 200, 200, 150, 85, 9.0},
        {"just under a tenth rounds down", 9600, 0, 0, 150, 81, 9.4},
        {"very wide report stops at 4", 9600, 0, 0, 150, 400, 4.0},
        {"short report stops at 12", 9600, 0, 0, 150, 20, 12.0},
        {"142 columns on landscape A4", 16838, 57, 57, 144, 142, 9.8},
        {"no width measured", 9600, 0, 0, 0, 85, 12.0},
        {"margins wider than the page", 1000, 800, 800, 150, 85, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FitFontSize(c.width, c.left, c.right, c.zero, c.chars), c.expected, 1e-9) << c.name;
}

// k of 0 always breaks. k of 2 breaks when y+2h reaches the limit, so exactly two lines' room
// still breaks. An ordinary line (k of -1) breaks when y+h reaches the limit. Headings being due
// break in any case.
TEST(PrintLayoutArithmetic, PageDecision) {
    const double h = 200, limit = 10000;
    struct Case {
        const char* name;
        int k;
        double y;
        bool headingsDue, expected;
    } cases[] = {
        {"k 2, one line left", 2, limit - 1.5 * h, false, true},
        {"k 2, three lines left", 2, limit - 3.5 * h, false, false},
        {"k 2, exactly two lines to the limit", 2, limit - 2 * h, false, true},
        {"k 0 always", 0, 0, false, true},
        {"line with room", -1, 0, false, false},
        {"line reaching the limit", -1, limit - h, false, true},
        {"line just fitting", -1, limit - h - 1, false, false},
        {"headings due", -1, 0, true, true},
        {"k 2 with room but headings due", 2, 0, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsNewPage(c.k, c.y, h, limit, c.headingsDue), c.expected) << c.name;
}

// "Page N" overwrites the blanks after "\p", keeping the length: "A \p" plus eight blanks and "Z"
// becomes "A Page 12   Z". With nothing after "\p" the line simply grows.
TEST(PrintLayoutArithmetic, PageNumberFromThePagePlace) {
    struct Case {
        std::string line;
        int page;
        std::string expected;
    } cases[] = {
        {"TITLE          \\p", 12, "TITLE          Page 12"},
        {"A \\p        Z", 12, "A Page 12   Z"},
        {"\\p", 1, "Page 1"},
        {"\\p", 1234, "Page 1234"},
        {"no page place", 3, "no page place"},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadingWithPageNumber(c.line, c.page), c.expected) << c.line;
}

TEST(PrintLayoutSettings, ReadsMarginsAndBold) {
    auto dir = std::filesystem::temp_directory_path() / "kaltor-printsettings";
    std::filesystem::create_directories(dir);
    auto path = dir / "QUOREL.INI";
    {
        std::ofstream out(path, std::ios::binary);
        // itmgn is the top margin and ilmgn the left. Missing keys keep 720, and prtbold=1 reads
        // as not bold while a missing file reads as bold.
        out << "[KALTOR]\r\nitmgn=1000\r\nilmgn=300\r\nprtbold=1\r\n";
    }
    PrintSettings s = ReadPrintSettings(IniFile(path), "KALTOR");
    EXPECT_DOUBLE_EQ(s.wanted.top, 1000);
    EXPECT_DOUBLE_EQ(s.wanted.bottom, 720);
    EXPECT_DOUBLE_EQ(s.wanted.left, 300);
    EXPECT_DOUBLE_EQ(s.wanted.right, 720);
    EXPECT_FALSE(s.Bold());

    PrintSettings none = ReadPrintSettings(IniFile(dir / "missing.ini"), "KALTOR");
    EXPECT_DOUBLE_EQ(none.wanted.left, 720);
    EXPECT_TRUE(none.Bold());
    std::filesystem::remove_all(dir);
}

// ---- a recording printer ---------------------------------------------------

struct DrawnLine {
    double y;
    std::string text;
};

// A printer that records. The page is A4 in units of 1440 to the inch (11906 by 16838) with 250
// unprintable on each side, and pages holds the lines drawn per page with their y.
class FakePrintDevice : public PrintDevice {
public:
    std::optional<PageGeometry> geometry = PageGeometry{11906, 16838, 250, 250, 250, 250};
    std::optional<PageGeometry> setupGeometry;  // what the print setup dialog leaves
    bool setupAccepted = true;
    std::optional<std::string> face = std::string("Liberation Mono");
    double zeroWidth = 144;
    double lineHeight = 200;
    bool failGeometry = false, failFont = false, failArea = false;
    // Counts drawn lines across all pages. drawn_ advances only when this is set.
    int failOnDraw = -1;  // throws on this drawn line (0-based)

    std::vector<std::string> calls;
    std::vector<std::vector<DrawnLine>> pages;
    bool ended = false;
    double points = 0;
    bool bold = false;
    int orientation = 0;

    std::optional<PageGeometry> Geometry() override {
        calls.push_back("Geometry");
        if (failGeometry) throw PrintDeviceError("device query failed");
        return geometry;
    }
    bool AskPrintSetup() override {
        calls.push_back("AskPrintSetup");
        // The dialog's page replaces the current one only when the test provides one.
        if (setupGeometry) geometry = setupGeometry;
        return setupAccepted;
    }
    void SetOrientation(int choice) override {
        calls.push_back("SetOrientation");
        orientation = choice;
        // Choice 2 wants a wide page and any other choice a tall one. The sides are swapped only
        // when the current page is the other way round.
        if (geometry && (choice == 2) != (geometry->pageWidth > geometry->pageHeight))
            std::swap(geometry->pageWidth, geometry->pageHeight);
    }
    std::optional<std::string> FixedPitchFace() override { return face; }
    double ZeroWidthAt12(const std::string&) override { return zeroWidth; }
    void SetFont(const std::string&, double size, bool isBold) override {
        if (failFont) throw PrintDeviceError("font refused");
        points = size;
        bold = isBold;
    }
    // The document, and with it the first page, starts with the print area.
    void SetPrintArea(const PrintArea&) override {
        if (failArea) throw PrintDeviceError("area refused");
        if (pages.empty()) pages.emplace_back();
    }
    double LineHeight() override { return lineHeight; }
    void DrawText(double, double y, const std::string& text) override {
        if (failOnDraw >= 0 && drawn_++ == failOnDraw) throw PrintDeviceError("paper jam");
        // Drawing before SetPrintArea has opened the first page throws.
        if (pages.empty()) throw PrintDeviceError("no document");
        pages.back().push_back({y, text});
    }
    void NewPage() override { pages.emplace_back(); }
    void EndDoc() override { ended = true; }

private:
    int drawn_ = 0;
};

// A report of body lines (page-break records allowed) under a two-line heading.
class ListGenerator : public ReportGenerator {
public:
    explicit ListGenerator(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    void Generate(ReportEngine& engine) override {
        // The two heading lines are set only while no heading code is set. The "\p" in the first
        // line becomes the page number on every page.
        if (engine.CurrentHeadingCode() < 1) {
            engine.SetHeadingCode(1);
            engine.Heading().Size(1);
            engine.Heading().SetLines(1, {"TEST REPORT                   \\p", "==========="});
        }
        for (const std::string& line : lines_) engine.AppendReportLine(line);
        engine.SetGenerationDone();
    }

private:
    std::vector<std::string> lines_;
};

class PrintRunTest : public ::testing::Test {
public:
    static constexpr int kMode = 3;

    void UseReport(std::vector<std::string> lines) {
        report = {kMode, 85, [lines] { return std::make_unique<ListGenerator>(lines); }};
    }

    // Lays out the page (bottom limit set to hold `linesPerPage` lines) and prints.
    PrintRunResult Print(int linesPerPage) {
        PrintLayout layout;
        EXPECT_EQ(LayOutPage(session, platform, device, PrintSettings{}, layout, report), LayoutOutcome::Ready);
        // The limit is lines*h + 1, so with h of 200 and 10 lines the line at y=1800 ends at 2000
        // < 2001 and fits, while the next, at 2000, starts a page.
        layout.area.bottomLimit = linesPerPage * device.lineHeight + 1;
        ReportEngine engine(session, platform, report);
        EXPECT_TRUE(engine.OpenReport());
        PrintRunResult result = PrintReport(engine, device, layout, [this](const std::string& s) {
            statuses.push_back(s);
        });
        engine.CloseReport();
        return result;
    }

    static std::vector<std::string> Body(int count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
        return lines;
    }

    SessionState session;
    RecordingPlatform platform;
    FakePrintDevice device;
    PreparedReport report;
    std::vector<std::string> statuses;
};

TEST_F(PrintRunTest, HeadingsAndPageNumberOnEveryPageAndEveryLineOnce) {
    UseReport(Body(20));
    // 20 body lines at 8 a page fill pages of 8, 8 and 4, giving 3 pages.
    PrintRunResult result = Print(10);  // 2 heading lines + 8 body lines a page
    EXPECT_EQ(result.pages, 3);
    EXPECT_FALSE(result.aborted);
    EXPECT_TRUE(device.ended);
    ASSERT_EQ(device.pages.size(), 3u);
    std::vector<std::string> body;
    for (std::size_t p = 0; p < device.pages.size(); ++p) {
        const auto& page = device.pages[p];
        ASSERT_GE(page.size(), 2u);
        EXPECT_EQ(page[0].text, "TEST REPORT                   Page " + std::to_string(p + 1));
        EXPECT_EQ(page[1].text, "===========");
        EXPECT_DOUBLE_EQ(page[0].y, 0);
        for (std::size_t i = 2; i < page.size(); ++i) {
            // Headings take y 0 and 200, so body line i sits at i*200 and the origin offset plays
            // no part in the drawn y.
            EXPECT_DOUBLE_EQ(page[i].y, static_cast<double>(i) * device.lineHeight);
            body.push_back(page[i].text);
        }
    }
    EXPECT_EQ(body, Body(20));
    EXPECT_EQ(device.pages[0].size(), 10u);
    EXPECT_EQ(statuses.front(), " Printing, Please Wait... ");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Printing Page 3, Please Wait..."), statuses.end());
    // The last status clears the bar, and busyDepth 0 shows every busy mark was undone.
    EXPECT_EQ(statuses.back(), "");
    EXPECT_EQ(platform.busyDepth, 0);
}

TEST_F(PrintRunTest, KeepTogetherRecordMovesTheNextLinesToANewPage) {
    // Page holds 2 heading + 8 lines. After 7 body lines one line is left.
    std::vector<std::string> lines = Body(7);
    // After 7 body lines y is 1800. Keeping 2 together needs 1800+400 < 2001, so the pair goes to
    // page two and the record itself draws nothing.
    lines.push_back(PageBreakRecord(2));
    lines.push_back("total a");
    lines.push_back("total b");
    UseReport(lines);
    Print(10);
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_EQ(device.pages[0].back().text, "line 7");
    EXPECT_EQ(device.pages[1][2].text, "total a");

    // With three lines left the pair stays on the first page.
    device = FakePrintDevice();
    // Five body lines leave y at 1400, and 1400+400 = 1800 fits, so the pair stays on page one.
    lines.erase(lines.begin(), lines.begin() + 2);
    report = PreparedReport();
    UseReport(lines);
    Print(10);
    ASSERT_EQ(device.pages.size(), 1u);
    EXPECT_EQ(device.pages[0].back().text, "total b");
}

TEST_F(PrintRunTest, FormFeedRecordAlwaysStartsAPageAndPrintsNothing) {
    UseReport({"first", PageBreakRecord(0), "second"});
    Print(10);
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_EQ(device.pages[0].size(), 3u);
    // Each page holds the two headings and its one line.
    EXPECT_EQ(device.pages[1].size(), 3u);
    EXPECT_EQ(device.pages[1][2].text, "second");
}

TEST_F(PrintRunTest, EmptyReportPrintsOnePageOfHeadings) {
    UseReport({});
    PrintRunResult result = Print(10);
    EXPECT_EQ(result.pages, 1);
    ASSERT_EQ(device.pages.size(), 1u);
    ASSERT_EQ(device.pages[0].size(), 2u);
    EXPECT_EQ(device.pages[0][0].text, "TEST REPORT                   Page 1");
}

TEST_F(PrintRunTest, CancelKeepsThePagesPrintedSoFar) {
    UseReport(Body(100));
    // Runs whenever the print loop lets pending events through. The abort is asked for once page
    // two exists, so that page stays part-filled and the document is still ended.
    platform.onPendingEvents = [this] {
        if (device.pages.size() == 2) session.report.abortRequested = true;
    };
    PrintRunResult result = Print(10);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.pages, 2);
    EXPECT_TRUE(device.ended);
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_EQ(device.pages[0].size(), 10u);
    EXPECT_LT(device.pages[1].size(), 10u);
}

TEST_F(PrintRunTest, DeviceFailureEndsTheJobWithThePagesSoFar) {
    UseReport(Body(30));
    device.failOnDraw = 15;
    PrintRunResult result = Print(10);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "paper jam");
    EXPECT_EQ(result.pages, 2);
    EXPECT_TRUE(device.ended);
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_TRUE(platform.messages.empty());
}

// ---- the layout steps and their failures -----------------------------------

TEST_F(PrintRunTest, LayoutFitsTheFontAndSetsTheArea) {
    UseReport(Body(1));
    // With session.printBold at 1 and the settings at 0, the font is set bold.
    session.printBold = 1;
    PrintSettings settings;
    settings.printBold = 0;
    PrintLayout layout;
    ASSERT_EQ(LayOutPage(session, platform, device, settings, layout, report), LayoutOutcome::Ready);
    EXPECT_EQ(session.report.reportWidth, 85);
    EXPECT_FALSE(session.report.screenTarget);
    EXPECT_DOUBLE_EQ(layout.effective.left, 470);
    // 12 * (11906 - 500 - 940) / (144 * 85) = 10.26
    EXPECT_DOUBLE_EQ(layout.points, 10.2);
    EXPECT_DOUBLE_EQ(device.points, 10.2);
    EXPECT_TRUE(device.bold);
    // 500 is the two unprintable 250s and 940 the two 470 margins, taken here off the height.
    EXPECT_DOUBLE_EQ(layout.area.bottomLimit, 16838 - 500 - 940);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintRunTest, LandscapeIsMeasuredAfterItIsApplied) {
    UseReport(Body(1));
    session.orientationChoice = 2;
    PrintLayout layout;
    ASSERT_EQ(LayOutPage(session, platform, device, PrintSettings{}, layout, report), LayoutOutcome::Ready);
    EXPECT_EQ(device.orientation, 2);
    EXPECT_DOUBLE_EQ(layout.geometry.pageWidth, 16838);
    // Orientation is applied before measuring, so the width is the long side and the bottom limit
    // comes from 11906.
    EXPECT_DOUBLE_EQ(layout.area.bottomLimit, 11906 - 500 - 940);
}

TEST_F(PrintRunTest, OtherOrientationAsksAndMeasuresTheChosenPage) {
    UseReport(Body(1));
    // An orientation choice of -1 opens print setup, and the page the dialog leaves is the one
    // measured.
    session.orientationChoice = -1;
    device.setupGeometry = PageGeometry{12240, 15840, 0, 0, 0, 0};
    PrintLayout layout;
    ASSERT_EQ(LayOutPage(session, platform, device, PrintSettings{}, layout, report), LayoutOutcome::Ready);
    EXPECT_DOUBLE_EQ(layout.geometry.pageWidth, 12240);
}

TEST_F(PrintRunTest, LayoutFailures) {
    const std::string printerError = "Printer Error\nIs the default printer correctly setup?";
    struct Case {
        const char* name;
        std::function<void(PrintRunTest&)> arrange;
        LayoutOutcome outcome;
        std::string title;  // empty: no message
        std::string text;
    } cases[] = {
        {"no printer", [](PrintRunTest& t) { t.device.geometry.reset(); }, LayoutOutcome::Failed, "KALTOR Message",
         printerError},
        {"no fixed-pitch font", [](PrintRunTest& t) { t.device.face.reset(); }, LayoutOutcome::Failed, "KALTOR Message",
         printerError},
        {"font size refused", [](PrintRunTest& t) { t.device.failFont = true; }, LayoutOutcome::Failed,
         "selprtfont error", "Setting Font to Liberation Mono\nfont refused"},
        {"print area refused", [](PrintRunTest& t) { t.device.failArea = true; }, LayoutOutcome::Failed,
         "KALTOR Message", printerError},
        {"device query fails", [](PrintRunTest& t) { t.device.failGeometry = true; }, LayoutOutcome::Failed,
         "Print Form_Load Error", "print form load startup\ndevice query failed"},
        {"mode outside the table", [](PrintRunTest& t) { t.report.mode = kLastReportMode + 1; },
         LayoutOutcome::NoReport, "KALTOR Message", "Report not available"},
        {"mode without a report", [](PrintRunTest& t) { t.report.make = nullptr; }, LayoutOutcome::NoReport,
         "KALTOR Message", "Report not available"},
        {"print setup cancelled",
         [](PrintRunTest& t) {
             t.session.orientationChoice = -1;
             t.device.setupAccepted = false;
         },
         LayoutOutcome::Cancelled, "", ""},
    };
    // Every case starts from fresh state, and each failure must leave the report width at -1.
    for (const Case& c : cases) {
        session = SessionState();
        platform = RecordingPlatform();
        device = FakePrintDevice();
        report = PreparedReport();
        UseReport(Body(1));
        c.arrange(*this);
        PrintLayout layout;
        EXPECT_EQ(LayOutPage(session, platform, device, PrintSettings{}, layout, report), c.outcome) << c.name;
        EXPECT_EQ(session.report.reportWidth, -1) << c.name;
        // An empty title means the cancelled setup, which shows no message.
        if (c.title.empty()) {
            EXPECT_TRUE(platform.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(platform.messages.size(), 1u) << c.name;
            EXPECT_EQ(platform.messages[0].title, c.title) << c.name;
            EXPECT_EQ(platform.messages[0].text, c.text) << c.name;
        }
    }
}

// Margins that leave no room are the user's to change, not a fault of the printer: the
// message names them and the page in millimetres, as Page Setup shows them.
TEST_F(PrintRunTest, MarginsThatLeaveNoRoomSaySoAndNameThem) {
    struct Case {
        const char* name;
        PageGeometry page;
        PrintMargins wanted;
        std::string measures;
    } cases[] = {
        {"a page too short for the top and bottom", PageGeometry{11906, 1200, 0, 0, 0, 0}, PrintMargins{},
         "top 12.70 mm, bottom 12.70 mm, left 12.70 mm and right 12.70 mm on a page of 210.01 by 21.17 mm."},
        {"left and right wider than A4", PageGeometry{11906, 16838, 250, 250, 250, 250},
         PrintMargins{720, 720, 6000, 6000},
         "top 12.70 mm, bottom 12.70 mm, left 105.83 mm and right 105.83 mm on a page of 210.01 by 297.00 mm."},
        {"a top margin the size of the page", PageGeometry{11906, 16838, 0, 0, 0, 0}, PrintMargins{16838, 0, 0, 0},
         "top 297.00 mm, bottom 0.00 mm, left 0.00 mm and right 0.00 mm on a page of 210.01 by 297.00 mm."},
    };
    // At 1440 to the inch, 720 is 12.70 mm and 11906 is 210.01 mm. The message names the wanted
    // margins as set, not the effective ones: 720+720 top and bottom exceed a 1200-high page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform = RecordingPlatform();
        device = FakePrintDevice();
        device.geometry = c.page;
        UseReport(Body(1));
        PrintSettings settings;
        settings.wanted = c.wanted;
        PrintLayout layout;
        EXPECT_EQ(LayOutPage(session, platform, device, settings, layout, report), LayoutOutcome::Failed);
        EXPECT_EQ(session.report.reportWidth, -1);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
        EXPECT_EQ(platform.messages[0].text,
                  "The margins leave no room on the page:\n" + c.measures + "\nMake them smaller in Page Setup.");
    }
}

TEST_F(PrintRunTest, ReportWithoutResultsClosesSilently) {
    // A width of -1 makes layout return NoReport with no message at all.
    report = {kMode, -1, [] { return std::make_unique<ListGenerator>(Body(1)); }};
    PrintLayout layout;
    EXPECT_EQ(LayOutPage(session, platform, device, PrintSettings{}, layout, report), LayoutOutcome::NoReport);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace kaltor
