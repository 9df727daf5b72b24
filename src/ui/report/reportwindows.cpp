/*
 * Runs the viewer and the text-file window modally. Each is given a ready callback that Once makes
 * fire a single time, however often the window or this code calls it. Each copy of Once's lambda
 * has its own done flag, so it is held in a shared pointer and every fire lambda calls that same
 * object.
 */
#include "reportwindows.h"

#include <memory>

#include "frmdisplay.h"
#include "frmtofile.h"
#include "print/printwindows.h"
#include "report/manualreport.h"

namespace kaltor {

namespace {

// Wraps a callback so that it runs at most once.
std::function<void()> Once(std::function<void()> callback) {
    return [callback = std::move(callback), done = false]() mutable {
        if (done || !callback) return;
        done = true;
        callback();
    };
}

}  // namespace

void OpenDisplayWindow(AppContext& context, const PreparedReport& report, QWidget* parent,
                       std::function<void()> ready) {
    auto readyOnce = std::make_shared<std::function<void()>>(Once(std::move(ready)));
    auto fire = [readyOnce] { (*readyOnce)(); };
    frmDisplay::HandOver handOver = frmDisplay::HandOver::None;
    {
        frmDisplay viewer(context, parent, report);
        viewer.SetOnFirstPage(fire);
        if (viewer.Load()) {
            viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
            viewer.exec();
            handOver = viewer.RequestedHandOver();
        }
    }
    // Fires if the viewer never reached its first page or did not load; otherwise Once makes this
    // call do nothing.
    fire();
    // The viewer and its spool are gone before the next reader builds the report again.
    if (handOver == frmDisplay::HandOver::Print) OpenPrintWindow(context, report, parent);
    if (handOver == frmDisplay::HandOver::File) OpenToFileWindow(context, report, parent);
}

void OpenToFileWindow(AppContext& context, const PreparedReport& report, QWidget* parent,
                      std::function<void()> ready) {
    auto readyOnce = std::make_shared<std::function<void()>>(Once(std::move(ready)));
    auto fire = [readyOnce] { (*readyOnce)(); };
    frmToFile window(context, parent, report);
    window.SetOnLoaded(fire);
    const bool loaded = window.Load();
    // Fires whether or not loading worked and before the modal loop, so ready never waits for the
    // window to close.
    fire();
    if (loaded) window.exec();
}

void OpenManual(AppContext& context, ReportTarget target, QWidget* parent) {
    OpenReportWindow(context, target, PrepareManualReport(), parent);
}

}  // namespace kaltor
