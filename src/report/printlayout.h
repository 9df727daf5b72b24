#pragma once
// Page layout and the print loop, shared by printers and PDF files. Lengths are
// twips (1440 per inch) unless a name says otherwise.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/reportengine.h"
#include "shell/inifile.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerMillimetre = 56.6929;
constexpr double kMinimumMargin = 57.0;
constexpr double kDefaultMargin = 720.0;
constexpr double kSmallestPrintPoints = 4.0;
constexpr double kLargestPrintPoints = 12.0;
// A4, for page setup and PDF output when no printer says otherwise.
constexpr double kA4WidthTwips = 11906.0;
constexpr double kA4HeightTwips = 16838.0;

struct PrintMargins {
    double top = kDefaultMargin;
    double bottom = kDefaultMargin;
    double left = kDefaultMargin;
    double right = kDefaultMargin;
};

// The wanted margins ("itmgn", "ibmgn", "ilmgn", "irmgn") and "prtbold" (0 = bold).
struct PrintSettings {
    PrintMargins wanted;
    int printBold = 0;
    bool Bold() const { return printBold == 0; }
};
PrintSettings ReadPrintSettings(const IniFile& settings, const std::string& section);

// Distance of the text from the printable area: what is left of the wanted margin
// once the printer's own margin is taken off, never less than 57.
double EffectiveMargin(double wanted, double unprintable);
PrintMargins EffectiveMargins(const PrintMargins& wanted, const PageGeometry& geometry);

// Where the text goes on the page: origin (from the page's top-left corner) and
// the height available to lines below the origin.
struct PrintArea {
    double originX = 0;
    double originY = 0;
    double textWidth = 0;    // printable width less the effective left and right margins
    double bottomLimit = 0;  // printable height less the effective top and bottom margins
};
PrintArea ComputePrintArea(const PageGeometry& geometry, const PrintMargins& effective);

// Point size at which `characters` characters fit between the margins, given
// the width of "0" at 12 points: rounded down to 0.1 and kept within 4..12.
double FitFontSize(double printableWidth, double left, double right, double zeroWidthAt12, int characters);

// Whether a new page starts before the record with keep-together count k,
// the print position being at y (from the top of the text area).
bool StartsNewPage(int k, double y, double lineHeight, double bottomLimit, bool headingsDue);

// The heading line with "Page   n" written from its "\p" place on.
std::string HeadingWithPageNumber(const std::string& line, int page);

// A failure of the printer (or PDF file) with the platform's description.
class PrintDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the layout and the print loop need from a printer. Operations throw
// PrintDeviceError when the device fails.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Page size and unprintable margins; no value when there is no printer.
    virtual std::optional<PageGeometry> Geometry() = 0;
    // The print setup dialog; false when the user cancels it.
    virtual bool AskPrintSetup() = 0;
    // 1 portrait, 2 landscape.
    virtual void SetOrientation(int choice) = 0;
    // The fixed-pitch face the printer really uses; no value when none can be had.
    virtual std::optional<std::string> FixedPitchFace() = 0;
    // Width of "0" in the face at 12 points.
    virtual double ZeroWidthAt12(const std::string& face) = 0;
    virtual void SetFont(const std::string& face, double points, bool bold) = 0;
    // Puts (0, 0) at the area's origin; starts the document if not yet started.
    virtual void SetPrintArea(const PrintArea& area) = 0;

    virtual double LineHeight() = 0;
    virtual void DrawText(double x, double y, const std::string& text) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};

// Result of laying out the page for a print run.
struct PrintLayout {
    PrintSettings settings;
    PageGeometry geometry;
    PrintMargins effective;
    PrintArea area;
    std::string face;
    double points = 0;
};

enum class LayoutOutcome { Ready, NoReport, Failed, Cancelled };

// The layout steps in their fixed order, each with its step name in messages.
// Sets ReportWidth (-1 on failure) and shows the failure's message.
LayoutOutcome LayOutPage(SessionState& session, Platform& platform, PrintDevice& device,
                         const PrintSettings& settings, PrintLayout& layout,
                         const PreparedReport& prepared);

// Status text shown while printing (" Printing, Please Wait... " first).
using PrintStatus = std::function<void(const std::string&)>;

struct PrintRunResult {
    int pages = 0;
    bool aborted = false;  // Cancel pressed: the pages so far are kept
    bool failed = false;   // the device, the spool or the generator failed: the pages so far are kept
    std::string error;     // the cause
};

// Prints the open report page by page with the headings and page numbers.
// Honours AbortRequested; always ends the document.
PrintRunResult PrintReport(ReportEngine& engine, PrintDevice& device, const PrintLayout& layout,
                           const PrintStatus& status);

}  // namespace kaltor
