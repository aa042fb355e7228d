#include "text/StorableText.h"

#include "core/UserError.h"
#include "text/Cp1250.h"

#include <QStringList>

namespace cp1250 {

void requireStorable(const QString& text, const QString& what, const QString& fileName) {
    if (canEncode(text))
        return;
    QStringList unstorable;
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!canEncode(character) && !unstorable.contains(character))
            unstorable.append(character);
    }
    throw UserError(QStringLiteral("%1 obsahuje znaky, které nelze uložit do souboru %2: %3")
                        .arg(what, fileName, unstorable.join(QStringLiteral(" "))));
}

} // namespace cp1250
