#include "md.h"

#include "tagmatch.h"
#include "text/icuregex.h"
#include "text/unicodetext.h"

#include <array>
#include <utility>
#include <vector>

namespace kelp::MD {

const IcuRegex& headingPrefix() {
    static const IcuRegex pattern(uR"re(^#{1,6}(?:[ \t]+|$))re");
    return pattern;
}

const IcuRegex& singleTag() {
    static const IcuRegex pattern(uR"re((?<![^\s])#([\p{L}\p{N}_\-/]+))re");
    return pattern;
}

const IcuRegex& multiTag() {
    static const IcuRegex pattern(uR"re((?<![^\s])#([^\s#](?:[^#\n]*[^\s#])?)#(?![^\s]))re");
    return pattern;
}

namespace {

using Range = std::pair<qsizetype, qsizetype>; // [start, end)
using TagMatcher = std::optional<TagMatch> (*)(QStringView, qsizetype);

// Every match of a tag pattern, left to right and non-overlapping, as a regex search would give
// them. A tag match always starts at a hash sign, so only those positions are tried.
template <typename Visit> void forEachTagMatch(TagMatcher matchAt, QStringView text, Visit&& visit) {
    // Resuming at the match's end keeps matches from overlapping; the max with hash + 1 makes sure
    // the scan always moves forward.
    qsizetype from = 0;
    while (true) {
        const qsizetype hash = text.indexOf(u'#', from);
        if (hash < 0)
            return;
        if (const std::optional<TagMatch> match = matchAt(text, hash)) {
            visit(*match);
            from = std::max(match->end, hash + 1);
        } else {
            from = hash + 1;
        }
    }
}

// Normalises a tag name to lower case, strips surrounding horizontal space and slashes, and
// appends it only once. Example: " Work/Plans/ " becomes "work/plans", and a name made only of
// slashes, such as "//", adds nothing.
void addCandidate(QStringView candidate, QStringList& result) {
    QString tag = Text::toLower(Text::trimmedHorizontal(candidate));
    qsizetype end = tag.size();
    while (end > 0 && tag[end - 1] == u'/')
        --end;
    qsizetype start = 0;
    while (start < end && tag[start] == u'/')
        ++start;
    if (start == end)
        return;
    // A copy is sliced only when a slash was actually stripped.
    if (start > 0 || end < tag.size())
        tag = tag.sliced(start, end - start);
    if (!result.contains(tag))
        result.append(tag);
}

// "- [ ]", "* [ ]" or "+ [ ]".
bool startsWithOpenTodo(QStringView trimmed) {
    if (trimmed.size() < 5)
        return false;
    const char16_t bullet = trimmed[0].unicode();
    return (bullet == u'-' || bullet == u'*' || bullet == u'+') && trimmed[1] == u' ' && trimmed[2] == u'[' &&
           trimmed[3] == u' ' && trimmed[4] == u']';
}

// Removes every "**" or "==" (left to right, non-overlapping), copying only a line that has one.
void removePairs(QString& text, char16_t mark) {
    // Example: "**bold**" becomes "bold" and single marks stay, so "***" leaves one "*".
    if (!text.contains(mark))
        return;
    text.remove(QString(2, QChar(mark)));
}

bool isBlankText(QStringView text) {
    // Blank when nothing but white space and hash signs is left outside single-word tag matches.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text[i];
        if (ch == u'#') {
            if (const std::optional<TagMatch> match = singleTagAt(text, i)) {
                i = std::max(match->end, i + 1);
                continue;
            }
            ++i;
            continue;
        }
        // A valid pair is decoded so the white-space test sees the real code point; a lone
        // surrogate is tested as itself and counts as non-blank.
        if (ch.isSurrogate()) {
            char32_t c = ch.unicode();
            qsizetype width = 1;
            if (ch.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ch, text[i + 1]);
                width = 2;
            }
            if (!Text::isWhiteSpace(c))
                return false;
            i += width;
            continue;
        }
        if (!Text::isWhiteSpace(ch.unicode()))
            return false;
        ++i;
    }
    return true;
}

} // namespace

// A fast path that gives the same result as the regex. "## Title" gives "Title", "###" gives an
// empty string, and "#######x" and "#tag" come back unchanged.
QString withoutHeadingPrefix(const QString& line) {
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#')
        ++hashes;
    if (hashes == 0 || hashes > 6)
        return line;
    if (hashes == line.size())
        return QString();
    const QChar next = line[hashes];
    if (next == u' ' || next == u'\t') {
        qsizetype end = hashes + 1;
        while (end < line.size() && (line[end] == u' ' || line[end] == u'\t'))
            ++end;
        return line.sliced(end);
    }
    // "$" also holds before a line terminator that ends the text: leave those rare lines to the engine.
    if (Text::isLineTerminator(next.unicode()))
        return headingPrefix().replaceAll(line, QStringView());
    return line;
}

QString cleanPreview(QStringView line) {
    // Checkbox prefixes come before "- " and "* " so that the whole checkbox is removed; only the
    // first prefix that matches is stripped, one level deep.
    static constexpr std::array<QStringView, 9> prefixes{
        u"- [ ] ", u"- [x] ", u"- [X] ", u"* [ ] ", u"* [x] ", u"- ", u"* ", u"+ ", u"> "};
    QStringView rest = line;
    if (!rest.isEmpty() && QStringView(u"-*+>").contains(rest.front())) {
        for (const QStringView prefix : prefixes) {
            if (rest.startsWith(prefix)) {
                rest = rest.sliced(prefix.size());
                break;
            }
        }
    }
    QString cleaned = withoutHeadingPrefix(rest.toString());
    // Horizontal rules add nothing to the preview.
    if (cleaned == u"---" || cleaned == u"***")
        return QString();
    removePairs(cleaned, u'*');
    removePairs(cleaned, u'=');
    return Text::trimmedHorizontal(cleaned).toString();
}

QStringList tags(QStringView text) {
    QStringList result;
    std::vector<Range> multiRanges;
    // Only names that contain a space count as multi-word here. "#one#" is left to the single-word
    // pass, which yields "one".
    forEachTagMatch(multiTagAt, text, [&](const TagMatch& m) {
        const QStringView name = m.name(text);
        if (!name.contains(u' '))
            return;
        multiRanges.emplace_back(m.start, m.end);
        addCandidate(name, result);
    });
    std::size_t nextRange = 0;
    forEachTagMatch(singleTagAt, text, [&](const TagMatch& m) {
        const qsizetype start = m.start;
        const qsizetype end = m.end;
        // Multi-word ranges are sorted and disjoint; skip those wholly before this match.
        while (nextRange < multiRanges.size() && multiRanges[nextRange].second <= start)
            ++nextRange;
        // A single-word match inside a multi-word tag is dropped: in "#big idea#" the match "#big"
        // overlaps the range and adds nothing.
        if (nextRange < multiRanges.size() && multiRanges[nextRange].first < end)
            return;
        addCandidate(m.name(text), result);
    });
    return result;
}

Derived derive(QStringView text) {
    Derived derived;
    bool titleSeen = false;
    bool inFence = false;
    QStringList previewPieces;
    qsizetype previewLength = 0;
    QString body;
    body.reserve(text.size());
    bool firstBodyLine = true;

    const qsizetype n = text.size();
    qsizetype lineStart = 0;
    // Looping while lineStart <= n makes a text that ends in '\n' yield a final empty line, and
    // makes an empty text yield one empty line.
    while (lineStart <= n) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        const bool lastLine = lineEnd < 0;
        if (lastLine)
            lineEnd = n;
        QStringView line = text.sliced(lineStart, lineEnd - lineStart);
        // A CR LF pair ends a line like a lone line feed does; a lone carriage return stays.
        if (!lastLine && line.endsWith(u'\r'))
            line.chop(1);
        lineStart = lineEnd + 1;

        const QStringView trimmed = Text::trimmedHorizontal(line);
        if (trimmed.startsWith(u"```")) {
            inFence = !inFence;
            if (lastLine)
                break;
            continue;
        }
        if (!inFence) {
            if (!firstBodyLine)
                body += u'\n';
            body += line;
            firstBodyLine = false;
        }
        if (!derived.hasOpenTodo && startsWithOpenTodo(trimmed))
            derived.hasOpenTodo = true;
        if (!trimmed.isEmpty()) {
            if (!titleSeen) {
                // Stripping twice removes up to two heading markers, so "# # Title" becomes
                // "Title".
                QString title = withoutHeadingPrefix(withoutHeadingPrefix(trimmed.toString()));
                removePairs(title, u'*');
                derived.title = Text::trimmedHorizontal(title).toString();
                titleSeen = true;
            } else if (previewLength < kPreviewLength) {
                const QString piece = cleanPreview(trimmed);
                if (!piece.isEmpty()) {
                    previewLength += Text::graphemeCount(piece);
                    previewPieces.append(piece);
                }
            }
        }
        if (lastLine)
            break;
    }

    const QString joined = previewPieces.join(u' ');
    derived.preview = Text::leftGraphemes(joined, kPreviewLength).toString();
    // Tags come from the unfenced body, while blankness is judged on the whole text, fences
    // included.
    derived.tags = tags(body);
    derived.isBlank = isBlankText(text);
    return derived;
}

} // namespace kelp::MD
