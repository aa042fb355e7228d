#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Yes/no values as the program's files store them: "-1" for yes, "0" for no.
// Reading accepts any whole number (not 0 is yes) and "True"/"False" in any
// letter case; anything else is not a yes/no value.
inline std::optional<bool> readYesNo(const QString& text) {
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    const qlonglong number = trimmed.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

inline QByteArray yesNoText(bool yes) {
    return yes ? QByteArrayLiteral("-1") : QByteArrayLiteral("0");
}
