/*
 * Turns error numbers into the texts the user sees, and shows them in the platform's message box
 * titled with the session's messageTitle. A system error, as an errno value or a std::error_code,
 * is first mapped by FileErrorNumber to a classic file error number. FileErrorText puts that
 * number into words, and a number without words falls back to ErrorOccurredText. The Report and
 * Warning helpers beep before the box; the two file reports also clear the busy pointer, so a
 * caller reports an error with one call.
 */
#include "shell/messages.h"

#include <cerrno>

#include "shell/session.h"

namespace kaltor {

namespace {

// The common tail of the two long error 70 texts. Each caller puts its own opening in front, which
// is why the sentence starts in the middle with "and are now trying".
const std::string kL70Sentences =
    "and are now trying to open the same file again. "
    "WINDOWS and some Networks, flag files as being in use, "
    "once they have been accessed. To fix the error 70 problem, "
    "it is necessary to ensure that all other accesses to this file, "
    "have been closed. When this is done, your current access should be permitted.";

}  // namespace

// Puts one '\n' between lines and none after the last, so an empty string in the list gives the
// blank line ErrorOccurredText uses. An empty list gives an empty string.
std::string JoinLines(std::initializer_list<std::string> lines) {
    std::string text;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first) text += '\n';
        text += line;
        first = false;
    }
    return text;
}

// For example, 1002 gives "An Error Has Occurred\n\nError Message 1002".
std::string ErrorOccurredText(int number) {
    return JoinLines({"An Error Has Occurred", "", "Error Message " + std::to_string(number)});
}

// Only 70 and 71 depend on form. For 71, Short and Open share the short text and only Long adds
// advice. Numbers with no words of their own, such as 58, 61, 67 or any 1000 + errno, fall through
// to the generic text.
std::string FileErrorText(int number, FileErrorForm form) {
    switch (number) {
    case 52: return "Bad File Number";
    case 53: return "File Not Found";
    case 55: return "File Already Open";
    case 57: return "Input/Output Error";
    case 62: return "End of File";
    case 63: return "Bad Record Number";
    case 64: return "Bad File Name";
    case 68: return "Device Unavailable";
    case 70:
        switch (form) {
        case FileErrorForm::Short: return "Disk Write Protected";
        case FileErrorForm::Long:
            return JoinLines({"Error 70 - Disk Write Protected",
                              "If using a diskette, ensure that it is write enabled. "
                              "If on a network, you need to have write rights to the area being accessed.",
                              "Otherwise, you have probably already opened the current data file " + kL70Sentences});
        case FileErrorForm::Open:
            return JoinLines({"Error 70 - Disk Write Protected",
                              "You have probably already opened the current data file " + kL70Sentences});
        }
        // Reached only for a form outside the three enumerators, which then ends in the generic
        // text.
        break;
    case 71:
        if (form == FileErrorForm::Long)
            return JoinLines({"Disk Not Ready",
                              "Ensure that there is a valid diskette in the drive and that the door is closed."});
        return "Disk Not Ready";
    case 72: return "Disk Media Error";
    case 75: return "Path File Access Error";
    case 76: return "Path Not Found";
    default: break;
    }
    return ErrorOccurredText(number);
}

// System errors and the classic file error numbers they stand for:
//   EBADF 52; ENOENT 53; EBUSY, ETXTBSY 55; EIO 57; ENAMETOOLONG, EINVAL, EILSEQ 64;
//   ENXIO, ENODEV 68; EROFS 70; ENOMEDIUM 71; EMEDIUMTYPE 72; EACCES, EPERM, EISDIR 75;
//   ENOTDIR, ELOOP 76; ENOSPC, EDQUOT 61 (disk full); EEXIST 58 (file already exists);
//   EMFILE, ENFILE 67 (too many files). 61, 58 and 67 have no words of their own and show
//   the "An Error Has Occurred" text; any other error gives 1000 + errno for the same text.
int FileErrorNumber(int errnoValue) {
    // Zero maps to zero, so "no error" never turns into an error number.
    switch (errnoValue) {
    case 0: return 0;
    case EBADF: return 52;
    case ENOENT: return 53;
    case EBUSY:
    case ETXTBSY: return 55;
    case EIO: return 57;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 64;
    case ENXIO:
    case ENODEV: return 68;
    case EROFS: return 70;
#ifdef ENOMEDIUM
    // ENOMEDIUM, EMEDIUMTYPE and EDQUOT are not defined on every platform, so where a macro is
    // missing its case is left out.
    case ENOMEDIUM: return 71;
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE: return 72;
#endif
    case EACCES:
    case EPERM:
    case EISDIR: return 75;
    case ENOTDIR:
    case ELOOP: return 76;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 61;
    case EEXIST: return 58;
    case EMFILE:
    case ENFILE: return 67;
    default: return 1000 + errnoValue;
    }
}

// An error of the generic or system category is taken as an errno value. Any other category is
// mapped through its default error condition when that condition is generic; otherwise the result
// is 1000 + its own value.
int FileErrorNumber(const std::error_code& ec) {
    if (!ec) return 0;
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return FileErrorNumber(ec.value());
    const std::error_condition condition = ec.default_error_condition();
    if (condition.category() == std::generic_category()) return FileErrorNumber(condition.value());
    return 1000 + ec.value();
}

// The only helper that passes a default button and returns the answer; the Show helpers drop
// ShowMessage's result.
MessageAnswer Ask(Platform& platform, const SessionState& session, MessageKind kind, MessageButtons buttons,
                  const std::string& text, MessageAnswer defaultButton) {
    return platform.ShowMessage(kind, buttons, session.messageTitle, text, defaultButton);
}

void ShowWarning(Platform& platform, const SessionState& session, const std::string& text) {
    platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, session.messageTitle, text);
}

void ShowError(Platform& platform, const SessionState& session, const std::string& text) {
    platform.ShowMessage(MessageKind::Error, MessageButtons::Ok, session.messageTitle, text);
}

void ShowInformation(Platform& platform, const SessionState& session, const std::string& text) {
    platform.ShowMessage(MessageKind::Information, MessageButtons::Ok, session.messageTitle, text);
}

// SetBusy(false) runs before the box, so the pointer is normal while the user reads it.
// ReportUnexpectedError and ValidationWarning leave the busy state as it is.
void ReportFileError(Platform& platform, const SessionState& session, int number, FileErrorForm form) {
    platform.Beep();
    platform.SetBusy(false);
    ShowError(platform, session, FileErrorText(number, form));
}

void ReportFileProblem(Platform& platform, const SessionState& session, const std::string& text) {
    platform.Beep();
    platform.SetBusy(false);
    ShowError(platform, session, text);
}

void ReportUnexpectedError(Platform& platform, const SessionState& session, int number) {
    platform.Beep();
    ShowError(platform, session, ErrorOccurredText(number));
}

void ValidationWarning(Platform& platform, const SessionState& session, const std::string& text) {
    platform.Beep();
    ShowWarning(platform, session, text);
}

}  // namespace kaltor
