#pragma once
// Answers the file dialog a printout to "Print to File (PDF)" asks with, as the user
// would: each dialog that opens takes the next name of a script (an empty name is
// Cancel), and the name each one offered is kept.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include "uitestkit.h"

namespace kaltor {

class PdfFileDialogs {
public:
    explicit PdfFileDialogs(QStringList answers)
        : answers_(std::move(answers)),
          watcher_(
              nullptr,
              [this](QWidget* modal) {
                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                  if (!dialog) return;
                  offered << dialog->selectedFiles().value(0);
                  titles << dialog->windowTitle();
                  const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
                  if (answer.isEmpty()) {
                      dialog->reject();
                      return;
                  }
                  // Typed into the name box, as a user does. The dialog reads its folder
                  // in the background and, when it has, may select the file it offered
                  // again: the name is typed again until the dialog holds it, then accepted.
                  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  QDeadlineTimer deadline(5000);
                  do {
                      // The file it offered is selected in its list once the folder is read,
                      // and a selection goes before the name box.
                      for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
                      if (name)
                          name->setText(answer);
                      else
                          dialog->selectFile(answer);
                      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                  } while (QFileInfo(dialog->selectedFiles().value(0)).absoluteFilePath() !=
                               QFileInfo(answer).absoluteFilePath() &&
                           !deadline.hasExpired());
                  if (deadline.hasExpired())
                      qWarning("pdf dialog: wanted %s, holds %s, name box %s", qPrintable(answer),
                               qPrintable(dialog->selectedFiles().join(',')),
                               qPrintable(name ? name->text() : QString()));
                  QMetaObject::invokeMethod(dialog, "accept");
              },
              ModalWatcher::Each) {}

    QStringList offered;  // the file each dialog offered, in order
    QStringList titles;

private:
    QStringList answers_;
    ModalWatcher watcher_;
};

}  // namespace kaltor
