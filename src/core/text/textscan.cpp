/*
 * Provides code point tests for the ICU regex classes \w and \d, each settling ASCII by hand
 * before asking ICU. Also provides two string builders: joined sums the part sizes so it allocates
 * once, and replaceAllIn copies the stretches between hits into a new string.
 */
#include "textscan.h"

#include <unicode/uchar.h>

namespace kelp::Text {

bool isRegexWord(char32_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC) ||
           (U_GET_GC_MASK(UChar32(c)) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0 || c == 0x200C ||
           c == 0x200D;
}

bool isRegexDigit(char32_t c) {
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

QString joined(std::initializer_list<QStringView> parts) {
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString out;
    out.reserve(size);
    for (const QStringView part : parts)
        out.append(part);
    return out;
}

void replaceAllIn(QString& text, QStringView before, QStringView after) {
    const QStringView in(text);
    qsizetype hit = in.indexOf(before);
    if (hit < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    while (hit >= 0) {
        out.append(in.sliced(done, hit - done));
        out.append(after);
        // Resuming after the whole hit keeps matches from overlapping. Replacing "aa" in "aaa" by
        // "b" finds a hit at 0, then none from 2, and gives "ba".
        done = hit + before.size();
        hit = in.indexOf(before, done);
    }
    out.append(in.sliced(done));
    text = std::move(out);
}

} // namespace kelp::Text
