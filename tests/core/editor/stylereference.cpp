/*
 * Builds the reference styling the highlighter tests compare against: a plain, per-character
 * reading of the rules. Reference keeps one Cell per UTF-16 code unit. run() applies the regex
 * rules in a fixed order, where later rules overwrite attributes set earlier and protected cells
 * stop most rules. result() then splits the text at line feeds and merges equal neighbouring cells
 * into StyledRuns. describeStyle renders any DocumentStyle as text with each run wrapped in a tag
 * named by kind(), for golden files and failure messages.
 */
#include "stylereference.h"

#include "editor/highlighterpatterns.h"
#include "model/md.h"
#include "text/icuregex.h"

#include <QStringList>
#include <QUrl>

#include <vector>

namespace kelp::test {
namespace {

namespace P = Highlighter::Pattern;

// paragraph carries the heading level into the line's paragraphLevel. isProtected marks code,
// fences, links and URLs so that eachFree skips any match that touches them.
struct Cell {
    TextAttributes attributes;
    int paragraph = 0;
    bool isProtected = false;
};

class Reference {
public:
    // m_text is a reference, so the string must outlive the Reference. referenceStyle uses one
    // only within a single call.
    explicit Reference(const QString& text) : m_text(text), m_cells(std::size_t(text.size())) {}

    template <typename F> void over(qsizetype from, qsizetype to, F&& f) {
        for (qsizetype i = from; i < to; ++i)
            f(m_cells[std::size_t(i)]);
    }
    // An empty range counts as free.
    bool isFree(qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i) {
            if (m_cells[std::size_t(i)].isProtected)
                return false;
        }
        return true;
    }
    // Setting a font role clears bold and italic, so emphasis applied before a font change is
    // lost.
    void font(qsizetype from, qsizetype to, FontRole role, int level = 0) {
        over(from, to, [&](Cell& c) {
            c.attributes.font = role;
            c.attributes.headingLevel = std::uint8_t(level);
            c.attributes.bold = c.attributes.italic = false;
        });
    }
    void fg(qsizetype from, qsizetype to, ColorRole role) {
        over(from, to, [&](Cell& c) { c.attributes.foreground = role; });
    }
    void bg(qsizetype from, qsizetype to, BackgroundRole role) {
        over(from, to, [&](Cell& c) { c.attributes.background = role; });
    }
    void protect(qsizetype from, qsizetype to) {
        over(from, to, [](Cell& c) { c.isProtected = true; });
    }
    // The href is set only when the target parses as a strict URL. Colour and underline are
    // applied by the caller either way.
    void link(qsizetype from, qsizetype to, const QString& target) {
        if (QUrl(target, QUrl::StrictMode).isValid())
            over(from, to, [&](Cell& c) { c.attributes.link = target; });
    }
    // Dims as many characters at each end as group 1, the marker, is long. "**ab**" with n = 2
    // dims cells 0–2 and 4–6. An empty marker group dims nothing.
    void dim(IcuRegex::Matcher& m) {
        const qsizetype n = m.end(1) - m.start(1);
        if (n == 0)
            return;
        fg(m.start(), m.start() + n, ColorRole::marker);
        fg(m.end() - n, m.end(), ColorRole::marker);
    }
    template <typename F> void each(const IcuRegex& regex, F&& f) {
        IcuRegex::Matcher m(regex, m_text);
        while (m.find())
            f(m);
    }
    // Matches are still found over the whole text; a match is skipped whole if any of its cells is
    // protected.
    template <typename F> void eachFree(const IcuRegex& regex, F&& f) {
        each(regex, [&](IcuRegex::Matcher& m) {
            if (isFree(m.start(), m.end()))
                f(m);
        });
    }

    void run();
    DocumentStyle result() const;

private:
    const QString& m_text;
    std::vector<Cell> m_cells;
};

void Reference::run() {
    // result() still produces one empty line for empty text.
    if (m_text.isEmpty())
        return;
    // Front matter and fences come first and protect their spans, so no later rule styles inside
    // them.
    for (const IcuRegex* block : {&P::frontMatter(), &P::fence()}) {
        each(*block, [&](IcuRegex::Matcher& m) {
            font(m.start(), m.end(), FontRole::code);
            bg(m.start(), m.end(), BackgroundRole::code);
            fg(m.start(), m.end(), ColorRole::secondary);
            protect(m.start(), m.end());
        });
    }
    // Code spans are protected next, so a heading, quote or emphasis match that covers one is
    // skipped entirely.
    eachFree(P::inlineCode(), [&](IcuRegex::Matcher& m) {
        font(m.start(), m.end(), FontRole::code);
        bg(m.start(), m.end(), BackgroundRole::code);
        fg(m.start(), m.end(), ColorRole::accent);
        protect(m.start(), m.end());
    });
    eachFree(P::heading(), [&](IcuRegex::Matcher& m) {
        // The level is the length of group 1. It is stored both in the font and in each cell's
        // paragraph value.
        const int level = int(m.end(1) - m.start(1));
        font(m.start(), m.end(), FontRole::heading, level);
        over(m.start(), m.end(), [&](Cell& c) { c.paragraph = level; });
        fg(m.start(1), m.end(1), ColorRole::marker);
    });
    eachFree(P::rule(), [&](IcuRegex::Matcher& m) { fg(m.start(), m.end(), ColorRole::marker); });
    eachFree(P::quote(), [&](IcuRegex::Matcher& m) {
        fg(m.start(), m.end(), ColorRole::secondary);
        over(m.start(), m.end(), [](Cell& c) { c.attributes.italic = true; });
        // Only the first character of the quote, its marker, becomes accent; the rest stays
        // secondary and italic.
        fg(m.start(), m.start() + 1, ColorRole::accent);
    });
    eachFree(P::listMarker(), [&](IcuRegex::Matcher& m) { fg(m.start(1), m.end(1), ColorRole::accent); });
    // A checklist item needs only its marker and box free; a code span in its text keeps its colour.
    each(P::task(), [&](IcuRegex::Matcher& m) {
        // The box is three cells starting one before group 2, the mark inside it. Only the match
        // start through the box must be free.
        const qsizetype box = m.start(2) - 1;
        if (!isFree(m.start(), box + 3))
            return;
        // A space in the box means an open item; any other mark counts as done.
        const bool open = m.captured(2) == u" ";
        fg(box, box + 3, open ? ColorRole::accent : ColorRole::secondary);
        font(box, box + 3, FontRole::checkbox);
        over(box, box + 3, [](Cell& c) { c.attributes.pointingHand = true; });
        if (!open) {
            // A done item strikes through its text in group 3. Protected cells such as code keep
            // their colour but still get the strikethrough.
            over(m.start(3), m.end(3), [](Cell& c) {
                c.attributes.strikethrough = true;
                if (!c.isProtected)
                    c.attributes.foreground = ColorRole::secondary;
            });
        }
    });
    eachFree(P::bold(), [&](IcuRegex::Matcher& m) {
        over(m.start(), m.end(), [](Cell& c) { c.attributes.bold = true; });
        dim(m);
    });
    eachFree(P::italic(), [&](IcuRegex::Matcher& m) {
        over(m.start(), m.end(), [](Cell& c) { c.attributes.italic = true; });
        dim(m);
    });
    eachFree(P::strike(), [&](IcuRegex::Matcher& m) {
        // Strikethrough and the secondary colour cover only the inner text; dim() colours the
        // tildes.
        over(m.start(2), m.end(2), [](Cell& c) { c.attributes.strikethrough = true; });
        fg(m.start(2), m.end(2), ColorRole::secondary);
        dim(m);
    });
    eachFree(P::mark(), [&](IcuRegex::Matcher& m) {
        bg(m.start(2), m.end(2), BackgroundRole::highlight);
        dim(m);
    });
    eachFree(P::link(), [&](IcuRegex::Matcher& m) {
        fg(m.start(), m.end(), ColorRole::marker);
        fg(m.start(1), m.end(1), ColorRole::link);
        over(m.start(1), m.end(1), [](Cell& c) { c.attributes.underline = true; });
        link(m.start(1), m.end(1), m.captured(2).toString());
        // The link is protected only after styling, so bare URLs and tags inside it are skipped.
        protect(m.start(), m.end());
    });
    eachFree(P::bareURL(), [&](IcuRegex::Matcher& m) {
        fg(m.start(), m.end(), ColorRole::link);
        over(m.start(), m.end(), [](Cell& c) { c.attributes.underline = true; });
        link(m.start(), m.end(), m.captured().toString());
        protect(m.start(), m.end());
    });
    // Tags are collected before any are coloured. Multi-word tags are kept only when their text
    // contains a space, and single tags that overlap a kept multi-word tag are dropped. For
    // example, "#two words#" at [0, 11) excludes "#two" at [0, 4), since max(0, 0) < min(4, 11).
    std::vector<std::pair<qsizetype, qsizetype>> tags;
    eachFree(MD::multiTag(), [&](IcuRegex::Matcher& m) {
        if (m.captured(1).contains(u' '))
            tags.emplace_back(m.start(), m.end());
    });
    // Only the multi-word tags are checked for overlap, so single tags never exclude each other.
    const std::size_t multi = tags.size();
    eachFree(MD::singleTag(), [&](IcuRegex::Matcher& m) {
        for (std::size_t i = 0; i < multi; ++i) {
            if (std::max(m.start(), tags[i].first) < std::min(m.end(), tags[i].second))
                return;
        }
        tags.emplace_back(m.start(), m.end());
    });
    for (const auto& [from, to] : tags) {
        fg(from, to, ColorRole::accent);
        bg(from, to, BackgroundRole::tag);
    }
}

// Lines are split only at '\n', so '\r' and U+2028 remain inside a line. Text after the last line
// feed, even empty, makes one more line, so "a\n" gives two lines.
DocumentStyle Reference::result() const {
    DocumentStyle style;
    qsizetype start = 0;
    while (true) {
        const qsizetype lineFeed = m_text.indexOf(u'\n', start);
        const qsizetype end = lineFeed < 0 ? m_text.size() : lineFeed;
        LineStyle line;
        if (end > start)
            line.paragraphLevel = m_cells[std::size_t(start)].paragraph;
        for (qsizetype i = start; i < end;) {
            qsizetype j = i + 1;
            while (j < end && m_cells[std::size_t(j)].attributes == m_cells[std::size_t(i)].attributes)
                ++j;
            // Stretches with base attributes produce no run. Run starts are relative to the line
            // start.
            if (!m_cells[std::size_t(i)].attributes.isBase())
                line.runs.push_back({i - start, j - i, m_cells[std::size_t(i)].attributes});
            i = j;
        }
        style.lines.push_back(std::make_shared<const LineStyle>(std::move(line)));
        if (lineFeed < 0)
            break;
        start = end + 1;
    }
    return style;
}

// Joins the tokens with dots in a fixed order: font, b, i, foreground, background, u, s, hand,
// href. A bold span with dimmed markers at its ends prints as "b.marker".
QString kind(const TextAttributes& a) {
    QStringList tokens;
    switch (a.font) {
    case FontRole::body:
        break;
    case FontRole::code:
        tokens << QStringLiteral("code");
        break;
    case FontRole::checkbox:
        tokens << QStringLiteral("box");
        break;
    case FontRole::heading:
        tokens << QStringLiteral("h%1").arg(a.headingLevel);
        break;
    }
    if (a.bold)
        tokens << QStringLiteral("b");
    if (a.italic)
        tokens << QStringLiteral("i");
    // The tables are indexed by the enum's integer value. Entry 0 is never printed because the
    // default role is skipped.
    static const char* const colors[] = {"", "marker", "secondary", "accent", "link"};
    if (a.foreground != ColorRole::text)
        tokens << QString::fromLatin1(colors[int(a.foreground)]);
    static const char* const backgrounds[] = {"", "codebg", "tagbg", "mark"};
    if (a.background != BackgroundRole::none)
        tokens << QString::fromLatin1(backgrounds[int(a.background)]);
    if (a.underline)
        tokens << QStringLiteral("u");
    if (a.strikethrough)
        tokens << QStringLiteral("s");
    if (a.pointingHand)
        tokens << QStringLiteral("hand");
    if (!a.link.isEmpty())
        tokens << QStringLiteral("href=") + a.link;
    return tokens.join(u'.');
}

} // namespace

DocumentStyle referenceStyle(const QString& text) {
    Reference reference(text);
    reference.run();
    return reference.result();
}

// Walks the lines alongside the text split at '\n'. Text between runs is copied from at, so runs
// must be in order and must not overlap. Heading lines are prefixed with their level, as in "[h2]
// ".
QString describeStyle(const QString& text, const DocumentStyle& style) {
    QStringList out;
    qsizetype start = 0;
    for (const LineStylePtr& line : style.lines) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView content = QStringView(text).sliced(start, end - start);
        QString described;
        if (line->paragraphLevel > 0)
            described += QStringLiteral("[h%1] ").arg(line->paragraphLevel);
        qsizetype at = 0;
        for (const StyledRun& run : line->runs) {
            described += content.sliced(at, run.start - at);
            const QString k = kind(run.attributes);
            described += u'<' + k + u'>';
            described += content.sliced(run.start, run.length);
            described += QStringLiteral("</") + k + u'>';
            at = run.start + run.length;
        }
        described += content.sliced(at);
        out << described;
        start = end + 1;
    }
    return out.join(u'\n');
}

} // namespace kelp::test
