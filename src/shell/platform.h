#pragma once
// Everything the core needs from the desktop reaches it through Platform: the
// Qt program implements it, tests replace it with a recorder.
#include <optional>
#include <string>
#include <vector>

namespace kaltor {

enum class MessageKind { Error, Warning, WarningQuestion, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Physical page and unprintable margins of the default printer, in twips.
struct PageGeometry {
    double pageWidth = 0;
    double pageHeight = 0;
    double unprintableLeft = 0;
    double unprintableTop = 0;
    double unprintableRight = 0;
    double unprintableBottom = 0;
};

// All texts crossing this interface are in the program's single-byte code page
// (Windows-1252), like every other text of the core.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box. An empty title means "the box is given no title":
    // the platform shows the program's own default title.
    virtual MessageAnswer ShowMessage(MessageKind kind, MessageButtons buttons,
                                      const std::string& title, const std::string& text,
                                      MessageAnswer defaultButton = MessageAnswer::Ok) = 0;
    virtual void Beep() = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Opens a file with its associated program. Returns the classic result code:
    // above 32 is success; 0, 2, 3, 11, 31 and other values up to 32 are failures.
    virtual int OpenDocument(const std::string& path) = 0;
    virtual bool OpenWebAddress(const std::string& address) = 0;
    virtual std::string ActiveWindowCaption() = 0;

    // Printers.
    virtual std::vector<std::string> InstalledPrinters() = 0;
    virtual std::string DefaultPrinterName() = 0;
    virtual bool SetDefaultPrinter(const std::string& name) = 0;
    virtual std::optional<PageGeometry> DefaultPrinterGeometry() = 0;
};

}  // namespace kaltor
