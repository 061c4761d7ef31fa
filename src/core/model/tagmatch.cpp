#include "tagmatch.h"

#include "text/unicodetext.h"

#include <unicode/uchar.h>

namespace kelp::MD {
namespace {

// [\p{L}\p{N}_\-/]
bool isTagNameCharacter(char32_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'-' || c == u'/';
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// (?<![^\s])#: a hash sign at the start or after white space.
bool opensTag(QStringView text, qsizetype at) {
    if (at >= text.size() || text[at] != u'#')
        return false;
    return at == 0 || Text::isWhiteSpace(Text::codePointBefore(text, at));
}

} // namespace

std::optional<TagMatch> singleTagAt(QStringView text, qsizetype at) {
    if (!opensTag(text, at))
        return std::nullopt;
    qsizetype end = at + 1;
    int width = 1;
    while (end < text.size() && isTagNameCharacter(Text::codePointAt(text, end, &width)))
        end += width;
    if (end == at + 1)
        return std::nullopt;
    return TagMatch{at, end, at + 1, end};
}

// #([^\s#](?:[^#\n]*[^\s#])?)#(?![^\s]): the name holds no hash sign, so it ends at the next one,
// and the pattern leaves no choice to backtrack into. The name must not hold a line feed, nor begin
// or end with white space, and white space or the end must follow the closing hash sign.
std::optional<TagMatch> multiTagAt(QStringView text, qsizetype at) {
    if (!opensTag(text, at))
        return std::nullopt;
    const qsizetype nameStart = at + 1;
    qsizetype close = nameStart;
    while (close < text.size() && text[close] != u'#' && text[close] != u'\n')
        ++close;
    if (close == nameStart || close == text.size() || text[close] != u'#')
        return std::nullopt;
    const QStringView name = text.sliced(nameStart, close - nameStart);
    if (Text::isWhiteSpace(Text::codePointAt(name, 0)) ||
        Text::isWhiteSpace(Text::codePointBefore(name, name.size())))
        return std::nullopt;
    const qsizetype end = close + 1;
    if (end < text.size() && !Text::isWhiteSpace(Text::codePointAt(text, end)))
        return std::nullopt;
    return TagMatch{at, end, nameStart, close};
}

} // namespace kelp::MD
