#pragma once
#include <QString>

#include "shell/numbers.h"

class QKeyEvent;

namespace kaltor {

// What a key press types, as FilterKey sees it: the Windows-1252 code of its character,
// kKeyBackspace or kKeyTab, kNothingTyped for a key that types nothing (an arrow, a
// control character), or kNoCp1252Form for a character that Windows-1252 cannot hold
// ("中", "😀"). Boxes keep Windows-1252 text, so no box takes the last kind.
constexpr int kNothingTyped = -1;
constexpr int kNoCp1252Form = -2;
int TypedKeyCode(const QKeyEvent* key);

// Whether a box of this kind refuses what the key press types: a key FilterKey refuses,
// a character Windows-1252 cannot hold, and whatever Alt (or Meta) with a key types.
// Such a chord is a command: when no access key of the window took it, it types nothing
// (a box would otherwise take the letter it would refuse on its own). Keys that type
// nothing, Backspace, Tab and Ctrl chords (the editing keys) are never refused.
bool RefusesTypedKey(const QKeyEvent* key, KeyKind kind);

// Whether every character of the text has a Windows-1252 form.
bool FitsCp1252(const QString& text);
// The text without the characters that have none; `cursor` (when given) moves back by
// those taken out before it.
QString WithoutCharactersOutsideCp1252(const QString& text, int* cursor = nullptr);

}  // namespace kaltor
