/*
 * Checks the small NotesHTML text helpers against tables of input and expected output, and each
 * loop prints the input when a row fails. Two builders make the QStrings: one reads a char16_t
 * literal up to its terminator, and the other appends single code units so that a case can hold
 * NUL or an unpaired surrogate. Rows cover ordinary markdown beside empty, null and malformed
 * strings.
 */
#include "noteshtml/noteshtml.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace kelp;

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}
// Text that holds NUL or a lone surrogate, which a char16_t literal would cut or reject.
QString units(std::initializer_list<char16_t> codeUnits) {
    QString out;
    for (const char16_t u : codeUnits)
        out.append(QChar(u));
    return out;
}

TEST(PlainKey, IgnoresFormattingBoxesAndCase) {
    // Per the table, only a lower-case [x] box is stripped, so "- [X] Milk" keeps the x; ☐ and ☑
    // go but ✅ stays, and every kind of white space listed disappears.
    const struct {
        QString text;
        QString key;
    } cases[] = {
        {s(u"# Hello *World*"), s(u"helloworld")},
        {s(u"hello world"), s(u"helloworld")},
        {s(u"- [x] Milk"), s(u"milk")},
        {s(u"- [X] Milk"), s(u"xmilk")},
        {s(u"☐ a\n☑ b\n✅ c"), s(u"ab✅c")},
        {s(u"[link](http://x.y/a_b) ==h== ~~s~~ `c` > q"), s(u"linkhttp://x.y/abhscq")},
        {s(u"a\u00a0b\u2028c\td\r\ne\u3000f"), s(u"abcdef")},
        // Lower-casing comes last and is the root locale's: final sigma needs the letters as they end up.
        {s(u"ΟΔΟΣ (x)"), s(u"οδοσx")},
        {s(u"ΟΔΟΣ"), s(u"οδος")},
        {s(u"İ"), s(u"i\u0307")},
        {units({u'A', 0xD800, 0, u'B'}), units({u'a', 0xD800, 0, u'b'})},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::plainKey(c.text), c.key) << c.text.toStdString();
}

TEST(DecodeEntities, NamedNumericAndAmpersandLast) {
    // Decoding is one pass: "&amp;amp;" gives "&amp;", not "&". Code points past U+10FFFF,
    // surrogates, overflowing numbers and digits followed by junk vanish, while forms like
    // "&#xG;", an upper-case X and entity names in other letter cases stay as written.
    const struct {
        QString text;
        QString decoded;
    } cases[] = {
        {s(u"plain text"), s(u"plain text")},
        {s(u"a &lt;b&gt; &amp;amp; &#65;&#x42;&#xD800;"), s(u"a <b> &amp; AB")},
        {s(u"&nbsp;&quot;&#39;&apos;"), s(u" \"''")},
        {s(u"&amp;lt;"), s(u"&lt;")},
        {s(u"&#38;lt;"), s(u"&lt;")},
        {s(u"&#x26;amp;"), s(u"&")},
        {s(u"&#x10FFFF;&#x110000;&#xDFFF;&#55296;"), s(u"\U0010FFFF")},
        {s(u"&#4294967295;&#4294967296;&#00000000065;"), s(u"A")},
        {s(u"&#1a;&#xG;&#x;&#;&#X41;&#xx41;"), s(u"&#xG;&#x;&#;&#X41;&#xx41;")},
        {s(u"&#128512; &#x1F600;"), s(u"😀 😀")},
        {s(u"&#0;"), units({0})},
        {s(u"&NBSP;&Amp;& amp;"), s(u"&NBSP;&Amp;& amp;")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::decodeEntities(c.text), c.decoded) << c.text.toStdString();
}

TEST(WrapKeepingSpaces, MarkerGoesInsideOuterSpaces) {
    // The expected rows show plain spaces staying outside the marker while tabs and no-break
    // spaces beside the text are dropped; text made only of white space, or empty text, comes back
    // unchanged.
    const struct {
        QString text;
        QString marker;
        QString wrapped;
    } cases[] = {
        {s(u"x"), s(u"**"), s(u"**x**")},     {s(u"  a b "), s(u"*"), s(u"  *a b* ")},
        {s(u"\tx\t"), s(u"~~"), s(u"~~x~~")}, {s(u" \u00a0x\u00a0 "), s(u"=="), s(u" ==x== ")},
        {s(u"   "), s(u"**"), s(u"   ")},     {s(u" \t"), s(u"*"), s(u" \t")},
        {QString(), s(u"**"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::wrapKeepingSpaces(c.text, c.marker), c.wrapped) << c.text.toStdString();
}

TEST(Match, GivesWholeMatchAndEveryGroup) {
    // The list holds the whole match first, then one entry per group, with a null QString for a
    // group that took no part; no match and an invalid pattern both give nullopt.
    const struct {
        QString pattern;
        QString text;
        std::optional<QStringList> groups;
    } cases[] = {
        {s(u"^(#{1,6})[ \\t]+(.*)$"), s(u"## Hi"), QStringList{s(u"## Hi"), s(u"##"), s(u"Hi")}},
        {s(u"(a)|(b)"), s(u"xb"), QStringList{s(u"b"), QString(), s(u"b")}},
        {s(u"\\w+"), s(u"— Été!"), QStringList{s(u"Été")}},
        {s(u"^x"), s(u"ax"), std::nullopt},
        {s(u"(unclosed"), s(u"(unclosed"), std::nullopt},
        {s(u"b"), units({u'a', 0, u'b'}), QStringList{s(u"b")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::match(c.pattern, c.text), c.groups) << c.pattern.toStdString();
}

TEST(InlineHTML, EscapesThenAppliesRulesInOrder) {
    // Escaping comes before the rules, so the tags they add stay unescaped; link targets are
    // escaped again for the attribute, and a * inside a link target does not start italic.
    const struct {
        QString line;
        QString html;
    } cases[] = {
        {s(u"a & b <c>"), s(u"a &amp; b &lt;c&gt;")},
        {s(u"`a<b`"), s(u"<tt>a&lt;b</tt>")},
        {s(u"**a** **b**"), s(u"<b>a</b> <b>b</b>")},
        {s(u"**a\nb**"), s(u"**a\nb**")},   // "." stops at line terminators
        {s(u"*é*x *a*é"), s(u"*é*x *a*é")}, // a letter next to the marker blocks italic, in any script
        {s(u"(*a*)"), s(u"(<i>a</i>)")},
        {s(u"~~ a~~ ~~b ~~ ==c=="), s(u"~~ a~~ ~~b ~~ <u>c</u>")},
        {s(u"[a](b) [c](d e)"), s(u"<a href=\"b\">a</a> [c](d e)")},
        {s(u"[**a**](b)"), s(u"<a href=\"b\"><b>a</b></a>")},
        {s(u"[a](x&y\")"), s(u"<a href=\"x&amp;y&quot;\">a</a>")},
        {s(u"*[a](u*v)*"), s(u"<i><a href=\"u*v\">a</a></i>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::inlineHTML(c.line), c.html) << c.line.toStdString();
}

} // namespace
