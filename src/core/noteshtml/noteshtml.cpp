/*
 * Writes Markdown as the service's HTML and provides the text helpers the reader also uses.
 * fromMarkdown normalises CRLF, splits the text into lines and passes each to BlockWriter.
 * BlockWriter classifies the line (fence, heading, checklist, bullet, numbered item, quote, blank
 * or plain), keeps a list open across consecutive items, and passes the content to inlineHTML,
 * which escapes it and applies the inline rules. Entity decoding, span wrapping, key normalisation
 * and a general ICU match function complete the file.
 */
#include "noteshtml.h"

#include "htmlmatchers.h"
#include "inlinerules.h"
#include "text/icuregex.h"
#include "text/unicodetext.h"

#include <array>
#include <memory>

namespace kelp::NotesHTML {
namespace {

// The block patterns, matched against the raw line. `^` and `$` anchor at the ends of the line; `$`
// also matches before a line terminator that ends it (a lone CR, U+2028), as ICU defines it.
const IcuRegex& headingPattern() {
    // Each pattern is compiled once, on its first use, and shared from then on.
    static const IcuRegex pattern(uR"re(^(#{1,6})[ \t]+(.*)$)re");
    return pattern;
}
const IcuRegex& checklistPattern() {
    static const IcuRegex pattern(uR"re(^[ \t]*[-*+] \[([ xX])\][ \t]?(.*)$)re");
    return pattern;
}
const IcuRegex& bulletPattern() {
    static const IcuRegex pattern(uR"re(^[ \t]*[-*+][ \t]+(.*)$)re");
    return pattern;
}
const IcuRegex& numberedPattern() {
    static const IcuRegex pattern(uR"re(^[ \t]*\d+\.[ \t]+(.*)$)re");
    return pattern;
}
const IcuRegex& quotePattern() {
    static const IcuRegex pattern(uR"re(^>[ \t]?(.*)$)re");
    return pattern;
}

// Group texts of the first match, or false.
bool firstMatch(const IcuRegex& regex, QStringView line, QStringView* group1, QStringView* group2 = nullptr) {
    // The group views point into line and are valid only as long as it is.
    IcuRegex::Matcher matcher(regex, line);
    if (!matcher.find())
        return false;
    *group1 = matcher.captured(1);
    if (group2)
        *group2 = matcher.captured(2);
    return true;
}

// Example: "a<b & c" becomes "a&lt;b &amp; c"; quotes are left as they are.
void appendEscaped(QString& out, QStringView text) {
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>')
            continue;
        out.append(text.sliced(done, i - done));
        out.append(c == u'&'   ? QStringView(u"&amp;")
                   : c == u'<' ? QStringView(u"&lt;")
                               : QStringView(u"&gt;"));
        done = i + 1;
    }
    out.append(text.sliced(done));
}

void appendDiv(QString& out, QStringView content) {
    out.append(u"<div style=\"font-size: 19px\">");
    // An empty div gets a <br> so that the blank line keeps its height.
    out.append(content.isEmpty() ? QStringView(u"<br>") : content);
    out.append(u"</div>");
}

// Converts the lines of one note in order; holds the open list and the code fence between lines.
class BlockWriter {
public:
    explicit BlockWriter(qsizetype sizeHint) { m_out.reserve(sizeHint * 2 + 64); }

    void line(QStringView raw) {
        const QStringView trimmed = Text::trimmedHorizontal(raw);
        // Any line whose trimmed text starts with three backticks toggles the fence; the fence
        // line itself, and any text after the backticks, is not written out.
        if (trimmed.startsWith(u"```")) {
            closeList();
            m_inFence = !m_inFence;
            return;
        }
        // Inside a fence the raw line, indentation included, is only escaped: no block or inline
        // rules apply.
        if (m_inFence) {
            QString code = QStringLiteral("<tt>");
            appendEscaped(code, raw);
            code.append(u"</tt>");
            appendDiv(m_out, code);
            return;
        }
        QStringView g1;
        QStringView g2;
        // Each pattern is tried only where its first character could match; the patterns decide.
        const QChar first = raw.isEmpty() ? QChar() : raw.front();
        const QChar firstItemChar = firstAfterIndent(raw);
        const bool mayBeItem = firstItemChar == u'-' || firstItemChar == u'*' || firstItemChar == u'+';
        if (first == u'#' && firstMatch(headingPattern(), raw, &g1, &g2)) {
            static constexpr std::array<int, 3> sizes{36, 27, 22};
            closeList();
            m_out.append(u"<div><b><span style=\"font-size: ");
            // g1 is the run of hashes: one gives 36px, two give 27px, and three to six give 22px.
            m_out.append(QString::number(sizes[std::size_t(std::min<qsizetype>(g1.size(), 3) - 1)]));
            m_out.append(u"px\">");
            m_out.append(inlineHTML(g2));
            m_out.append(u"</span></b></div>");
        } else if (mayBeItem && firstMatch(checklistPattern(), raw, &g1, &g2)) {
            closeList();
            QString content = g1 == u" " ? QStringLiteral("\u2610 ") : QStringLiteral("\u2611 ");
            content.append(inlineHTML(g2));
            appendDiv(m_out, content);
        } else if (mayBeItem && firstMatch(bulletPattern(), raw, &g1)) {
            listItem(List::Bulleted, g1);
        } else if (mayBeDigit(firstItemChar) && firstMatch(numberedPattern(), raw, &g1)) {
            listItem(List::Numbered, g1);
        } else if (first == u'>' && firstMatch(quotePattern(), raw, &g1)) {
            // Each quote line gets its own blockquote element.
            closeList();
            m_out.append(u"<blockquote>");
            appendDiv(m_out, inlineHTML(g1));
            m_out.append(u"</blockquote>");
        } else if (trimmed.isEmpty()) {
            closeList();
            appendDiv(m_out, {});
        } else {
            closeList();
            appendDiv(m_out, inlineHTML(raw));
        }
    }

    // The output is moved out, so the writer is done after this call.
    QString finish() {
        closeList();
        return std::move(m_out);
    }

private:
    enum class List { None, Bulleted, Numbered };

    static QChar firstAfterIndent(QStringView raw) {
        for (const QChar c : raw) {
            if (c != u' ' && c != u'\t')
                return c;
        }
        // An empty or all-blank line gives a null QChar, which matches none of the item
        // characters.
        return {};
    }
    // Decimal digits of every script count for \d; only ASCII that is not a digit is ruled out here.
    static bool mayBeDigit(QChar c) { return c.unicode() >= 0x80 || (c >= u'0' && c <= u'9'); }

    void closeList() {
        if (m_list == List::Bulleted)
            m_out.append(u"</ul>");
        else if (m_list == List::Numbered)
            m_out.append(u"</ol>");
        m_list = List::None;
    }

    // Consecutive items of the same kind share one list, and a change of kind closes it and opens
    // the other. Indentation gives no nesting: every item sits at one level.
    void listItem(List kind, QStringView text) {
        if (m_list != kind) {
            closeList();
            m_out.append(kind == List::Bulleted ? QStringView(u"<ul>") : QStringView(u"<ol>"));
            m_list = kind;
        }
        m_out.append(u"<li style=\"font-size: 19px\">");
        m_out.append(inlineHTML(text));
        m_out.append(u"</li>");
    }

    QString m_out;
    bool m_inFence = false;
    List m_list = List::None;
};

void appendCodePoint(QString& out, char32_t c) {
    // Example: U+1F600 is written as two UTF-16 units.
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

// The value of a numeric reference's digits as an unsigned 32-bit number, or nothing when a digit is
// not valid in the base or the number does not fit.
std::optional<char32_t> referenceValue(QStringView digits, bool hex) {
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        unsigned digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // The 64-bit value stays at most 0xFFFFFFFF before each step, so value * 16 + 15 cannot
        // overflow. Example: "&#12f;" fails in decimal at the 'f'.
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return char32_t(value);
}

QString decodeNumericReferences(const QString& text) {
    const std::vector<TextMatch> refs = findNumericReferences(text);
    // With no references the text is returned unchanged.
    if (refs.empty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (const TextMatch& m : refs) {
        out.append(QStringView(text).sliced(done, m.whole.start - done));
        const std::optional<char32_t> value = referenceValue(m.text(text, 2), !m.text(text, 1).isEmpty());
        // Only Unicode scalar values become characters; anything else is dropped with its reference.
        if (value && *value <= 0x10FFFF && (*value < 0xD800 || *value > 0xDFFF))
            appendCodePoint(out, *value);
        done = m.whole.end;
    }
    out.append(QStringView(text).sliced(done));
    return out;
}

} // namespace

QString fromMarkdown(QStringView text) {
    QString normalized;
    QStringView source = text;
    // Only CRLF is normalised; a lone CR stays inside its line.
    if (text.contains(u"\r\n")) {
        normalized = text.toString();
        replaceAllIn(normalized, u"\r\n", u"\n");
        source = normalized;
    }
    BlockWriter writer(source.size());
    qsizetype lineStart = 0;
    // Text ending in "\n" gives a final empty line, and so an empty div; empty input gives exactly
    // one empty div.
    while (true) {
        const qsizetype lineEnd = source.indexOf(u'\n', lineStart);
        if (lineEnd < 0) {
            writer.line(source.sliced(lineStart));
            break;
        }
        writer.line(source.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
    }
    return writer.finish();
}

QString inlineHTML(QStringView line) {
    QString escaped;
    escaped.reserve(line.size() + 16);
    // Escaping first means the only markup in the result is the tags the inline rules add.
    appendEscaped(escaped, line);
    return applyInlineRules(escaped);
}

// The pattern is compiled on every call. The result is nothing when it fails to compile or does
// not match; otherwise entry 0 is the whole match and each group that took no part is an empty
// string.
std::optional<QStringList> match(QStringView pattern, QStringView text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icuAlias(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return std::nullopt;
    const icu::UnicodeString input = icuAlias(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher || !matcher->find(0, status) || U_FAILURE(status))
        return std::nullopt;
    QStringList groups;
    for (int g = 0; g <= matcher->groupCount(); ++g) {
        const int32_t start = matcher->start(g, status);
        const int32_t end = matcher->end(g, status);
        groups.append(U_SUCCESS(status) && start >= 0 ? text.sliced(start, end - start).toString()
                                                      : QString());
    }
    return groups;
}

// Example: "- [x] **Buy** milk" loses "[x]", then its white space and the ASCII marker characters,
// and lower-cases to "buymilk".
QString plainKey(QStringView text) {
    QString unboxed = text.toString();
    for (const QStringView box :
         {QStringView(u"[ ]"), QStringView(u"[x]"), QStringView(u"\u2610"), QStringView(u"\u2611")})
        replaceAllIn(unboxed, box, {});
    static constexpr QStringView punctuation = u"#*_~=`>-[]()";
    QString kept;
    kept.reserve(unboxed.size());
    Text::forEachCodePoint(unboxed, [&kept](char32_t c) {
        if (Text::isWhiteSpace(c) || (c < 0x80 && punctuation.contains(QChar(char16_t(c)))))
            return;
        appendCodePoint(kept, c);
    });
    return Text::toLower(kept);
}

// Only these six named entities, numeric references and "&amp;" are decoded; any other entity,
// such as "&copy;", stays as written, and "&nbsp;" becomes a plain space.
QString decodeEntities(QStringView text) {
    if (!text.contains(u'&'))
        return text.toString();
    static constexpr std::array<std::pair<QStringView, QStringView>, 6> named{{
        {u"&nbsp;", u" "},
        {u"&lt;", u"<"},
        {u"&gt;", u">"},
        {u"&quot;", u"\""},
        {u"&#39;", u"'"},
        {u"&apos;", u"'"},
    }};
    QString decoded = text.toString();
    for (const auto& [entity, character] : named)
        replaceAllIn(decoded, entity, character);
    decoded = decodeNumericReferences(decoded);
    // Last, so that "&amp;lt;" becomes "&lt;" and no further.
    replaceAllIn(decoded, u"&amp;", u"&");
    return decoded;
}

// Example: "  bold " wrapped in "**" gives "  **bold** ". Text with nothing but blanks is returned
// without markers.
QString wrapKeepingSpaces(QStringView text, QStringView marker) {
    const QStringView core = Text::trimmedHorizontal(text);
    if (core.isEmpty())
        return text.toString();
    qsizetype leading = 0;
    while (leading < text.size() && text[leading] == u' ')
        ++leading;
    qsizetype trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == u' ')
        ++trailing;
    QString out;
    out.reserve(leading + trailing + core.size() + 2 * marker.size());
    out.append(QString(leading, u' '));
    out.append(marker);
    out.append(core);
    out.append(marker);
    out.append(QString(trailing, u' '));
    return out;
}

} // namespace kelp::NotesHTML
