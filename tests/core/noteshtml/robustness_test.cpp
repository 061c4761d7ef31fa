// Hostile and huge inputs: both directions return sound text for them. (How long they take is
// measured by the benchmarks; the sizes here are the ones that went quadratic or deep before.)
#include "noteshtml/htmlreader.h"
#include "noteshtml/noteshtml.h"

#include <gtest/gtest.h>

namespace {

using namespace kelp;

QString repeated(QStringView piece, qsizetype times) {
    QString out;
    // One reservation up front, since some of these inputs are a million characters long.
    out.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        out.append(piece);
    return out;
}

// The wrapper fromMarkdown puts around an ordinary body line, as the expectations below show.
QString div(QStringView content) {
    return QStringLiteral("<div style=\"font-size: 19px\">") + content.toString() + QStringLiteral("</div>");
}

QString escaped(QString text) {
    // & goes first: otherwise the & that "&lt;" brings in would become "&amp;lt;".
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

constexpr qsizetype kMany = 50000;

// No marker in these lines ever closes, so each line converts to its own escaped text in one body
// div; only the first 12 characters go into a failure message.
TEST(Robustness, UnclosedMarkersStayText) {
    const QString cases[] = {
        repeated(u"[", kMany) + u'a' + repeated(u"]", kMany),
        repeated(u"[", kMany) + QStringLiteral("a](") + repeated(u"x", kMany),
        repeated(u"[a](x", kMany / 4),
        repeated(u"**a ", kMany),
        repeated(u"__a ", kMany),
        repeated(u"~~a ", kMany),
        repeated(u"==a ", kMany),
        repeated(u"*a ", kMany),
        repeated(u"**a\u2028", kMany),
        repeated(u"`", 1) + repeated(u"a", kMany),
    };
    for (const QString& line : cases)
        EXPECT_EQ(NotesHTML::fromMarkdown(line), div(escaped(line))) << line.left(12).toStdString();
}

// Each block kind is checked with a body of 100000 repeats: the heading gets a 36px bold span, a
// checked box becomes ☑, and a line of a million spaces becomes an empty line holding <br>.
TEST(Robustness, MegabyteLinesKeepTheirBlockKind) {
    const QString body = repeated(u"word **b** ", 100000);
    const QString inlineBody = NotesHTML::inlineHTML(body);
    EXPECT_EQ(inlineBody, repeated(u"word <b>b</b> ", 100000));
    EXPECT_EQ(NotesHTML::fromMarkdown(QStringLiteral("# ") + body),
              QStringLiteral("<div><b><span style=\"font-size: 36px\">") + inlineBody +
                  QStringLiteral("</span></b></div>"));
    EXPECT_EQ(NotesHTML::fromMarkdown(QStringLiteral("- [x] ") + body),
              div(QStringLiteral("\u2611 ") + inlineBody));
    EXPECT_EQ(NotesHTML::fromMarkdown(QStringLiteral("1. ") + body),
              QStringLiteral("<ol><li style=\"font-size: 19px\">") + inlineBody +
                  QStringLiteral("</li></ol>"));
    EXPECT_EQ(NotesHTML::fromMarkdown(QStringLiteral("> ") + body),
              QStringLiteral("<blockquote>") + div(inlineBody) + QStringLiteral("</blockquote>"));
    EXPECT_EQ(NotesHTML::fromMarkdown(repeated(u" ", 1000000)), div(QStringLiteral("<br>")));
    // A first div whose text is all bold comes back as a plain "# " title line, with no ** markers
    // inside it.
    EXPECT_EQ(NotesHTML::toMarkdown(QStringLiteral("<div>") + repeated(u"<b>x</b>", 100000) +
                                    QStringLiteral("</div>")),
              QStringLiteral("# ") + repeated(u"x", 100000));
}

// Expectations: unclosed opening tags and stray end tags are passed over, text inside nested style
// elements is dropped even when extra end tags follow, and repeated "&#" stays literal while the
// final "&#65;" decodes to A.
TEST(Robustness, DeepAndUnbalancedTags) {
    const struct {
        QString html;
        QString markdown;
    } cases[] = {
        {repeated(u"<b>", kMany) + u'x', QStringLiteral("# x")},
        {repeated(u"<div><span style=\"font-size: 30px\">", kMany) + QStringLiteral("<b>x</b>"),
         QStringLiteral("# x")},
        {repeated(u"</b></ul></a></li></span></blockquote>", kMany) + QStringLiteral("t<br><b>x</b>"),
         QStringLiteral("# t\n**x**")},
        {repeated(u"<a", kMany), QStringLiteral("# ") + repeated(u"a", kMany)},
        {repeated(u"<", kMany) + QStringLiteral("x>y"), QStringLiteral("# y")},
        {repeated(u"<style>", kMany) + QStringLiteral("x") + repeated(u"</style>", kMany + 5) +
             QStringLiteral("y"),
         QStringLiteral("# y")},
        {repeated(u"&#", kMany) + QStringLiteral("&#65;"),
         QStringLiteral("# ") + repeated(u"&#", kMany) + u'A'},
        // Sized elements closed in another order than opened: each end tag finds its own entry.
        {QStringLiteral("<div>t</div>") + repeated(u"<div style=\"font-size: 30px\">", kMany / 2) +
             repeated(u"<span style=\"font-size: 10px\">", kMany / 2) + repeated(u"</div>", kMany / 2) +
             QStringLiteral("<b>x</b>"),
         QStringLiteral("# t\n**x**")},
        {QStringLiteral("<div>t</div>") + repeated(u"<span style=\"font-size: 10px\">", kMany / 2) +
             repeated(u"<div style=\"font-size: 30px\">", kMany / 2) + repeated(u"</span>", kMany / 2) +
             QStringLiteral("<b>x</b>"),
         QStringLiteral("# t\n# x")},
    };
    // In the last two rows, whatever is still open when x arrives decides its form: open 10px
    // spans leave it as body text, bold as **x**, while open 30px divs make it a heading.
    for (const auto& c : cases)
        EXPECT_EQ(NotesHTML::toMarkdown(c.html), c.markdown) << c.html.left(40).toStdString();
}

TEST(Robustness, DeepListIndentationIsCapped) {
    const qsizetype depth = 5000;
    const QStringList lines =
        NotesHTML::toMarkdown(QStringLiteral("<div>t</div>") + repeated(u"<ul><li>a", depth)).split(u'\n');
    ASSERT_EQ(lines.size(), depth + 1);
    const qsizetype cap = NotesHTML::HtmlReader::kMaxListIndent;
    EXPECT_EQ(lines[1], QStringLiteral("- a"));
    EXPECT_EQ(lines[cap], QString(2 * (cap - 1), u' ') + QStringLiteral("- a"));
    EXPECT_EQ(lines[cap + 1], QString(2 * cap, u' ') + QStringLiteral("- a"));
    EXPECT_EQ(lines.back(), QString(2 * cap, u' ') + QStringLiteral("- a"));
}

TEST(Robustness, NulAndLoneSurrogatesPassThrough) {
    // NUL and lone surrogates pass unchanged through both directions while *b* between them still
    // becomes italic, and plainKey only lower-cases the text and drops the asterisks.
    QString odd = QStringLiteral("a");
    odd.append(QChar(char16_t(0)));
    odd.append(QChar(char16_t(0xD800)));
    odd.append(QStringLiteral("*b*"));
    odd.append(QChar(char16_t(0xDC00)));
    QString oddHtml = odd;
    oddHtml.replace(QStringLiteral("*b*"), QStringLiteral("<i>b</i>"));
    EXPECT_EQ(NotesHTML::fromMarkdown(odd), div(oddHtml));
    EXPECT_EQ(NotesHTML::toMarkdown(QStringLiteral("<div>t</div><div>") + oddHtml + QStringLiteral("</div>")),
              QStringLiteral("# t\n") + odd);
    EXPECT_EQ(NotesHTML::plainKey(odd), odd.toLower().remove(u'*'));
}

} // namespace
