/*
 * Turns the service's HTML into Markdown lines. read feeds the TagTokenizer's matches to text()
 * and tag(). tag() adjusts the style counters, the list, link and skip state and the font-size
 * stack, then recomputeStyle refreshes m_style, which text() stamps on each decoded run. A
 * block-ending tag calls flush, which joins the buffered runs into one Markdown line: a heading, a
 * list item, a checkbox or quote line, or plain text. read then drops the blank lines at both ends
 * and turns the first line into the title heading.
 */
#include "htmlreader.h"

#include "htmlmatchers.h"
#include "noteshtml.h"
#include "text/unicodetext.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace kelp::NotesHTML {
namespace {

// What a tag does to the reader's state; Other changes nothing beyond a possible font size, and
// Skip hides everything up to its end tag.
enum class Kind {
    Other,
    Skip,
    LineBreak,
    Block,
    Heading,
    List,
    Item,
    Quote,
    Bold,
    Italic,
    Strike,
    Underline,
    Code,
    Link,
};

struct TagInfo {
    std::u16string_view name;
    Kind kind;
    // Indexes SizeStack's per-kind stacks: span 0, font 1, div 2, li 3, p 4; -1 means the tag
    // carries no size.
    int sized = -1; // index among the elements that carry a font size
    int level = 0;  // heading digit, or 1 for an ordered list
};

// Searched in order by classify; a name not listed gets a value-initialised TagInfo, which is
// Kind::Other with no size and level 0.
constexpr TagInfo kTags[] = {
    {u"br", Kind::LineBreak},
    {u"div", Kind::Block, 2},
    {u"p", Kind::Block, 4},
    {u"tr", Kind::Block},
    {u"h1", Kind::Heading, -1, 1},
    {u"h2", Kind::Heading, -1, 2},
    {u"h3", Kind::Heading, -1, 3},
    {u"h4", Kind::Heading, -1, 4},
    {u"h5", Kind::Heading, -1, 5},
    {u"h6", Kind::Heading, -1, 6},
    {u"ul", Kind::List},
    {u"ol", Kind::List, -1, 1},
    {u"li", Kind::Item, 3},
    {u"blockquote", Kind::Quote},
    {u"b", Kind::Bold},
    {u"strong", Kind::Bold},
    {u"i", Kind::Italic},
    {u"em", Kind::Italic},
    {u"strike", Kind::Strike},
    {u"s", Kind::Strike},
    {u"del", Kind::Strike},
    {u"u", Kind::Underline},
    {u"tt", Kind::Code},
    {u"code", Kind::Code},
    {u"pre", Kind::Code},
    {u"a", Kind::Link},
    {u"span", Kind::Other, 0},
    {u"font", Kind::Other, 1},
    {u"style", Kind::Skip},
    {u"head", Kind::Skip},
    {u"script", Kind::Skip},
    {u"object", Kind::Skip},
    {u"title", Kind::Skip},
};

// Tag names are ASCII letters and digits, so ASCII lower-casing is the whole of it.
TagInfo classify(QStringView name) {
    // The length of "blockquote", the longest name in kTags; longer names cannot match and would
    // not fit the buffer.
    constexpr qsizetype longest = 10;
    if (name.size() > longest)
        return {};
    std::array<char16_t, longest> lower{};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        lower[std::size_t(i)] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    const std::u16string_view key(lower.data(), std::size_t(name.size()));
    for (const TagInfo& info : kTags) {
        if (info.name == key)
            return info;
    }
    return {};
}

bool isBlank(QStringView text) {
    return Text::trimmedHorizontal(text).isEmpty();
}

// A font size is a plain decimal number ("19", "19.5", ".5", "19."); anything else counts as 0.
double parseSize(QStringView number) {
    std::string ascii;
    ascii.reserve(std::size_t(number.size()));
    int dots = 0;
    bool digits = false;
    bool nonZeroBeforeDot = false;
    for (const QChar c : number) {
        if (c == u'.') {
            ++dots;
        } else if (c >= u'0' && c <= u'9') {
            digits = true;
            nonZeroBeforeDot = nonZeroBeforeDot || (dots == 0 && c != u'0');
        } else {
            return 0;
        }
        ascii.push_back(char(c.unicode()));
    }
    if (!digits || dots > 1)
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range)
        return nonZeroBeforeDot ? std::numeric_limits<double>::infinity() : 0;
    return end == ascii.data() + ascii.size() ? value : 0;
}

} // namespace

void HtmlReader::SizeStack::push(int kind, double size) {
    // Records where this entry sits, so that the matching end tag can find it under entries of
    // other kinds.
    m_byKind[std::size_t(kind)].push_back(m_entries.size());
    m_entries.push_back({size, true});
}

// Example: span at 12px, then div at 19px, then </span>: the span entry dies but stays under the
// live div, so top() is still 19; </div> then pops both and top() is 0. An end tag with none of
// its kind open does nothing.
void HtmlReader::SizeStack::popTopmost(int kind) {
    std::vector<std::size_t>& mine = m_byKind[std::size_t(kind)];
    if (mine.empty())
        return;
    m_entries[mine.back()].live = false;
    mine.pop_back();
    while (!m_entries.empty() && !m_entries.back().live)
        m_entries.pop_back();
}

QString HtmlReader::read(QStringView html) {
    TagTokenizer tokens(html);
    TextMatch token;
    while (tokens.next(token)) {
        // Group 4 (index 3) set means a text run; otherwise the match is a tag.
        if (token.groups[3].took())
            text(token.text(html, 4));
        else
            tag(token.text(html, 2), !token.text(html, 1).isEmpty(), token.text(html, 3));
    }
    // The last block may end without a closing tag, so its runs are flushed here.
    flushIfPending();

    while (!m_lines.isEmpty() && isBlank(m_lines.constLast()))
        m_lines.removeLast();
    qsizetype leadingBlank = 0;
    while (leadingBlank < m_lines.size() && isBlank(m_lines[leadingBlank]))
        ++leadingBlank;
    m_lines.remove(0, leadingBlank);
    if (m_lines.isEmpty())
        return {};
    QStringList& lines = m_lines;

    // The first line is the note's title. Leading hashes are a heading marker only when a space, a tab
    // or the end of the line follows them; "#ideas" is a tag, which must survive the title.
    QString& title = lines.front();
    qsizetype hashes = 0;
    while (hashes < title.size() && title[hashes] == u'#')
        ++hashes;
    // "## Ideas" becomes "# Ideas": a title is always level 1. "#ideas" takes the else branch and
    // becomes "# #ideas".
    if (hashes > 0 && (hashes == title.size() || title[hashes] == u' ' || title[hashes] == u'\t')) {
        title = joined({u"# ", Text::trimmedHorizontal(QStringView(title).sliced(hashes))});
    } else if (!title.startsWith(u"- ") && !title.startsWith(u"> ")) {
        // The whole title becomes a heading, so its bold markers would be redundant.
        replaceAllIn(title, u"**", {});
        title.prepend(u"# ");
    }
    return lines.join(u'\n');
}

void HtmlReader::text(QStringView raw) {
    if (m_skipDepth > 0)
        return;
    QString decoded = decodeEntities(raw);
    // Newlines in HTML text are not line breaks; only tags end lines.
    decoded.remove(u'\n');
    if (!decoded.isEmpty())
        m_runs.push_back({std::move(decoded), m_style, m_sizes.top()});
}

void HtmlReader::tag(QStringView name, bool closing, QStringView attributes) {
    const TagInfo info = classify(name);
    const int step = closing ? -1 : 1;
    switch (info.kind) {
    case Kind::Skip:
        // Clamped at 0, so a stray end tag cannot hide text that follows it.
        m_skipDepth = std::max<qsizetype>(0, m_skipDepth + step);
        return; // nothing else happens for these, not even a style update
    case Kind::LineBreak:
        // Forced, so that a <br> with nothing before it still writes an empty line.
        flush(true);
        break;
    case Kind::Block:
        flushIfPending();
        break;
    case Kind::Heading:
        flushIfPending();
        // h4 to h6 are written as level 3; the end tag resets to 0 so that flush goes back to
        // inferring the level from bold and size.
        m_headingLevel = closing ? 0 : std::min(info.level, 3);
        break;
    case Kind::List:
        flushIfPending();
        if (!closing)
            m_lists.push_back({info.level == 1, 0});
        else if (!m_lists.empty())
            m_lists.pop_back();
        break;
    case Kind::Item:
        flushIfPending();
        // The pending runs were already flushed with this prefix, so resetting it here keeps the
        // next line from being written as an item.
        if (closing) {
            m_prefix.reset();
        } else if (!m_lists.empty()) {
            OpenList& list = m_lists.back();
            ++list.count;
            // The outermost list is not indented; each deeper level adds two spaces, capped at
            // kMaxListIndent levels. Example: the second item of an ol inside a ul gives "  2. ".
            const qsizetype depth = std::min<qsizetype>(qsizetype(m_lists.size()) - 1, kMaxListIndent);
            QString prefix(depth * 2, u' ');
            prefix.append(list.ordered ? QString::number(list.count) + QStringLiteral(". ")
                                       : QStringLiteral("- "));
            m_prefix = std::move(prefix);
        }
        break;
    case Kind::Quote:
        flushIfPending();
        // A flag, not a counter: any </blockquote> ends quoting, even inside a nested quote.
        m_inQuote = !closing;
        break;
    case Kind::Bold:
        // The counters may go below zero on stray end tags; recomputeStyle clamps them before they
        // are read.
        m_bold += step;
        break;
    case Kind::Italic:
        m_italic += step;
        break;
    case Kind::Strike:
        m_strike += step;
        break;
    case Kind::Underline:
        m_underline += step;
        break;
    case Kind::Code:
        m_code += step;
        break;
    case Kind::Link:
        if (!closing) {
            const std::optional<TextMatch> href = findHref(attributes);
            // A link with no href still pushes an entry, so its end tag pops its own entry and not
            // an outer link's.
            m_links.push_back(href ? std::optional<QString>(decodeEntities(href->text(attributes, 1)))
                                   : std::nullopt);
        } else if (!m_links.empty()) {
            m_links.pop_back();
        }
        break;
    case Kind::Other:
        break;
    }
    if (info.sized >= 0) {
        if (closing) {
            m_sizes.popTopmost(info.sized);
        } else {
            const std::optional<TextMatch> size = findFontSize(attributes);
            // An opening tag without a font size repeats the current size, so every sized start
            // tag pushes exactly one entry for its end tag to remove; a size that cannot be parsed
            // counts as 0.
            m_sizes.push(info.sized, size ? parseSize(size->text(attributes, 1)) : m_sizes.top());
        }
    }
    recomputeStyle();
}

void HtmlReader::recomputeStyle() {
    for (qsizetype* counter : {&m_bold, &m_italic, &m_strike, &m_code, &m_underline})
        *counter = std::max<qsizetype>(0, *counter);
    m_style.bold = m_bold > 0;
    m_style.italic = m_italic > 0;
    m_style.strike = m_strike > 0;
    m_style.code = m_code > 0;
    m_style.underline = m_underline > 0;
    // Only the innermost link counts: if it has no href, the text is not linked even inside an
    // outer link that has one.
    m_style.href = m_links.empty() ? std::nullopt : m_links.back();
}

void HtmlReader::flushIfPending() {
    if (!m_runs.empty())
        flush(false);
}

int HtmlReader::inferredHeadingLevel() const {
    // A list item is never inferred to be a heading.
    if (m_prefix)
        return 0;
    double largest = 0;
    for (const Seg& run : m_runs) {
        if (isBlank(run.text))
            continue;
        if (!run.style.bold)
            return 0;
        largest = std::max(largest, run.size);
    }
    // A line counts as a heading only when every non-blank run is bold; the largest size picks the
    // level. Example: 24px gives 1, 19px gives 2, 16px gives 3, and 14px or an unknown size (0)
    // gives none.
    return largest >= 22 ? 1 : largest >= 17 ? 2 : largest >= 15 ? 3 : 0;
}

void HtmlReader::flush(bool force) {
    const bool blank =
        std::all_of(m_runs.begin(), m_runs.end(), [](const Seg& run) { return isBlank(run.text); });
    if (blank) {
        // A <br> on an empty line still writes a line, which is just the list prefix inside an
        // item.
        if (force)
            m_lines.append(m_prefix.value_or(QString()));
        m_runs.clear();
        m_prefix.reset();
        return;
    }
    // An explicit h1–h6 tag wins over the level inferred from size and bold.
    const int level = m_headingLevel > 0 ? m_headingLevel : inferredHeadingLevel();

    QString line;
    for (const Seg& run : m_runs) {
        QString marked;
        // Code runs get only backticks; their bold, italic and other styles are dropped.
        if (run.style.code) {
            marked = joined({u"`", run.text, u"`"});
        } else {
            marked = run.text;
            // Bold markers are left out in a heading because the heading marker already implies
            // bold.
            if (run.style.bold && level == 0)
                marked = wrapKeepingSpaces(marked, u"**");
            if (run.style.italic)
                marked = wrapKeepingSpaces(marked, u"*");
            if (run.style.strike)
                marked = wrapKeepingSpaces(marked, u"~~");
            if (run.style.underline)
                marked = wrapKeepingSpaces(marked, u"==");
        }
        // The link wraps the run after its style markers, giving "[**x**](url)".
        if (run.style.href)
            marked = joined({u"[", marked, u"](", *run.style.href, u")"});
        line.append(marked);
    }
    // Adjacent bold runs merge into one bold span.
    replaceAllIn(line, u"**  **", u"  ");
    // Example: "**a**  **b**" becomes "**a  b**", and "**a****b**" becomes "**ab**".
    replaceAllIn(line, u"****", {});

    if (level > 0) {
        line = joined({QString(level, u'#'), u" ", Text::trimmedHorizontal(line)});
    } else if (m_prefix) {
        line = joined({*m_prefix, Text::trimmedHorizontal(line)});
    } else {
        // Plain lines lose only their trailing spaces; leading spaces are kept.
        qsizetype end = line.size();
        while (end > 0 && line[end - 1] == u' ')
            --end;
        line.truncate(end);
        // A leading ballot box becomes an open task "- [ ] ", and a checked box or check mark
        // becomes "- [x] ".
        if (line.startsWith(u'\u2610'))
            line = joined({u"- [ ] ", Text::trimmedHorizontal(QStringView(line).sliced(1))});
        else if (line.startsWith(u'\u2611') || line.startsWith(u'\u2705'))
            line = joined({u"- [x] ", Text::trimmedHorizontal(QStringView(line).sliced(1))});
    }
    // Headings are not prefixed with the quote marker.
    if (level == 0 && m_inQuote)
        line.prepend(u"> ");
    m_lines.append(line);
    m_runs.clear();
    m_prefix.reset();
}

QString toMarkdown(QStringView html) {
    // A fresh reader for each call, since all the parsing state lives in its members.
    return HtmlReader().read(html);
}

} // namespace kelp::NotesHTML
