#pragma once
#include <QObject>
#include <functional>

#include "base/appcontext.h"

class QAbstractButton;
class QAction;
class QWidget;
class QLabel;

namespace kaltor {

enum class ReportTarget { Display, Print, File };

// Opens the viewer, the printing window or the text-file window for the
// session's ReportMode, modally, with the busy pointer while it opens.
void OpenReportWindow(AppContext& context, ReportTarget target, QWidget* parent);

// The Display/Print/File/Mode buttons that every calculator repeats. Each press
// calls prepare(target): the window validates, solves and sets ReportMode and
// ReportFigures, and returns false to stop. Mode opens the printer window and
// then refreshes the printer label.
class ReportButtons : public QObject {
    Q_OBJECT
public:
    using Prepare = std::function<bool(ReportTarget)>;
    ReportButtons(AppContext& context, QWidget* window, Prepare prepare);

    // Any of the buttons (or menu actions) may be null.
    void Attach(QAbstractButton* display, QAbstractButton* print, QAbstractButton* file,
                QAbstractButton* mode);
    void AttachActions(QAction* display, QAction* print, QAction* file, QAction* mode);
    void Run(ReportTarget target);
    void RunMode();

private:
    AppContext& context_;
    QWidget* window_;
    Prepare prepare_;
};

}  // namespace kaltor
