/*
 * Lays out a print job and then prints it. LayOutPage runs its steps in a fixed order: check the
 * report, measure the page, apply the orientation, pick the fixed-pitch face, size the report, fit
 * the font, and set the print area. It records the current step's name for the catch-all warning,
 * and every failure sets reportWidth to -1. PrintReport then drives PagePrinter, which reads lines
 * from the engine, starts pages with their headings and draws ordinary lines. It always ends the
 * document. PrintReport relies on the area, font and line height that LayOutPage gave the device,
 * so LayOutPage must run first.
 */
#include "report/printlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "report/reportengine.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// These step names appear in the text of the "Print Form_Load Error" warning, so changing them
// changes what the user sees.
const char* const kStepStartup = "print form load startup";
const char* const kStepSetup = "setupprt";
const char* const kStepReport = "rptsetup - Check That Selected Printer Exists and is available";
const char* const kStepFont = "selprtfont";
const char* const kStepArea = "Setting print area";
const char* const kStepPosition = "setting currentx,currenty=0";

void ShowPrinterError(Platform& platform, const SessionState& session) {
    platform.ShowMessage(MessageKind::Error, MessageButtons::Ok, session.messageTitle,
                         "Printer Error" + session.lineSeparator + "Is the default printer correctly setup?");
}

// Twips as millimetres to two places ("12.70"), whatever the user's locale.
std::string Millimetres(double twips) {
    // This converts twips to hundredths of a millimetre. For example, 720 twips is 720 × 2540 /
    // 1440 = 1270 hundredths, shown as "12.70".
    const long long hundredths = std::llround(twips * 2540.0 / 1440.0);
    const long long whole = std::llabs(hundredths);
    const std::string cents = std::to_string(whole % 100);
    // The hundredths are padded to two digits, so 5 hundredths shows as "0.05". The sign comes
    // from the whole value, so -5 hundredths still shows as "-0.05".
    return (hundredths < 0 ? "-" : "") + std::to_string(whole / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

// The wanted margins and the page they leave no room on, in the units of Page Setup.
void ShowNoRoomError(Platform& platform, const SessionState& session, const PrintMargins& wanted,
                     const PageGeometry& page) {
    platform.ShowMessage(MessageKind::Error, MessageButtons::Ok, session.messageTitle,
                         "The margins leave no room on the page:" + session.lineSeparator + "top " +
                             Millimetres(wanted.top) + " mm, bottom " + Millimetres(wanted.bottom) + " mm, left " +
                             Millimetres(wanted.left) + " mm and right " + Millimetres(wanted.right) +
                             " mm on a page of " + Millimetres(page.pageWidth) + " by " + Millimetres(page.pageHeight) +
                             " mm." + session.lineSeparator + "Make them smaller in Page Setup.");
}

// The printable width and height are the page size less the printer's unprintable margins on both
// sides.
double PrintableWidth(const PageGeometry& g) { return g.pageWidth - g.unprintableLeft - g.unprintableRight; }
double PrintableHeight(const PageGeometry& g) { return g.pageHeight - g.unprintableTop - g.unprintableBottom; }

}  // namespace

PrintSettings ReadPrintSettings(const IniFile& settings, const std::string& section) {
    PrintSettings s;
    // The margins are read as whole twips, and each one missing from the section defaults to 720,
    // which is half an inch.
    s.wanted.top = settings.ReadInt(section, "itmgn", static_cast<int>(kDefaultMargin));
    s.wanted.bottom = settings.ReadInt(section, "ibmgn", static_cast<int>(kDefaultMargin));
    s.wanted.left = settings.ReadInt(section, "ilmgn", static_cast<int>(kDefaultMargin));
    s.wanted.right = settings.ReadInt(section, "irmgn", static_cast<int>(kDefaultMargin));
    s.printBold = settings.ReadInt(section, "prtbold", 0);
    return s;
}

double EffectiveMargin(double wanted, double unprintable) {
    // For example, a wanted margin of 720 with an unprintable margin of 360 gives 360. A wanted
    // margin of 300 with an unprintable margin of 360 gives 0, which is then raised to 57.
    double margin = wanted > unprintable ? wanted - unprintable : 0.0;
    return std::max(margin, kMinimumMargin);
}

PrintMargins EffectiveMargins(const PrintMargins& wanted, const PageGeometry& geometry) {
    PrintMargins m;
    m.top = EffectiveMargin(wanted.top, geometry.unprintableTop);
    m.bottom = EffectiveMargin(wanted.bottom, geometry.unprintableBottom);
    m.left = EffectiveMargin(wanted.left, geometry.unprintableLeft);
    m.right = EffectiveMargin(wanted.right, geometry.unprintableRight);
    return m;
}

PrintArea ComputePrintArea(const PageGeometry& geometry, const PrintMargins& effective) {
    PrintArea area;
    // The origin is measured from the page corner, so it adds the unprintable margin to the
    // effective margin.
    area.originX = geometry.unprintableLeft + effective.left;
    area.originY = geometry.unprintableTop + effective.top;
    area.textWidth = PrintableWidth(geometry) - effective.left - effective.right;
    area.bottomLimit = PrintableHeight(geometry) - effective.top - effective.bottom;
    return area;
}

double FitFontSize(double printableWidth, double left, double right, double zeroWidthAt12, int characters) {
    double room = zeroWidthAt12 * characters;
    // A zero or negative width, or NaN (which fails the > test), falls back to 12 points.
    if (!(room > 0)) return kLargestPrintPoints;
    // The size scales 12 points by the room available over the room needed. For example, a
    // printable width of 11000 with margins of 500 each leaves 10000. A zero 144 wide at 12 points
    // and 80 characters need 11520. So the size is 12 × 10000 / 11520 ≈ 10.42, which becomes 10.4.
    double size = kLargestPrintPoints * (printableWidth - left - right) / room;
    RoundToStep(size, 0.1, 1);
    return std::clamp(size, kSmallestPrintPoints, kLargestPrintPoints);
}

bool StartsNewPage(int k, double y, double lineHeight, double bottomLimit, bool headingsDue) {
    // k is -1 for an ordinary line, 0 for an unconditional page break, and more than 0 for a break
    // that asks to keep k lines together.
    if (k == 0) return true;
    // For example, with y 9000, a line height of 240 and a limit of 10000, k = 5 needs 9000 + 1200
    // = 10200, which breaks the page.
    if (k > 0 && y + k * lineHeight >= bottomLimit) return true;
    // Any record that does not break earlier still starts a page when headings are due or when one
    // more line would reach the limit.
    return headingsDue || y + lineHeight >= bottomLimit;
}

std::string HeadingWithPageNumber(const std::string& line, int page) {
    // Only the first lowercase "\p" is replaced here, while BlankPagePlace also accepts "\P".
    std::size_t place = line.find("\\p");
    if (place == std::string::npos) return line;
    std::string number = FormatPicture(page, "\\P\\a\\g\\e ###0");
    std::string result = line.substr(0, place) + number;
    // The page text overwrites the line from "\p" on instead of being inserted. Characters after
    // it are kept only where the line is longer than the result.
    if (line.size() > result.size()) result += line.substr(result.size());
    return result;
}

LayoutOutcome LayOutPage(SessionState& session, Platform& platform, PrintDevice& device,
                         const PrintSettings& settings, PrintLayout& layout, const PreparedReport& prepared) {
    ReportContext& report = session.report;
    const char* step = kStepStartup;
    // Every failure path goes through this lambda, so the session's reportWidth of -1 always
    // reflects a failed layout.
    auto fail = [&report](LayoutOutcome outcome) {
        report.reportWidth = -1;
        return outcome;
    };
    try {
        if (!prepared.Known()) {
            ShowInformation(platform, session, "Report not available");
            return fail(LayoutOutcome::NoReport);
        }
        layout.settings = settings;
        std::optional<PageGeometry> geometry = device.Geometry();
        if (!geometry) {
            ShowPrinterError(platform, session);
            return fail(LayoutOutcome::Failed);
        }
        // The orientation is applied before the page is measured, so that the
        // layout describes the page the lines are printed on.
        if (session.orientationChoice == -1) {
            // Choice -1 asks the user through the setup dialog, and cancelling it ends the layout.
            // Choices 1 and 2 set the orientation directly. Any other value leaves the printer as
            // it is.
            if (!device.AskPrintSetup()) return fail(LayoutOutcome::Cancelled);
            geometry = device.Geometry();
        } else if (session.orientationChoice == 1 || session.orientationChoice == 2) {
            device.SetOrientation(session.orientationChoice);
            geometry = device.Geometry();
        }
        // The geometry is read again after the orientation changes, and that second reading may
        // also fail.
        if (!geometry) {
            ShowPrinterError(platform, session);
            return fail(LayoutOutcome::Failed);
        }
        layout.geometry = *geometry;
        layout.effective = EffectiveMargins(settings.wanted, layout.geometry);

        step = kStepSetup;
        std::optional<std::string> face = device.FixedPitchFace();
        if (!face) {
            ShowPrinterError(platform, session);
            return fail(LayoutOutcome::Failed);
        }
        layout.face = *face;
        // This tells generators that they are not writing for the screen. ManualReport, for
        // example, then writes page-break records instead of rules of '='.
        report.screenTarget = false;

        step = kStepReport;
        ReportDimensions(session, prepared);
        // ReportDimensions leaves reportWidth at -1 for a report that is not available, and that
        // value stops the layout here.
        if (report.reportWidth < 1) return fail(LayoutOutcome::NoReport);

        step = kStepFont;
        double printableWidth = PrintableWidth(layout.geometry);
        // The font step has its own handler so that its warning names the face it tried, under its
        // own title.
        try {
            double zero = device.ZeroWidthAt12(layout.face);
            layout.points = FitFontSize(printableWidth, layout.effective.left, layout.effective.right, zero,
                                        report.reportWidth);
            device.SetFont(layout.face, layout.points, settings.Bold());
        } catch (const PrintDeviceError& e) {
            platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, "selprtfont error",
                                 "Setting Font to " + layout.face + session.lineSeparator + e.what());
            return fail(LayoutOutcome::Failed);
        }

        step = kStepArea;
        layout.area = ComputePrintArea(layout.geometry, layout.effective);
        // Margins that leave no room for a single line cannot print anything, and
        // that is no fault of the printer.
        if (layout.area.textWidth <= 0 || layout.area.bottomLimit <= device.LineHeight()) {
            ShowNoRoomError(platform, session, settings.wanted, layout.geometry);
            return fail(LayoutOutcome::Failed);
        }
        try {
            device.SetPrintArea(layout.area);
        } catch (const PrintDeviceError&) {
            ShowPrinterError(platform, session);
            return fail(LayoutOutcome::Failed);
        }
        step = kStepPosition;
        return LayoutOutcome::Ready;
    } catch (const PrintDeviceError& e) {
        platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, "Print Form_Load Error",
                             std::string(step) + session.lineSeparator + e.what());
        return fail(LayoutOutcome::Failed);
    }
}

namespace {

// Holds the print position y_ (from the top of the text area), the page count and whether headings
// are due. StartPage resets the position and draws the heading lines of the given code, with the
// page number filled in.
class PagePrinter {
public:
    PagePrinter(ReportEngine& engine, PrintDevice& device, const PrintLayout& layout, const PrintStatus& status)
        : engine_(engine), device_(device), layout_(layout), status_(status) {}

    void Run(PrintRunResult& result) {
        ReportContext& report = engine_.Session().report;
        Platform& platform = engine_.GetPlatform();
        lineHeight_ = device_.LineHeight();
        Show(" Printing, Please Wait... ");
        // The abort flag is cleared before printing so that a Cancel from an earlier run does not
        // stop this one. Pending events are then processed, and a Cancel pressed during the run
        // sets the flag again.
        report.abortRequested = false;
        platform.ProcessPendingEvents();

        std::string text;
        while (!report.abortRequested) {
            if (!engine_.ReadNextLine(text)) {
                // A report without lines still gets its page of headings.
                if (pages_ == 0) StartPage(engine_.CurrentHeadingCode());
                break;
            }
            // A change of heading code makes headings due, which forces the next StartsNewPage to
            // begin a page carrying the new code's headings.
            if (engine_.CodeChanged()) headingsDue_ = true;
            int k = PageBreakCount(text);
            // pages_ == 0 makes the first record always open page 1. The new page uses the heading
            // code of the record just read.
            if (pages_ == 0 || StartsNewPage(k, y_, lineHeight_, layout_.area.bottomLimit, headingsDue_))
                StartPage(engine_.LastCode());
            // Only ordinary lines are drawn, and page-break records are never printed.
            if (k == -1) {
                device_.DrawText(0, y_, text);
                y_ += lineHeight_;
            }
            // AtEnd is checked after drawing, so the last line is printed before the loop stops.
            if (engine_.AtEnd()) break;
            platform.ProcessPendingEvents();
        }
        result.aborted = report.abortRequested;
        result.pages = pages_;
    }

    int Pages() const { return pages_; }

private:
    void Show(const std::string& text) {
        if (status_) status_(text);
    }

    void StartPage(int code) {
        // NewPage is called only between pages. The first page comes from the device itself.
        if (pages_ > 0) device_.NewPage();
        y_ = 0;
        ++pages_;
        Show("Printing Page " + std::to_string(pages_) + ", Please Wait...");
        engine_.GetPlatform().ProcessPendingEvents();
        for (const std::string& line : engine_.Session().report.heading.Lines(code)) {
            device_.DrawText(0, y_, HeadingWithPageNumber(line, pages_));
            y_ += lineHeight_;
        }
        headingsDue_ = false;
    }

    ReportEngine& engine_;
    PrintDevice& device_;
    const PrintLayout& layout_;
    const PrintStatus& status_;
    double lineHeight_ = 0;
    double y_ = 0;
    int pages_ = 0;
    bool headingsDue_ = true;
};

}  // namespace

PrintRunResult PrintReport(ReportEngine& engine, PrintDevice& device, const PrintLayout& layout,
                           const PrintStatus& status) {
    PrintRunResult result;
    PagePrinter printer(engine, device, layout, status);
    try {
        // Run has not filled in result when it throws, so the page count is taken from the printer
        // itself.
        printer.Run(result);
    } catch (const PrintDeviceError& e) {
        result.failed = true;
        result.error = e.what();
        result.pages = printer.Pages();
    }
    // A device error takes priority. The engine's failure is reported only when the device had
    // none.
    if (!result.failed && engine.Failed()) {
        // The spool or the generator failed: the pages hold only part of the report.
        result.failed = true;
        result.error = engine.Failure();
    }
    // The status text is cleared once printing stops, whether the run succeeded, failed or was
    // aborted.
    if (status) status("");
    Platform& platform = engine.GetPlatform();
    platform.SetBusy(true);
    try {
        // EndDoc runs after a failure or an abort too, so the pages printed so far are kept. Its
        // own error is reported only when nothing failed earlier.
        device.EndDoc();
    } catch (const PrintDeviceError& e) {
        if (!result.failed) {
            result.failed = true;
            result.error = e.what();
        }
    }
    platform.SetBusy(false);
    return result;
}

}  // namespace kaltor
