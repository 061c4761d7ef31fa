#include "md.h"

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

// Every match of a tag pattern, left to right and non-overlapping, as find() would give them. A tag
// match always starts at a hash sign, so trying only those positions gives the same matches at a
// fraction of the cost of a scan that tries every position.
template <typename Visit> void forEachTagMatch(const IcuRegex& regex, QStringView text, Visit&& visit) {
    IcuRegex::Matcher matcher(regex, text);
    qsizetype from = 0;
    while (true) {
        const qsizetype hash = text.indexOf(u'#', from);
        if (hash < 0)
            return;
        if (matcher.lookingAt(hash)) {
            visit(matcher);
            from = std::max(matcher.end(), hash + 1);
        } else {
            from = hash + 1;
        }
    }
}

QString removeHeadingPrefix(const QString& line) {
    if (!line.startsWith(u'#'))
        return line;
    return headingPrefix().replaceAll(line, QStringView());
}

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
    if (start > 0 || end < tag.size())
        tag = tag.sliced(start, end - start);
    if (!result.contains(tag))
        result.append(tag);
}

bool startsWithOpenTodo(QStringView trimmed) {
    static constexpr std::array<QStringView, 3> markers{u"- [ ]", u"* [ ]", u"+ [ ]"};
    for (const QStringView marker : markers) {
        if (trimmed.startsWith(marker))
            return true;
    }
    return false;
}

bool isBlankText(QStringView text) {
    // Blank when nothing but white space and hash signs is left outside single-word tag matches.
    IcuRegex::Matcher matcher(singleTag(), text);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text[i];
        if (ch == u'#') {
            if (matcher.lookingAt(i)) {
                i = std::max(matcher.end(), i + 1);
                continue;
            }
            ++i;
            continue;
        }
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

QString cleanPreview(QStringView line) {
    static constexpr std::array<QStringView, 9> prefixes{u"- [ ] ", u"- [x] ", u"- [X] ", u"* [ ] ", u"* [x] ",
                                                         u"- ",     u"* ",     u"+ ",     u"> "};
    QStringView rest = line;
    for (const QStringView prefix : prefixes) {
        if (rest.startsWith(prefix)) {
            rest = rest.sliced(prefix.size());
            break;
        }
    }
    QString cleaned = removeHeadingPrefix(rest.toString());
    if (cleaned == u"---" || cleaned == u"***")
        return QString();
    cleaned.remove(QStringLiteral("**"));
    cleaned.remove(QStringLiteral("=="));
    return Text::trimmedHorizontal(cleaned).toString();
}

QStringList tags(QStringView text) {
    QStringList result;
    std::vector<Range> multiRanges;
    forEachTagMatch(multiTag(), text, [&](IcuRegex::Matcher& m) {
        const QStringView name = m.captured(1);
        if (!name.contains(u' '))
            return;
        multiRanges.emplace_back(m.start(), m.end());
        addCandidate(name, result);
    });
    std::size_t nextRange = 0;
    forEachTagMatch(singleTag(), text, [&](IcuRegex::Matcher& m) {
        const qsizetype start = m.start();
        const qsizetype end = m.end();
        // Multi-word ranges are sorted and disjoint; skip those wholly before this match.
        while (nextRange < multiRanges.size() && multiRanges[nextRange].second <= start)
            ++nextRange;
        if (nextRange < multiRanges.size() && multiRanges[nextRange].first < end)
            return;
        addCandidate(m.captured(1), result);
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
                QString title = removeHeadingPrefix(removeHeadingPrefix(trimmed.toString()));
                title.remove(QStringLiteral("**"));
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
    derived.tags = tags(body);
    derived.isBlank = isBlankText(text);
    return derived;
}

} // namespace kelp::MD
