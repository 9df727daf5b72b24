// The window tests' headers: the windows' and Qt Test.
#pragma once
#include "widgets.h"

#include <QtTest>
