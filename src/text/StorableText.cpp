/*
 * Checks text against Windows-1250 before it is stored. Text that encodes as a whole passes at
 * once. Otherwise it is walked character by character, and each character that fails is collected
 * for the UserError.
 */
#include "text/StorableText.h"

#include "core/UserError.h"
#include "text/Cp1250.h"

#include <QStringList>

namespace cp1250 {
namespace {

// Half of a surrogate pair has no glyph to show, so the message names it by its code.
QString shownInMessage(const QString& character) {
    if (character.size() == 1 && character.front().isSurrogate())
        return QStringLiteral("U+") + QString::number(character.front().unicode(), 16).toUpper();
    return character;
}

} // namespace

void requireStorable(const QString& text, const QString& what, const QString& fileName) {
    if (canEncode(text))
        return;
    QStringList unstorable;
    // A high surrogate followed by a low one is tested as one character, so it is named whole. An
    // unpaired half is tested alone and named by its code.
    for (qsizetype at = 0; at < text.size();) {
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const QString character = text.mid(at, pair ? 2 : 1);
        at += character.size();
        if (canEncode(character))
            continue;
        const QString shown = shownInMessage(character);
        if (!unstorable.contains(shown))
            unstorable.append(shown);
    }
    throw UserError(QStringLiteral("%1 obsahuje znaky, které nelze uložit do souboru %2: %3")
                        .arg(what, fileName, unstorable.join(QStringLiteral(" "))));
}

} // namespace cp1250
