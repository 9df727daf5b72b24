#pragma once
// Building blocks the small calculator windows share; the form itself is built by
// base/formbuilder.h.
#include <QString>

#include "base/formbuilder.h"

class QLabel;
class QListWidget;
class QWidget;

namespace kaltor {

// A list exactly as tall as its items, so that it does not grow with the window.
void FitListToItems(QListWidget* list);
// A label whose text a calculation fills.
QLabel* MakeResultLabel(QWidget* parent, const char* name);
// The window's explanatory note.
QLabel* MakeNote(QWidget* parent, const QString& text);

}  // namespace kaltor
