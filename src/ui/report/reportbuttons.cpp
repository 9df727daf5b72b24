/*
 * Connects calculator windows to the report readers. Buttons or menu actions call Run, which asks
 * the window's prepare callback for a report, adds footer lines and hands the report to
 * OpenReportWindow. OpenReportWindow shows the busy pointer and opens the viewer, the print window
 * or the text-file window. The viewer and the file window get a release callback so they can drop
 * the pointer once they are ready. Exceptions from preparation or from a window are shown by
 * ShowReportError instead of propagating. RunMode opens the printer-mode window and refreshes a
 * printer label on the owning window.
 */
#include "reportbuttons.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <exception>
#include <system_error>

#include "base/kaltordialog.h"
#include "print/printwindows.h"
#include "reportwindows.h"
#include "shell/messages.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// "An Error Has Occurred" with its number, and the cause in words where it is known,
// so that a report window that could not run is never closed without a word.
void ShowReportError(Platform& platform, const SessionState& session, std::exception_ptr error) {
    // Rethrowing inside the try lets the catch clauses pick the cause: a system_error adds its
    // code's message, another exception adds its non-empty what(), and anything else adds nothing.
    std::string text = ErrorOccurredText(ReportErrorNumber(error));
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        text = JoinLines({text, "", e.code().message()});
    } catch (const std::exception& e) {
        if (*e.what() != '\0') text = JoinLines({text, "", e.what()});
    } catch (...) {
    }
    // The busy pointer is cleared before the message box appears.
    platform.Beep();
    platform.SetBusy(false);
    ShowError(platform, session, text);
}

}  // namespace

void OpenReportWindow(AppContext& context, ReportTarget target, const PreparedReport& report, QWidget* parent) {
    Platform& platform = context.platform;
    platform.SetBusy(true);
    // busy lets release run SetBusy(false) only once, although a window may call it and it is
    // called again in the catch and after the switch.
    bool busy = true;
    // The window takes the pointer back once it is up; this is the fallback.
    auto release = [&platform, &busy] {
        if (!busy) return;
        busy = false;
        platform.SetBusy(false);
    };
    // Errors raised while a report window runs end that window only.
    try {
        switch (target) {
            case ReportTarget::Display: OpenDisplayWindow(context, report, parent, release); break;
            case ReportTarget::Print:
                // Without printing, Print does nothing here; Run also returns early for it.
                if (PrintingAvailable()) OpenPrintWindow(context, report, parent);
                break;
            case ReportTarget::File: OpenToFileWindow(context, report, parent, release); break;
        }
    } catch (...) {
        release();
        ShowReportError(platform, context.session, std::current_exception());
    }
    // Covers Print, which gets no release, and windows that never called theirs.
    release();
}

ReportMenu AddReportMenu(QMenuBar* bar) {
    ReportMenu menu;
    menu.menu = bar->addMenu(QStringLiteral("&Reports"));
    menu.menu->setObjectName(QStringLiteral("mnuReports"));
    const auto entry = [&menu](const char* name, const QString& caption) {
        QAction* action = menu.menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    menu.display = entry("mnuDisplay", QStringLiteral("&Display"));
    menu.print = entry("mnuPrint", QStringLiteral("&Print"));
    menu.textFile = entry("mnuTextFile", QStringLiteral("&Text File"));
    menu.mode = entry("mnuMode", QStringLiteral("&Mode"));
    return menu;
}

ReportButtons::ReportButtons(AppContext& context, QWidget* window, Prepare prepare)
    : QObject(window), context_(context), window_(window), prepare_(std::move(prepare)) {}

void ReportButtons::Attach(QAbstractButton* display, QAbstractButton* print, QAbstractButton* file,
                           QAbstractButton* mode) {
    if (display) connect(display, &QAbstractButton::clicked, this, [this] { Run(ReportTarget::Display); });
    if (print) {
        // The enabled state is set once, from PrintingAvailable at the time of attaching.
        print->setEnabled(PrintingAvailable());
        connect(print, &QAbstractButton::clicked, this, [this] { Run(ReportTarget::Print); });
    }
    if (file) connect(file, &QAbstractButton::clicked, this, [this] { Run(ReportTarget::File); });
    if (mode) connect(mode, &QAbstractButton::clicked, this, &ReportButtons::RunMode);
}

void ReportButtons::AttachActions(QAction* display, QAction* print, QAction* file, QAction* mode) {
    if (display) connect(display, &QAction::triggered, this, [this] { Run(ReportTarget::Display); });
    if (print) {
        print->setEnabled(PrintingAvailable());
        connect(print, &QAction::triggered, this, [this] { Run(ReportTarget::Print); });
    }
    if (file) connect(file, &QAction::triggered, this, [this] { Run(ReportTarget::File); });
    if (mode) connect(mode, &QAction::triggered, this, &ReportButtons::RunMode);
}

// Errors while preparing or adding footers are reported and stop the run. An empty result, or a
// missing prepare_, stops it silently. Errors inside the window are handled by OpenReportWindow.
void ReportButtons::Run(ReportTarget target) {
    if (target == ReportTarget::Print && !PrintingAvailable()) return;
    std::optional<PreparedReport> report;
    try {
        const DataFileUses uses;
        if (prepare_) report = prepare_(target);
        if (report) AddFooterLines(*report, uses.FooterLines());
    } catch (...) {
        ShowReportError(context_.platform, context_.session, std::current_exception());
        return;
    }
    if (!report) return;
    OpenReportWindow(context_, target, *report, window_);
}

void ReportButtons::RunMode() {
    try {
        OpenPrinterModeWindow(context_, window_);
    } catch (...) {
        ShowReportError(context_.platform, context_.session, std::current_exception());
    }
    // The label is refreshed even when the mode window threw. It is found by object name, so a
    // window without it is skipped.
    if (!window_) return;
    if (auto* label = window_->findChild<QLabel*>("lblprtname")) {
        label->setText(PrinterLabelText(context_));
    }
}

}  // namespace kaltor
