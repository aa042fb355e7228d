#include "text/IconvConverter.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace {
const iconv_t invalidDescriptor = reinterpret_cast<iconv_t>(-1);
const size_t conversionFailed = static_cast<size_t>(-1);
} // namespace

IconvConverter::IconvConverter(const char* toEncoding, const char* fromEncoding)
    : descriptor(iconv_open(toEncoding, fromEncoding)) {
    if (descriptor == invalidDescriptor)
        throw std::runtime_error(std::string("No conversion from ") + fromEncoding + " to " +
                                 toEncoding);
}

IconvConverter::~IconvConverter() {
    iconv_close(descriptor);
}

IconvConverter::Result IconvConverter::convert(QByteArrayView input, Substitution substitute) {
    Result result;
    // Start every conversion from the initial shift state.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);

    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    QByteArray chunk(4 * input.size() + 16, Qt::Uninitialized);

    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = static_cast<size_t>(chunk.size());
        const size_t status = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        result.bytes.append(chunk.constData(), chunk.size() - static_cast<qsizetype>(outLeft));
        if (status != conversionFailed)
            break;
        if (error == E2BIG)
            continue;
        // EILSEQ (no such character on the other side) or EINVAL (a sequence
        // cut short at the end of the input): substitute the unit and go on
        // after it.
        const QByteArrayView rest(in, static_cast<qsizetype>(inLeft));
        const Substitute unit = substitute(rest);
        const qsizetype skipped =
            std::min<qsizetype>(std::max<qsizetype>(unit.unitLength, 1), rest.size());
        in += skipped;
        inLeft -= static_cast<size_t>(skipped);
        result.bytes.append(unit.bytes);
        if (unit.lost)
            ++result.lostUnits;
    }
    return result;
}
