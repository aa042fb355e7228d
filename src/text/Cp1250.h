#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250, the single-byte Central European code page in which the
// program's text files are stored (Czech letters included: "č" is 0xE8).
namespace cp1250 {

// Text to Windows-1250 bytes. A character the code page cannot hold (Cyrillic,
// arrows, emoji, ...) is written as one '?' byte, as Windows does; canEncode
// tells beforehand whether that would happen. Line ends are not touched.
QByteArray encode(const QString& text);

// Windows-1250 bytes to text. The five byte values the code page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) become the C1 control characters
// U+0081 ... U+0098, as on Windows, and encode turns those back into the same
// bytes: every byte sequence survives decode and encode unchanged.
QString decode(const QByteArray& bytes);

// Whether encode keeps every character of the text. A UTF-16 surrogate without
// its partner is no character: encode writes it as '?', so it is refused too.
bool canEncode(const QString& text);

} // namespace cp1250
