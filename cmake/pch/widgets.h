// The windows' headers: the standard library and Qt Widgets.
#pragma once
#include "core.h"

#include <QtPrintSupport>
#include <QtWidgets>
