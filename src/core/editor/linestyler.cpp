/*
 * Computes one line's styled runs by filling per-character attributes through a fixed sequence of
 * rules, then merging characters of equal look into runs. LineStyler::style points a reused Work
 * at the line, resets the character array, finds each position where ^ can match, and calls the
 * rules in order. Rules mark characters with protect, and later rules check isFree before styling.
 * Each LineMatcher reattaches its ICU matcher only when the Work's serial has moved on, so a
 * matcher that a line never uses is never reset for it. result walks the array once and emits a
 * run for each stretch that differs from the default look.
 */
#include "linestyler.h"

#include "highlighterpatterns.h"
#include "model/md.h"
#include "text/icuregex.h"
#include "text/textscan.h"

#include <QUrl>

#include <unicode/regex.h>

#include <optional>

namespace kelp {
namespace MM = MarkdownMatchers;
namespace {

// Bit values packed into CharStyle::traits and CharStyle::flags; setFont clears traits but leaves
// flags.
enum : std::uint8_t { kBoldTrait = 1, kItalicTrait = 2 };
enum : std::uint8_t { kUnderline = 1, kStrikethrough = 2, kPointingHand = 4 };

// The attributes of one character while the rules run.
struct CharStyle {
    std::uint8_t font = std::uint8_t(FontRole::body);
    // Heading level, 0 outside headings; setFont sets it together with the font.
    std::uint8_t level = 0;
    std::uint8_t traits = 0;
    std::uint8_t foreground = std::uint8_t(ColorRole::text);
    std::uint8_t background = std::uint8_t(BackgroundRole::none);
    std::uint8_t flags = 0;
    // Heading level for paragraph spacing; result reads it from the first character only.
    std::uint8_t paragraph = 0;
    bool isProtected = false;
    std::uint32_t link = 0; // 1 + index into the line's link targets; 0 for none
};

// Compares everything that reaches TextAttributes. paragraph and isProtected are left out, so they
// never split a run.
bool sameLook(const CharStyle& a, const CharStyle& b) {
    return a.font == b.font && a.level == b.level && a.traits == b.traits && a.foreground == b.foreground &&
           a.background == b.background && a.flags == b.flags && a.link == b.link;
}

// The target of a link, or empty when it does not read as a URL (the link is then drawn but inert).
QString linkTarget(QStringView target) {
    // QUrl's strict validity check decides. A target failing it gives an empty string, which
    // setLink ignores.
    const QString text = target.toString();
    return QUrl(text, QUrl::StrictMode).isValid() ? text : QString();
}

// An ICU matcher of one pattern, pointed at the current line when first used for it.
class LineMatcher {
public:
    // A matcher that cannot be created stops the program through qFatal.
    explicit LineMatcher(const IcuRegex& regex) {
        UErrorCode status = U_ZERO_ERROR;
        m_matcher.reset(regex.pattern().matcher(status));
        if (U_FAILURE(status) || !m_matcher)
            qFatal("Cannot create a regular expression matcher (ICU status %d)", int(status));
    }

    // style() increments the serial before any rule runs, while m_serial starts at 0, so the first
    // use on each line resets the matcher onto it and restarts find() from the start.
    icu::RegexMatcher& on(const icu::UnicodeString& line, std::uint64_t serial) {
        if (m_serial != serial) {
            m_matcher->reset(line);
            m_serial = serial;
        }
        return *m_matcher;
    }

private:
    std::unique_ptr<icu::RegexMatcher> m_matcher;
    std::uint64_t m_serial = 0;
};

qsizetype groupStart(icu::RegexMatcher& m, int group) {
    UErrorCode status = U_ZERO_ERROR;
    return qsizetype(m.start64(group, status));
}

qsizetype groupEnd(icu::RegexMatcher& m, int group) {
    UErrorCode status = U_ZERO_ERROR;
    return qsizetype(m.end64(group, status));
}

bool lookingAt(icu::RegexMatcher& m, qsizetype position) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's lookingAt with a start index resets the matcher and requires the match to begin
    // exactly there; a failed status counts as no match.
    const bool found = m.lookingAt(int64_t(position), status);
    return U_SUCCESS(status) && found;
}

} // namespace

struct LineStyler::Work {
    QStringView line;
    // Reads the line's UTF-16 data in place rather than copying it, so it is valid only while the
    // viewed characters stay alive.
    icu::UnicodeString alias;
    // Bumped once per line; it tells each LineMatcher whether it still points at an older line.
    std::uint64_t serial = 0;
    std::vector<CharStyle> chars;
    std::vector<QString> links;
    std::vector<qsizetype> lineStarts; // positions where ^ matches
    // Scratch lists kept across lines for their capacity; each rule clears its own before use.
    std::vector<MM::Delimited> delimited;
    std::vector<MM::Link> linkMatches;
    std::vector<std::pair<qsizetype, qsizetype>> tags;

    LineMatcher inlineCode{Highlighter::Pattern::inlineCode()};
    LineMatcher heading{Highlighter::Pattern::heading()};
    LineMatcher rule{Highlighter::Pattern::rule()};
    LineMatcher quote{Highlighter::Pattern::quote()};
    LineMatcher listMarker{Highlighter::Pattern::listMarker()};
    LineMatcher task{Highlighter::Pattern::task()};
    LineMatcher bareURL{Highlighter::Pattern::bareURL()};
    LineMatcher multiTag{MD::multiTag()};
    LineMatcher singleTag{MD::singleTag()};

    icu::RegexMatcher& on(LineMatcher& matcher) { return matcher.on(alias, serial); }

    // --- attribute operations over [from, to) ---
    template <typename F> void each(qsizetype from, qsizetype to, F&& f) {
        for (qsizetype i = from; i < to; ++i)
            f(chars[std::size_t(i)]);
    }
    void setFont(qsizetype from, qsizetype to, FontRole role, int level = 0) {
        each(from, to, [&](CharStyle& c) {
            c.font = std::uint8_t(role);
            c.level = std::uint8_t(level);
            c.traits = 0; // a new font replaces the traits the old one carried
        });
    }
    void addTrait(qsizetype from, qsizetype to, std::uint8_t trait) {
        each(from, to, [&](CharStyle& c) { c.traits |= trait; });
    }
    void setForeground(qsizetype from, qsizetype to, ColorRole role) {
        each(from, to, [&](CharStyle& c) { c.foreground = std::uint8_t(role); });
    }
    void setBackground(qsizetype from, qsizetype to, BackgroundRole role) {
        each(from, to, [&](CharStyle& c) { c.background = std::uint8_t(role); });
    }
    void setFlag(qsizetype from, qsizetype to, std::uint8_t flag) {
        each(from, to, [&](CharStyle& c) { c.flags |= flag; });
    }
    // Ids are 1-based indexes into `links`; each call adds an entry, even for a repeated target.
    void setLink(qsizetype from, qsizetype to, QString target) {
        if (target.isEmpty())
            return;
        links.push_back(std::move(target));
        const auto id = std::uint32_t(links.size());
        each(from, to, [&](CharStyle& c) { c.link = id; });
    }
    void protect(qsizetype from, qsizetype to) {
        each(from, to, [](CharStyle& c) { c.isProtected = true; });
    }
    // Free: no protected range overlaps the match by a character.
    bool isFree(qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i) {
            if (chars[std::size_t(i)].isProtected)
                return false;
        }
        return true;
    }
    // Dims markerLength characters at each end: for "**x**" with (0, 5, 2) it dims [0,2) and
    // [3,5).
    void dimMarkers(qsizetype from, qsizetype to, qsizetype markerLength) {
        if (markerLength == 0)
            return;
        setForeground(from, from + markerLength, ColorRole::marker);
        setForeground(to - markerLength, to, ColorRole::marker);
    }

    // --- the rules ---
    void blocks(const std::vector<MM::Range>& ranges);
    void inlineCodeSpans();
    void headings();
    void rules();
    void quotes();
    void listMarkers();
    void checklistBoxes();
    void emphasis();
    void linksAndAddresses();
    void tagRanges();
    LineStyle result() const;

    // Runs `visit(matcher)` for each position where `^` holds and the line could start a match there.
    template <typename Accept, typename Visit>
    void atLineStarts(LineMatcher& lm, Accept&& accept, Visit&& visit) {
        // `accept` is a cheap test of the first character that skips the regex call where the
        // pattern cannot start.
        for (const qsizetype p : lineStarts) {
            if (!accept(p))
                continue;
            icu::RegexMatcher& m = on(lm);
            if (lookingAt(m, p))
                visit(m);
        }
    }
    // Skips spaces and tabs, returning line.size() when only indent is left.
    qsizetype firstAfterIndent(qsizetype p) const {
        while (p < line.size() && (line[p] == u' ' || line[p] == u'\t'))
            ++p;
        return p;
    }
};

// Block pieces are styled first and protected, so no later rule styles inside a fence or front
// matter.
void LineStyler::Work::blocks(const std::vector<MM::Range>& ranges) {
    for (const MM::Range& r : ranges) {
        setFont(r.start, r.end, FontRole::code);
        setBackground(r.start, r.end, BackgroundRole::code);
        setForeground(r.start, r.end, ColorRole::secondary);
        protect(r.start, r.end);
    }
}

void LineStyler::Work::inlineCodeSpans() {
    // Lines without a backtick skip the matcher reset and search entirely.
    if (!line.contains(u'`'))
        return;
    icu::RegexMatcher& m = on(inlineCode);
    // A span overlapping a block piece is skipped whole. Inline code is accent coloured, unlike
    // the secondary colour of blocks.
    while (m.find()) {
        const qsizetype s = groupStart(m, 0);
        const qsizetype e = groupEnd(m, 0);
        if (!isFree(s, e))
            continue;
        setFont(s, e, FontRole::code);
        setBackground(s, e, BackgroundRole::code);
        setForeground(s, e, ColorRole::accent);
        protect(s, e);
    }
}

void LineStyler::Work::headings() {
    atLineStarts(
        heading, [&](qsizetype p) { return line[p] == u'#'; },
        [&](icu::RegexMatcher& m) {
            const qsizetype s = groupStart(m, 0);
            const qsizetype e = groupEnd(m, 0);
            if (!isFree(s, e))
                return;
            // Group 1 is the run of "#" signs, so "### Title" gives level 3. The whole line takes
            // the heading font and paragraph level, and the signs are dimmed.
            const int level = int(groupEnd(m, 1) - groupStart(m, 1));
            setFont(s, e, FontRole::heading, level);
            each(s, e, [&](CharStyle& c) { c.paragraph = std::uint8_t(level); });
            setForeground(groupStart(m, 1), groupEnd(m, 1), ColorRole::marker);
        });
}

void LineStyler::Work::rules() {
    atLineStarts(
        rule, [&](qsizetype p) { return line[p] == u'-' || line[p] == u'*' || line[p] == u'_'; },
        [&](icu::RegexMatcher& m) {
            const qsizetype s = groupStart(m, 0);
            const qsizetype e = groupEnd(m, 0);
            // Rule lines are dimmed only and not protected, so later rules still see them.
            if (isFree(s, e))
                setForeground(s, e, ColorRole::marker);
        });
}

void LineStyler::Work::quotes() {
    atLineStarts(
        quote, [&](qsizetype p) { return line[p] == u'>'; },
        [&](icu::RegexMatcher& m) {
            const qsizetype s = groupStart(m, 0);
            const qsizetype e = groupEnd(m, 0);
            if (!isFree(s, e))
                return;
            // The whole quote line turns secondary and italic, then its leading ">" is recoloured
            // accent over that.
            setForeground(s, e, ColorRole::secondary);
            addTrait(s, e, kItalicTrait);
            setForeground(s, s + 1, ColorRole::accent);
        });
}

void LineStyler::Work::listMarkers() {
    atLineStarts(
        listMarker,
        [&](qsizetype p) {
            // The test looks past the indent because the pattern allows spaces and tabs before the
            // marker.
            const qsizetype q = firstAfterIndent(p);
            if (q >= line.size())
                return false;
            const QChar c = line[q];
            // \d is any decimal digit, also outside the Basic Multilingual Plane.
            return c == u'-' || c == u'*' || c == u'+' || c.isDigit() || c.isHighSurrogate();
        },
        [&](icu::RegexMatcher& m) {
            // Only group 1, the marker itself, is coloured; the indent and the following space
            // keep their look.
            if (isFree(groupStart(m, 0), groupEnd(m, 0)))
                setForeground(groupStart(m, 1), groupEnd(m, 1), ColorRole::accent);
        });
}

void LineStyler::Work::checklistBoxes() {
    atLineStarts(
        task,
        [&](qsizetype p) {
            const qsizetype q = firstAfterIndent(p);
            return q < line.size() && (line[q] == u'-' || line[q] == u'*' || line[q] == u'+');
        },
        [&](icu::RegexMatcher& m) {
            // Only the marker and the box need to be free: a code span in the item's text keeps its
            // own look but does not take the box's away (a click toggles the box all the same).
            const qsizetype box = groupStart(m, 2) - 1;
            // `box` is the "[" position, since group 2 is the character inside the brackets, so
            // box + 3 is one past "]". Example: "- [x] a" gives box 2 and tests [0,5).
            if (!isFree(groupStart(m, 0), box + 3))
                return;
            // A space between the brackets is an open box; "x" or "X" is a done one.
            const bool open = line[box + 1] == u' ';
            setForeground(box, box + 3, open ? ColorRole::accent : ColorRole::secondary);
            setFont(box, box + 3, FontRole::checkbox);
            setFlag(box, box + 3, kPointingHand);
            // A done item's text is struck through and greyed, but its protected characters, such
            // as a code span, keep their colour.
            if (!open) {
                setFlag(groupStart(m, 3), groupEnd(m, 3), kStrikethrough);
                each(groupStart(m, 3), groupEnd(m, 3), [](CharStyle& c) {
                    if (!c.isProtected)
                        c.foreground = std::uint8_t(ColorRole::secondary);
                });
            }
        });
}

void LineStyler::Work::emphasis() {
    // Bold, italic, strike and mark, in this order: each styles its free matches and dims its markers.
    enum class Look { bold, italic, strike, mark };
    struct Emphasis {
        std::optional<MM::Pair> pair; // none: italic, which has its own matcher
        Look look;
    };
    static constexpr Emphasis kEmphases[] = {
        {MM::Pair::bold, Look::bold},
        {std::nullopt, Look::italic},
        {MM::Pair::strike, Look::strike},
        {MM::Pair::mark, Look::mark},
    };
    // Emphasis never protects, so bold and italic matches may overlap and their traits accumulate.
    // Any match touching a code, link or address range is skipped.
    for (const Emphasis& emphasis : kEmphases) {
        delimited.clear();
        if (emphasis.pair)
            MM::findPairs(line, *emphasis.pair, delimited);
        else
            MM::findItalics(line, delimited);
        for (const MM::Delimited& d : delimited) {
            if (!isFree(d.start, d.end))
                continue;
            // The text between the markers. Strike and mark style only this, while bold and italic
            // cover the markers too: "~~x~~" strikes only [2,3).
            const qsizetype inner = d.start + d.markerLength;
            const qsizetype innerEnd = d.end - d.markerLength;
            switch (emphasis.look) {
            case Look::bold:
                addTrait(d.start, d.end, kBoldTrait);
                break;
            case Look::italic:
                addTrait(d.start, d.end, kItalicTrait);
                break;
            case Look::strike:
                setFlag(inner, innerEnd, kStrikethrough);
                setForeground(inner, innerEnd, ColorRole::secondary);
                break;
            case Look::mark:
                setBackground(inner, innerEnd, BackgroundRole::highlight);
                break;
            }
            dimMarkers(d.start, d.end, d.markerLength);
        }
    }
}

void LineStyler::Work::linksAndAddresses() {
    linkMatches.clear();
    MM::findLinks(line, linkMatches);
    for (const MM::Link& l : linkMatches) {
        if (!isFree(l.whole.start, l.whole.end))
            continue;
        // The whole "[text](target)" is dimmed, then the text part is recoloured as a link. The
        // whole is protected, so the bare-address and tag passes skip the target.
        setForeground(l.whole.start, l.whole.end, ColorRole::marker);
        setForeground(l.text.start, l.text.end, ColorRole::link);
        setFlag(l.text.start, l.text.end, kUnderline);
        setLink(l.text.start, l.text.end,
                linkTarget(line.sliced(l.target.start, l.target.end - l.target.start)));
        protect(l.whole.start, l.whole.end);
    }
    // Without "http" on the line no bare address can match, so the regex is not run.
    if (!line.contains(u"http"))
        return;
    icu::RegexMatcher& m = on(bareURL);
    // Addresses inside a Markdown link are already protected and skipped here.
    while (m.find()) {
        const qsizetype s = groupStart(m, 0);
        const qsizetype e = groupEnd(m, 0);
        if (!isFree(s, e))
            continue;
        setForeground(s, e, ColorRole::link);
        setFlag(s, e, kUnderline);
        setLink(s, e, linkTarget(line.sliced(s, e - s)));
        protect(s, e);
    }
}

void LineStyler::Work::tagRanges() {
    if (!line.contains(u'#'))
        return;
    tags.clear();
    // Tag matches start at a hash sign: trying only those positions gives the find loop's matches.
    auto forEachMatch = [&](LineMatcher& lm, auto&& visit) {
        icu::RegexMatcher& m = on(lm);
        qsizetype from = 0;
        while (true) {
            const qsizetype hash = line.indexOf(u'#', from);
            if (hash < 0)
                return;
            if (lookingAt(m, hash)) {
                visit(m);
                // Continues after the match, or one past the hash when the match ends earlier, so
                // the loop always moves forward.
                from = std::max(groupEnd(m, 0), hash + 1);
            } else {
                from = hash + 1;
            }
        }
    };
    // Multi-word tags go first and count only when their name holds a space; single-word tags are
    // checked against them afterwards.
    forEachMatch(multiTag, [&](icu::RegexMatcher& m) {
        const qsizetype s = groupStart(m, 0);
        const qsizetype e = groupEnd(m, 0);
        const QStringView name = line.sliced(groupStart(m, 1), groupEnd(m, 1) - groupStart(m, 1));
        if (name.contains(u' ') && isFree(s, e))
            tags.emplace_back(s, e);
    });
    // Marks the end of the multi-word entries; single tags are compared only with those, not with
    // each other.
    const std::size_t multiCount = tags.size();
    forEachMatch(singleTag, [&](icu::RegexMatcher& m) {
        const qsizetype s = groupStart(m, 0);
        const qsizetype e = groupEnd(m, 0);
        if (!isFree(s, e))
            return;
        for (std::size_t i = 0; i < multiCount; ++i) {
            // Half-open overlap test: [3,8) and [8,10) share no character, so the single tag is
            // kept.
            if (std::max(s, tags[i].first) < std::min(e, tags[i].second))
                return;
        }
        tags.emplace_back(s, e);
    });
    // Styling waits until both lists are final. Tags are not protected.
    for (const auto& [s, e] : tags) {
        setForeground(s, e, ColorRole::accent);
        setBackground(s, e, BackgroundRole::tag);
    }
}

LineStyle LineStyler::Work::result() const {
    LineStyle style;
    if (chars.empty())
        return style;
    // The line's paragraph level comes from its first character alone.
    style.paragraphLevel = chars.front().paragraph;
    const CharStyle base;
    qsizetype i = 0;
    const qsizetype n = qsizetype(chars.size());
    while (i < n) {
        const CharStyle& c = chars[std::size_t(i)];
        qsizetype j = i + 1;
        // Extends j while the look stays equal: looks "aaBBa" give stretches [0,2), [2,4) and
        // [4,5).
        while (j < n && sameLook(chars[std::size_t(j)], c))
            ++j;
        // Stretches with the default look emit no run, so a line that no rule touched yields no
        // runs.
        if (!sameLook(c, base)) {
            TextAttributes a;
            a.font = FontRole(c.font);
            a.headingLevel = c.level;
            a.bold = c.traits & kBoldTrait;
            a.italic = c.traits & kItalicTrait;
            a.foreground = ColorRole(c.foreground);
            a.background = BackgroundRole(c.background);
            a.underline = c.flags & kUnderline;
            a.strikethrough = c.flags & kStrikethrough;
            a.pointingHand = c.flags & kPointingHand;
            if (c.link)
                a.link = links[c.link - 1];
            style.runs.push_back({i, j - i, std::move(a)});
        }
        i = j;
    }
    return style;
}

LineStyler::LineStyler() : m_work(std::make_unique<Work>()) {}
LineStyler::~LineStyler() = default;

LineStyle LineStyler::style(QStringView line, const std::vector<MM::Range>& blockRanges) {
    Work& w = *m_work;
    w.line = line;
    // The ICU string aliases the view's UTF-16 characters without copying, so the line must stay
    // alive until style returns.
    w.alias.setTo(false, reinterpret_cast<const UChar*>(line.data()), int32_t(line.size()));
    ++w.serial;
    // Every character starts with the default look, unprotected and unlinked; assign reuses the
    // vector's capacity.
    w.chars.assign(std::size_t(line.size()), CharStyle{});
    w.links.clear();
    w.lineStarts.clear();
    // An empty line gets no start positions, so the line-start rules never index past its end.
    if (!line.isEmpty())
        w.lineStarts.push_back(0);
    // A position is a line start when the character before it ends a line for ICU's regular
    // expressions.
    for (qsizetype p = 1; p < line.size(); ++p) {
        if (Text::isRegexLineEnd(line[p - 1].unicode()))
            w.lineStarts.push_back(p);
    }

    // This order is the precedence. Earlier rules protect ranges that later ones skip, and later
    // colour or font settings overwrite earlier ones.
    w.blocks(blockRanges);
    w.inlineCodeSpans();
    w.headings();
    w.rules();
    w.quotes();
    w.listMarkers();
    w.checklistBoxes();
    w.emphasis();
    w.linksAndAddresses();
    w.tagRanges();
    return w.result();
}

} // namespace kelp
