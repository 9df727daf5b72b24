#include "reportbuttons.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QWidget>
#include <exception>

#include "print/printwindows.h"
#include "reportwindows.h"
#include "shell/startup.h"

namespace kaltor {

void OpenReportWindow(AppContext& context, ReportTarget target, QWidget* parent) {
    Platform& platform = context.platform;
    platform.SetBusy(true);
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
            case ReportTarget::Display: OpenDisplayWindow(context, parent, release); break;
            case ReportTarget::Print:
                if (PrintingAvailable()) OpenPrintWindow(context, parent);
                break;
            case ReportTarget::File: OpenToFileWindow(context, parent, release); break;
        }
    } catch (...) {
    }
    release();
}

ReportButtons::ReportButtons(AppContext& context, QWidget* window, Prepare prepare)
    : QObject(window), context_(context), window_(window), prepare_(std::move(prepare)) {}

void ReportButtons::Attach(QAbstractButton* display, QAbstractButton* print, QAbstractButton* file,
                           QAbstractButton* mode) {
    if (display) connect(display, &QAbstractButton::clicked, this, [this] { Run(ReportTarget::Display); });
    if (print) {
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

void ReportButtons::Run(ReportTarget target) {
    if (target == ReportTarget::Print && !PrintingAvailable()) return;
    try {
        if (prepare_ && !prepare_(target)) return;
    } catch (...) {
        // A case that cannot be prepared has no report to show.
        return;
    }
    OpenReportWindow(context_, target, window_);
}

void ReportButtons::RunMode() {
    try {
        OpenPrinterModeWindow(context_, window_);
    } catch (...) {
    }
    if (!window_) return;
    if (auto* label = window_->findChild<QLabel*>("lblprtname")) {
        label->setText(ToQt(PrinterDisplayName(context_.session, context_.platform)));
    }
}

}  // namespace kaltor
