/*
 * Checks that HighlightAdapter carries a highlighter's DocumentStyle into a QTextDocument, as
 * layout format ranges per block plus block margins and line height. A first apply styles every
 * block. Later applies, with or without the changed line span that IncrementalHighlighter reports,
 * are expected to restyle only the blocks that changed. shown() writes every block out as text, so
 * an incrementally restyled document can be compared with a fresh one styled from scratch.
 * setStyle comes before apply in every case here.
 */
#include "editor/highlightadapter.h"
#include "editor/highlighter.h"
#include "editor/incrementalhighlighter.h"

#include "qtprinters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

// Builds a QString from a UTF-16 literal, so u"" text is written as is.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Every block's layout formats and block spacing, written out for comparison.
QStringList shown(const QTextDocument& document) {
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each line reads topMargin/bottomMargin/lineHeight: followed by one bracket per layout
        // range; an unset font size or weight prints 0.
        QString line = QStringLiteral("%1/%2/%3:")
                           .arg(block.blockFormat().topMargin())
                           .arg(block.blockFormat().bottomMargin())
                           .arg(block.blockFormat().lineHeight());
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const QTextCharFormat& f = range.format;
            line += QStringLiteral(" [%1+%2 %3 %4 %5 %6 %7]")
                        .arg(range.start)
                        .arg(range.length)
                        .arg(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0)
                        .arg(f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : 0)
                        .arg(f.foreground().color().name(QColor::HexArgb))
                        .arg(f.background().color().name(QColor::HexArgb))
                        .arg(f.fontUnderline() ? 1 : 0);
        }
        out << line;
    }
    return out;
}

TEST(HighlightAdapter, StylesARealDocumentAndRestylesOnlyChangedLines) {
    EditorStyle style;
    style.theme = Theme::find(u"paper");
    const QString text =
        s(u"# Title\nsome **bold** and `code`\n\n- [ ] task\n[link](https://kelp.app)\nplain");
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setPlainText(text);
    HighlightAdapter adapter(&document);
    adapter.setStyle(style, QPalette(), 1.0);
    IncrementalHighlighter highlighter;
    // The first apply gets no line range, and all six lines of the text are restyled.
    adapter.apply(highlighter.highlight(text));
    EXPECT_EQ(adapter.lastRestyledBlocks(), 6);

    const QTextBlock title = document.begin();
    // The heading line splits into two ranges: the '#' marker, drawn at about 34% alpha, then the
    // title at 26 points.
    ASSERT_EQ(title.layout()->formats().size(), 2);
    EXPECT_NEAR(title.layout()->formats()[0].format.foreground().color().alphaF(), 0.34,
                0.01); // the '#' marker
    EXPECT_EQ(title.layout()->formats()[1].format.fontPointSize(), 26.0);
    EXPECT_EQ(title.blockFormat().topMargin(), 6.0);
    // Only the heading gets a top margin; the paragraph after it has none, takes paragraphSpacing
    // below, and uses a fixed line distance.
    EXPECT_EQ(title.next().blockFormat().topMargin(), 0.0);
    EXPECT_EQ(title.next().blockFormat().bottomMargin(), style.paragraphSpacing);
    EXPECT_EQ(title.next().blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
    const QTextBlock link = document.findBlockByNumber(4);
    EXPECT_TRUE(link.layout()->formats()[1].format.fontUnderline());
    EXPECT_EQ(link.layout()->formats()[1].format.foreground().color(), QColor(0x2E, 0x7D, 0x6B));
    EXPECT_FALSE(document.isUndoAvailable());

    // One line edited through a cursor: only its block is restyled, and the document then shows what
    // a fresh document of the new text shows.
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" ==mark=="));
    // toRawText separates blocks with QChar::ParagraphSeparator; turning it back into \n gives the
    // highlighter the same text that setPlainText would take.
    QString edited = document.toRawText();
    edited.replace(QChar::ParagraphSeparator, u'\n');
    const DocumentStyle& restyled = highlighter.highlight(edited);
    ASSERT_TRUE(highlighter.changedLines());
    adapter.apply(restyled,
                  std::make_pair(highlighter.changedLines()->first, highlighter.changedLines()->last));
    EXPECT_EQ(adapter.lastRestyledBlocks(), 1);

    QTextDocument fresh;
    fresh.setPlainText(edited);
    HighlightAdapter freshAdapter(&fresh);
    freshAdapter.setStyle(style, QPalette(), 1.0);
    // The static highlight styles the edited text from nothing, as the reference the incremental
    // result must match range for range.
    freshAdapter.apply(Highlighter::highlight(edited));
    EXPECT_EQ(shown(document), shown(fresh));

    // Turning a line into a heading changes its spacing; the rest is left alone.
    cursor.setPosition(document.findBlockByNumber(5).position());
    cursor.insertText(QStringLiteral("## "));
    edited = document.toRawText();
    edited.replace(QChar::ParagraphSeparator, u'\n');
    adapter.apply(highlighter.highlight(edited));
    EXPECT_EQ(adapter.lastRestyledBlocks(), 1);
    EXPECT_EQ(document.findBlockByNumber(5).blockFormat().topMargin(), 6.0);
}

} // namespace
