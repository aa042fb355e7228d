#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <iconv.h>

// One iconv conversion descriptor, opened for a pair of encodings and closed
// with the object. Input the conversion cannot handle does not stop it: the
// caller's substitution says what to write for each such unit, and the caller
// learns how many units were lost on the way.
class IconvConverter {
public:
    // What takes the place of one input unit that iconv could not convert.
    struct Substitute {
        qsizetype unitLength = 1; // input bytes the unit occupies, skipped whole
        QByteArray bytes;         // written to the output in its place
        bool lost = true;         // false when `bytes` stands for the unit faithfully
    };
    // Given the input from the unconvertible unit to the end of the input.
    using Substitution = Substitute (*)(QByteArrayView unit);

    // Throws std::runtime_error when the C library offers no such conversion.
    IconvConverter(const char* toEncoding, const char* fromEncoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    struct Result {
        QByteArray bytes;
        qsizetype lostUnits = 0;
    };

    Result convert(QByteArrayView input, Substitution substitute);

private:
    iconv_t descriptor;
};
