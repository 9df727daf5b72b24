/*
 * Classifies a key press into one code for the FilterKey rules, and strips text of characters that
 * Windows-1252 cannot hold. TypedKeyCode gives markers for Backspace and Tab, kNothingTyped for a
 * key without printable text, kNoCp1252Form, or otherwise the character's Windows-1252 byte.
 * RefusesTypedKey combines that code with the modifiers to decide whether a box refuses the key.
 * WithoutCharactersOutsideCp1252 filters whole strings by code point and can keep a cursor
 * position in step.
 */
#include "typedkey.h"

#include <QKeyEvent>
#include <string>

#include "shell/codepage.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// One character (a code point: a surrogate pair counts once) without a Windows-1252 form.
bool Outside(const QString& character) {
    const std::string utf8 = character.toStdString();  // a lone surrogate becomes U+FFFD
    return FirstCharacterOutsideCp1252(utf8) != 0;
}

}  // namespace

int TypedKeyCode(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace) return kKeyBackspace;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return kKeyTab;
    const QString text = key->text();
    if (text.isEmpty()) return kNothingTyped;
    const char16_t c = text.at(0).unicode();
    // Only the first UTF-16 unit of the key's text is checked for being a control character.
    if (c < 32 || c == 127) return kNothingTyped;  // control characters always pass
    // The whole text of the key is checked, so a key that types several characters is refused when
    // any of them lacks a Windows-1252 form.
    if (!FitsCp1252(text)) return kNoCp1252Form;
    const std::string byte = Utf8ToCp1252(text.left(1).toStdString());
    // Only the first converted byte is returned; an empty conversion counts as nothing typed.
    return byte.empty() ? kNothingTyped : static_cast<unsigned char>(byte[0]);
}

bool RefusesTypedKey(const QKeyEvent* key, KeyKind kind) {
    const int code = TypedKeyCode(key);
    if (code == kNothingTyped || code == kKeyBackspace || code == kKeyTab) return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // Alt and Meta with a typed character are refused before the Ctrl test. Ctrl alone lets the
    // key through without any FilterKey check.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return true;
    if (modifiers & Qt::ControlModifier) return false;
    return code == kNoCp1252Form || !FilterKeyAccepts(code, kind);
}

bool FitsCp1252(const QString& text) { return FirstCharacterOutsideCp1252(text.toStdString()) == 0; }

QString WithoutCharactersOutsideCp1252(const QString& text, int* cursor) {
    QString kept;
    kept.reserve(text.size());
    const int at = cursor ? *cursor : 0;
    int removedBefore = 0;
    // The loop steps by code point, so a surrogate pair is kept or dropped as a whole; an unpaired
    // surrogate is judged on its own.
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QString character = text.mid(i, length);
        if (Outside(character)) {
            // The cursor moves back by the UTF-16 units removed before it. For example, in "a😀b"
            // with the cursor at 3, after the emoji, the two units of the pair are removed and the
            // cursor becomes 1.
            if (i < at) removedBefore += static_cast<int>(length);
        } else {
            kept += character;
        }
        i += length;
    }
    // A null cursor is read as 0 and never written.
    if (cursor) *cursor = at - removedBefore;
    return kept;
}

}  // namespace kaltor
