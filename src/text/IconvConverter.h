#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <iconv.h>

// One iconv conversion descriptor, opened for a pair of encodings and closed
// with the object. Input the target encoding cannot hold does not stop the
// conversion: each such unit is skipped and the replacement bytes are written
// in its place, and the caller learns how many units were replaced.
class IconvConverter {
public:
    // Tells how many bytes the input unit starting at `unit` occupies, so an
    // unconvertible unit can be skipped whole (never returns less than 1).
    using UnitLength = qsizetype (*)(QByteArrayView unit);

    // Throws std::runtime_error when the C library offers no such conversion.
    IconvConverter(const char* toEncoding, const char* fromEncoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    struct Result {
        QByteArray bytes;
        qsizetype replacedUnits = 0;
    };

    Result convert(QByteArrayView input, QByteArrayView replacement, UnitLength unitLength);

private:
    iconv_t descriptor;
};
