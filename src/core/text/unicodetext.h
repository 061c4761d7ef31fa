#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kelp::Text {

// Space, tab and the other Unicode space separators; not line breaks.
bool isHorizontalSpace(char32_t c);
// Every character with the Unicode White_Space property, line breaks included.
bool isWhiteSpace(char32_t c);
// The line terminators: LF, VT, FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
inline bool isLineTerminator(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QStringView trimmedHorizontal(QStringView text);
QStringView trimmedWhiteSpace(QStringView text);
// Removes trailing White_Space characters only.
QStringView chompedWhiteSpace(QStringView text);

// User-perceived characters (extended grapheme clusters), as ICU counts them.
qsizetype graphemeCount(QStringView text);
// The first `count` grapheme clusters of the text (all of it when shorter).
QStringView leftGraphemes(QStringView text, qsizetype count);

// Unicode default lower-case mapping (root locale, final sigma included).
QString toLower(QStringView text);

// The key that case- and diacritic-insensitive search compares: canonical decomposition, combining
// marks dropped, then Unicode case folding, as UTF-8. No locale-specific rules.
QByteArray foldForSearch(QStringView text);
// The same into `out`, reusing its capacity: folding many texts through one buffer allocates once.
void foldForSearch(QStringView text, QByteArray& out);

// The code point starting at `i`, or ending right before `end`, and its width in code units; a lone
// surrogate stands for itself.
inline char32_t codePointAt(QStringView text, qsizetype i, int* width) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    *width = 1;
    return c;
}

inline char32_t codePointBefore(QStringView text, qsizetype end, int* width) {
    const char16_t c = text[end - 1].unicode();
    if (QChar::isLowSurrogate(c) && end >= 2 && text[end - 2].isHighSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(text[end - 2].unicode(), c);
    }
    *width = 1;
    return c;
}

inline char32_t codePointAt(QStringView text, qsizetype i) {
    int width = 1;
    return codePointAt(text, i, &width);
}

inline char32_t codePointBefore(QStringView text, qsizetype end) {
    int width = 1;
    return codePointBefore(text, end, &width);
}

// Iterates code points; a lone surrogate stands for itself.
template <typename F> void forEachCodePoint(QStringView text, F&& visit) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        visit(c);
    }
}

} // namespace kelp::Text
