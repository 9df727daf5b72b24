#pragma once
// Answers the file dialog a printout to "Print to File (PDF)" asks with, as the user
// would: each dialog that opens takes the next name of a script (an empty name is
// Cancel), and the name each one offered is kept.
#include <QFileDialog>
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
                  // Typed into the name box, as a user does: a selection made while the
                  // dialog still reads its folder may be replaced by the one offered.
                  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                      name->setText(answer);
                  else
                      dialog->selectFile(answer);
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
