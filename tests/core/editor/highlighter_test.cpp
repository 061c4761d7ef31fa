/*
 * Tests the Markdown highlighter against golden files and against a slow reference styling built
 * from the regex rules. It also checks that the incremental highlighter ends equal to a whole-text
 * run after random edits and partial styling, and that it reuses the line objects it did not
 * restyle. The last tests pin the font, paragraph and colour values HighlightStyle derives from
 * EditorStyle and Theme. Random texts come from seeded std::mt19937 engines, so every run sees the
 * same inputs and a failure reproduces. describeStyle renders a style as tagged text, which is
 * both the golden-file format and the readable failure message.
 */
#include "editor/highlighter.h"
#include "editor/highlightstyle.h"
#include "editor/incrementalhighlighter.h"
#include "stylereference.h"

#include "qtprinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace kelp;
using kelp::test::describeStyle;
using kelp::test::referenceStyle;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so a missing .runs file fails the
    // comparison instead of stopping the test.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Golden files: tests/data/editor/highlight/<case>.md and the expected <case>.runs beside it. With
// KELP_UPDATE_GOLDEN=1 in the environment the expected files are written instead (review the diff).
TEST(HighlighterGolden, MatchesExpectedRuns) {
    const QDir dir(QStringLiteral(KELP_TEST_DATA_DIR "/editor/highlight"));
    // Sorted by name, so the cases run in a fixed order. The assertion keeps a wrong data
    // directory from passing with zero cases.
    const QStringList inputs = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty());
    const bool update = qEnvironmentVariableIsSet("KELP_UPDATE_GOLDEN");
    for (const QString& input : inputs) {
        QString text = readFile(dir.filePath(input));
        if (text.endsWith(u'\n'))
            text.chop(1); // the files end with a line feed that is not part of the case
        // The appended line feed matches the one that ends each expected file on disk.
        const QString described = describeStyle(text, Highlighter::highlight(text)) + u'\n';
        // chopped(3) drops ".md", so "lists.md" is compared with "lists.runs".
        const QString expectedPath = dir.filePath(input.chopped(3) + QStringLiteral(".runs"));
        if (update) {
            QFile out(expectedPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(described.toUtf8());
            // In update mode nothing is compared; every expected file is rewritten from the
            // current output.
            continue;
        }
        EXPECT_EQ(described, readFile(expectedPath)) << input.toStdString();
    }
}

// Markdown-ish pieces whose combinations reach every rule and their overlaps.
QString randomMarkdown(std::mt19937& random, int maxPieces) {
    // The 47 pieces include "\n" three times, so line breaks come up three times as often as any
    // other piece. The emoji is a surrogate pair in UTF-16, and "\r" and U+2028 are line
    // terminators other than the line feed the highlighter splits on.
    static const char16_t* pieces[] = {u"# ",
                                       u"## ",
                                       u"###### ",
                                       u"####### ",
                                       u"- ",
                                       u"* ",
                                       u"+ ",
                                       u"1. ",
                                       u"- [ ] ",
                                       u"- [x] ",
                                       u"> ",
                                       u"**",
                                       u"*",
                                       u"_",
                                       u"__",
                                       u"~~",
                                       u"==",
                                       u"`",
                                       u"```",
                                       u"```\n",
                                       u"---",
                                       u"---\n",
                                       u"***",
                                       u"[",
                                       u"]",
                                       u"](",
                                       u")",
                                       u"(",
                                       u"<",
                                       u"http://a.b",
                                       u"https://x.y/z",
                                       u"#tag",
                                       u"#two words#",
                                       u"#",
                                       u" ",
                                       u"  ",
                                       u"\t",
                                       u"\n",
                                       u"\n",
                                       u"\n",
                                       u"a",
                                       u"word",
                                       u"é",
                                       u"\U0001F600",
                                       u"x^y",
                                       u"\r",
                                       u"\u2028"};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    // The count is drawn from 0 to maxPieces inclusive, so empty texts are generated too.
    std::uniform_int_distribution<int> length(0, maxPieces);
    QString text;
    for (int i = 0, n = length(random); i < n; ++i)
        text += QString::fromUtf16(pieces[pick(random)]);
    return text;
}

// Compares the printed forms first, so a failure shows a readable diff. It then compares each
// LineStyle by value, which catches differences the description does not print. Its ASSERTs leave
// only this helper, which is why callers check HasFatalFailure.
void expectSameStyle(const QString& text, const DocumentStyle& actual) {
    const DocumentStyle expected = referenceStyle(text);
    ASSERT_EQ(describeStyle(text, actual), describeStyle(text, expected)) << text.toStdString();
    ASSERT_EQ(actual.lines.size(), expected.lines.size());
    for (std::size_t i = 0; i < actual.lines.size(); ++i)
        ASSERT_EQ(*actual.lines[i], *expected.lines[i]) << text.toStdString() << " line " << i;
}

TEST(Highlighter, AgreesWithThePlainReadingOfTheRules) {
    std::mt19937 random(23);
    // Which rules the random texts reached, so the comparison is known to cover all of them.
    std::set<QString> reached;
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomMarkdown(random, 14);
        const DocumentStyle style = Highlighter::highlight(text);
        expectSameStyle(text, style);
        // Records which attribute values the random texts produced, so a rule no text reached is
        // noticed.
        for (const LineStylePtr& line : style.lines) {
            if (line->paragraphLevel > 0)
                reached.insert(QStringLiteral("heading"));
            for (const StyledRun& run : line->runs) {
                const TextAttributes& a = run.attributes;
                reached.insert(QStringLiteral("font%1").arg(int(a.font)));
                reached.insert(QStringLiteral("fg%1").arg(int(a.foreground)));
                reached.insert(QStringLiteral("bg%1").arg(int(a.background)));
                if (a.bold && a.italic)
                    reached.insert(QStringLiteral("bold+italic"));
                if (a.strikethrough)
                    reached.insert(QStringLiteral("strike"));
                if (!a.link.isEmpty())
                    reached.insert(QStringLiteral("link"));
            }
        }
    }
    // 17 = four font roles, five foreground roles and four background roles (the cases listed in
    // the kind() switch and colour tables), plus heading, bold+italic, strike and link.
    EXPECT_EQ(reached.size(), 4u + 5u + 4u + 4u);
}

TEST(IncrementalHighlighter, StaysEqualToAWholeRunThroughRandomEdits) {
    std::mt19937 random(29);
    int patched = 0;
    for (int document = 0; document < 300; ++document) {
        // A fresh highlighter per document keeps cached lines from one document from leaking into
        // the next.
        IncrementalHighlighter highlighter;
        QString text = randomMarkdown(random, 30);
        DocumentStyle before;
        for (int edit = 0; edit < 40; ++edit) {
            // The returned reference points into the highlighter. Assigning it to before below
            // copies the vector of shared line pointers, so the identity checks compare objects,
            // not values.
            const DocumentStyle& style = highlighter.highlight(text);
            expectSameStyle(text, style);
            // Stops the whole test at the first mismatch, because the ASSERT inside
            // expectSameStyle only returned from that helper.
            if (::testing::Test::HasFatalFailure())
                return;
            // Outside the lines it reports, every line kept its object.
            if (const auto& changed = highlighter.changedLines(); changed && !before.lines.empty()) {
                const auto shift = qsizetype(style.lines.size()) - qsizetype(before.lines.size());
                for (qsizetype i = 0; i < qsizetype(style.lines.size()); ++i) {
                    if (i < changed->first) {
                        ASSERT_EQ(style.lines[std::size_t(i)], before.lines[std::size_t(i)]);
                    } else if (i > changed->last) {
                        ASSERT_EQ(style.lines[std::size_t(i)], before.lines[std::size_t(i - shift)]);
                    }
                }
                // Counts highlights that reported a non-empty changed range. The first highlight
                // of each document has no previous style, which leaves 300 × 39 = 11700
                // candidates, and more than 5000 must qualify.
                patched += changed->last >= changed->first ? 1 : 0;
            }
            before = style;
            // Two positions in [0, size] are ordered, the span is capped at 6 characters and
            // replaced by up to two pieces. Edits are therefore small, and can be pure insertions
            // (from == to) or pure deletions (empty replacement).
            std::uniform_int_distribution<qsizetype> at(0, text.size());
            qsizetype from = at(random);
            qsizetype to = at(random);
            if (from > to)
                std::swap(from, to);
            if (to - from > 6)
                to = from + 6;
            text.replace(from, to - from, randomMarkdown(random, 2));
        }
    }
    EXPECT_GT(patched, 5000); // most edits take the short way
}

// Styling only the top of a text first, editing while the rest waits, then filling in what is
// missing, ends at the whole-text styling all the same.
TEST(IncrementalHighlighter, TheTopFirstThenTheRestEqualsAWholeRun) {
    std::mt19937 random(31);
    for (int document = 0; document < 300; ++document) {
        IncrementalHighlighter highlighter;
        QString text = randomMarkdown(random, 60);
        // Between 0 and 4 lines are styled up front. A text with fewer lines simply has no missing
        // lines.
        const qsizetype top = std::uniform_int_distribution<qsizetype>(0, 4)(random);
        const DocumentStyle& first = highlighter.highlightTop(text, top);
        for (qsizetype i = 0; i < qsizetype(first.lines.size()); ++i)
            ASSERT_EQ(first.lines[std::size_t(i)] == nullptr, i >= top) << i;
        for (int edit = 0; edit < 3; ++edit) {
            std::uniform_int_distribution<qsizetype> at(0, text.size());
            const qsizetype from = at(random);
            // The min keeps the replaced span inside the text when from is near the end.
            text.replace(from, std::min<qsizetype>(3, text.size() - from), randomMarkdown(random, 2));
            // Edits arrive while the lower lines are still unstyled, so highlight must carry
            // missing lines through its patching.
            highlighter.highlight(text);
        }
        // Filling up to firstMissing()+2 first, then everything, exercises styleMissing on a
        // partial range and then its continuation.
        highlighter.styleMissing(0, highlighter.firstMissing() + 2); // a part, then the rest
        highlighter.styleMissing(0, qsizetype(highlighter.current().lines.size()));
        // firstMissing equal to the line count means no line is left unstyled.
        ASSERT_EQ(highlighter.firstMissing(), qsizetype(highlighter.current().lines.size()));
        expectSameStyle(text, highlighter.current());
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(IncrementalHighlighter, KeepsTheStylingOfUntouchedLines) {
    IncrementalHighlighter highlighter;
    // Four lines: a heading, a paragraph with bold, an open task item and inline code.
    const QString before = s(u"# Title\nsome **bold** text\n- [ ] item\n`code`");
    const DocumentStyle first = highlighter.highlight(before);
    QString after = before;
    after.insert(after.indexOf(u"text"), u"more ");
    const DocumentStyle& second = highlighter.highlight(after);
    ASSERT_EQ(second.lines.size(), 4u);
    EXPECT_EQ(second.lines[0], first.lines[0]);
    EXPECT_NE(second.lines[1], first.lines[1]); // recomputed: its text changed
    EXPECT_EQ(second.lines[2], first.lines[2]);
    EXPECT_EQ(second.lines[3], first.lines[3]);

    // Opening a fence above restyles the lines it now covers; closing it gives the old styling back.
    const QString fenced = s(u"```\n") + after + s(u"\n```");
    const DocumentStyle& third = highlighter.highlight(fenced);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(third.lines[i]->runs.front().attributes.font, FontRole::code) << i;
    // Removing the fence again must restore styling identical to the reference for the unfenced
    // text.
    expectSameStyle(after, highlighter.highlight(after));
}

TEST(HighlightStyle, HeadingSizesAndWeights) {
    EditorStyle style;
    style.fontSize = 15;
    struct Row {
        int level;
        double size;
        FontWeight weight;
    };
    // At body size 15: levels 1 and 2 are bold at 26 and 21, levels 3 and 4 are semibold at 18 and
    // 17, and levels 5 and 6 stay at 15 and semibold.
    for (const Row row : {Row{1, 26, FontWeight::bold}, Row{2, 21, FontWeight::bold},
                          Row{3, 18, FontWeight::semibold}, Row{4, 17, FontWeight::semibold},
                          Row{5, 15, FontWeight::semibold}, Row{6, 15, FontWeight::semibold}}) {
        TextAttributes a;
        a.font = FontRole::heading;
        a.headingLevel = std::uint8_t(row.level);
        const FontSpec font = HighlightStyle::font(a, style);
        EXPECT_EQ(font.pointSize, row.size) << row.level;
        EXPECT_EQ(font.weight, row.weight) << row.level;
        EXPECT_FALSE(font.monospace);
        a.bold = true; // a bold span inside a heading keeps its size and turns bold
        // The brace form lists monospace, size, weight and italic, as the code and italic cases
        // below also show.
        EXPECT_EQ(HighlightStyle::font(a, style), (FontSpec{false, row.size, FontWeight::bold, false}));
    }
}

TEST(HighlightStyle, CodeBoxAndTraits) {
    EditorStyle style;
    style.fontSize = 15;
    TextAttributes code;
    code.font = FontRole::code;
    // Code is monospace at 13.5 when the body size is 15. At body size 11 the test expects the
    // 10-point floor.
    EXPECT_EQ(HighlightStyle::font(code, style), (FontSpec{true, 13.5, FontWeight::regular, false}));
    style.fontSize = 11;
    EXPECT_EQ(HighlightStyle::font(code, style).pointSize, 10.0); // never below 10 points
    TextAttributes box;
    box.font = FontRole::checkbox;
    // A checkbox is monospace and bold at the same 10 points when the body size is 11.
    EXPECT_EQ(HighlightStyle::font(box, style), (FontSpec{true, 10, FontWeight::bold, false}));
    TextAttributes italic;
    italic.italic = true;
    EXPECT_EQ(HighlightStyle::font(italic, style), (FontSpec{false, 11, FontWeight::regular, true}));
}

TEST(HighlightStyle, ParagraphSpacing) {
    EditorStyle style;
    style.fontSize = 15;
    style.lineHeight = 1.45;
    style.paragraphSpacing = 4;
    // Line spacing is the extra height beyond single spacing: (1.45 − 1) × 15 = 6.75 points.
    // Heading level 1 scales it by 0.8 to 5.4.
    EXPECT_EQ(HighlightStyle::paragraph(0, style), (ParagraphSpec{(1.45 - 1) * 15, 4, 0}));
    EXPECT_DOUBLE_EQ(HighlightStyle::paragraph(1, style).lineSpacing, (1.45 - 1) * 15 * 0.8);
    EXPECT_EQ(HighlightStyle::paragraph(2, style).spacingBefore, 6);
    EXPECT_EQ(HighlightStyle::paragraph(3, style).spacingBefore, 3);
    // (0.9 − 1) × 15 = −1.5, which becomes 0 for body text, while the level-4 heading gets 2.
    style.lineHeight = 0.9; // tighter than single: no negative spacing, headings keep 2 points
    EXPECT_EQ(HighlightStyle::paragraph(0, style).lineSpacing, 0);
    EXPECT_EQ(HighlightStyle::paragraph(4, style), (ParagraphSpec{2, 6, 3}));
}

TEST(HighlightStyle, ColoursAreThemeColoursAtAnOpacity) {
    const Theme& cobalt = Theme::find(u"cobalt");
    // Markers and secondary text are the theme's text colour at reduced opacity, and links use the
    // theme's link colour at full opacity.
    EXPECT_EQ(HighlightStyle::foreground(ColorRole::marker, cobalt), (ColorSpec{cobalt.text, 0.34}));
    EXPECT_EQ(HighlightStyle::foreground(ColorRole::secondary, cobalt), (ColorSpec{cobalt.text, 0.62}));
    EXPECT_EQ(HighlightStyle::foreground(ColorRole::link, cobalt), (ColorSpec{cobalt.link, 1.0}));
    EXPECT_EQ(HighlightStyle::background(BackgroundRole::code, cobalt), (ColorSpec{cobalt.text, 0.07}));
    EXPECT_EQ(HighlightStyle::background(BackgroundRole::tag, cobalt), (ColorSpec{cobalt.accent, 0.12}));
    EXPECT_EQ(HighlightStyle::background(BackgroundRole::highlight, cobalt),
              (ColorSpec{Rgba{230, 200, 74, 1.0}, 0.35}));
    // With no background role there is no colour at all, not a transparent one.
    EXPECT_EQ(HighlightStyle::background(BackgroundRole::none, cobalt), std::nullopt);
}

} // namespace
