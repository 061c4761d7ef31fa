/*
 * Tests MarkdownEditor, which takes a Value through update() and shows it in its KelpTextView,
 * emitting textEdited only for the user's own edits. An update with a new note ID starts fresh,
 * resetting caret, scroll and undo history, while new text for the same ID is merged in and keeps
 * caret and history. Styling, heading spacing and style changes stay out of the undo history. The
 * file also checks the find bar, a themed render of a sample note, and HunspellChecker with its
 * personal word list.
 */
#include "editor/findbar.h"
#include "editor/hunspellchecker.h"
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "editorviews.h"

#include "qtprinters.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace kelp;
using kelp::test::layoutFormatAt;

namespace {

// Builds a QString from a UTF-16 literal.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Only ID and text are set; tests change editable, focus or style on the result where they matter.
MarkdownEditor::Value note(const QString& id, const QString& text) {
    MarkdownEditor::Value value;
    value.noteID = id;
    value.text = text;
    return value;
}

struct ShownEditor {
    MarkdownEditor editor;
    ShownEditor() {
        // 300 pixels high, so the 200 lines of longText() need scrolling.
        editor.resize(800, 300);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    KelpTextView& view() { return *editor.textView(); }
};

QString longText() {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

TEST(MarkdownEditor, LoadingANoteStartsFresh) {
    ShownEditor e;
    e.editor.update(note(s(u"A"), longText()));
    // Caret, scroll position and a typed undo step are all set up for the next note load to clear.
    e.view().setSelection({500, 0});
    e.view().verticalScrollBar()->setValue(e.view().verticalScrollBar()->maximum());
    QTest::keyClicks(&e.view(), QStringLiteral("typed"));
    ASSERT_TRUE(e.view().canUndo());

    QSignalSpy written(&e.editor, &MarkdownEditor::textEdited);
    e.editor.update(note(s(u"B"), s(u"other note")));
    EXPECT_EQ(e.view().text(), s(u"other note"));
    EXPECT_EQ(e.view().selection(), (TextSelection{0, 0}));
    EXPECT_EQ(e.view().verticalScrollBar()->value(), 0);
    EXPECT_FALSE(e.view().canUndo());
    EXPECT_EQ(e.editor.loadedNoteID(), s(u"B"));
    EXPECT_EQ(written.count(), 0); // loading writes nothing back
}

TEST(MarkdownEditor, HeadingLayoutReachesTheLayoutButNotTheUndoHistory) {
    ShownEditor e;
    e.editor.update(note(s(u"A"), QString()));
    KelpTextView& view = e.view();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("# Title"));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, QStringLiteral("body"));
    ASSERT_EQ(view.text(), s(u"# Title\nbody"));

    const QTextBlock heading = view.document()->begin();
    const QTextBlock body = heading.next();
    const QFont titleFont = layoutFormatAt(view, 3).font();
    // The heading text is drawn at 26 points, bold, with a top margin and a taller line than the
    // body.
    EXPECT_EQ(titleFont.pointSizeF(), 26.0);
    EXPECT_EQ(titleFont.weight(), QFont::Bold);
    EXPECT_GT(heading.blockFormat().topMargin(), 0);
    EXPECT_GT(heading.layout()->boundingRect().height(), body.layout()->boundingRect().height());
    EXPECT_EQ(body.blockFormat().topMargin(), 0);
    EXPECT_GT(body.blockFormat().lineHeight(), 0); // line height 1.45 adds space between lines
    // The document's own undo stack stays empty, yet three Ctrl+Z steps work below, so the view
    // keeps the user's history apart from styling.
    EXPECT_FALSE(view.document()->isUndoAvailable());

    // Three steps, all the user's: the title, the line break, the body.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), s(u"# Title\n"));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), s(u"# Title"));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QString());
    EXPECT_FALSE(view.canUndo());
    EXPECT_EQ(view.document()->begin().blockFormat().topMargin(), 0); // the heading spacing went too
}

TEST(MarkdownEditor, OutsideChangesKeepTheCaretAndTheHistory) {
    ShownEditor e;
    e.editor.update(note(s(u"A"), s(u"hello world")));
    e.view().setSelection({11, 0});
    QTest::keyClicks(&e.view(), QStringLiteral("!"));
    QSignalSpy written(&e.editor, &MarkdownEditor::textEdited);
    bool updatingSeen = false;
    // Records whether the editor marks itself updating at the moment its view reports the outside
    // change.
    QObject::connect(e.editor.textView(), &KelpTextView::textEdited, &e.editor,
                     [&] { updatingSeen = e.editor.isUpdating(); });

    e.view().setSelection({6, 0});
    e.editor.update(note(s(u"A"), s(u"hello brave new world!")));
    EXPECT_EQ(e.view().text(), s(u"hello brave new world!"));
    // Text was added at the caret, and the caret stays at 6.
    EXPECT_EQ(e.view().selection(), (TextSelection{6, 0}));
    EXPECT_TRUE(updatingSeen);
    // The outside change is not written back, and the user's earlier "!" step is still undoable.
    EXPECT_EQ(written.count(), 0);
    EXPECT_TRUE(e.view().canUndo());

    e.view().setSelection({20, 0});
    e.editor.update(note(s(u"A"), s(u"hello")));
    EXPECT_EQ(e.view().selection(), (TextSelection{5, 0})); // the text got shorter: at its end

    // Line endings alone are no change.
    e.editor.update(note(s(u"A"), s(u"hel\r\nlo")));
    e.editor.update(note(s(u"A"), s(u"hel\r\nlo")));
    EXPECT_EQ(e.view().text(), s(u"hel\nlo"));
}

TEST(MarkdownEditor, WritesTheUsersEditsBackAndFollowsEditability) {
    ShownEditor e;
    e.editor.update(note(s(u"A"), s(u"- a")));
    QSignalSpy written(&e.editor, &MarkdownEditor::textEdited);
    e.view().setFocus();
    e.view().setSelection({3, 0});
    // Return after "- a" continues the list, and that one edit is written back with the full new
    // text.
    QTest::keyClick(&e.view(), Qt::Key_Return);
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.last().at(0).toString(), s(u"- a\n- "));

    MarkdownEditor::Value readOnly = note(s(u"A"), s(u"- a\n- "));
    readOnly.editable = false;
    // editable false makes the view read-only, and typing then writes nothing back.
    e.editor.update(readOnly);
    EXPECT_TRUE(e.view().isReadOnly());
    QTest::keyClicks(&e.view(), QStringLiteral("x"));
    EXPECT_EQ(written.count(), 1);
    readOnly.editable = true;
    e.editor.update(readOnly);
    EXPECT_FALSE(e.view().isReadOnly());
}

TEST(MarkdownEditor, FocusPutsTheCaretAtTheEndOfTheFirstLine) {
    ShownEditor e;
    QSignalSpy focused(&e.editor, &MarkdownEditor::focused);
    MarkdownEditor::Value value = note(s(u"A"), s(u"Title line\nbody"));
    value.focus = true;
    e.editor.update(value);
    // The focused signal comes one event-loop turn later, so the count is still 0 right after
    // update().
    EXPECT_EQ(focused.count(), 0); // deferred by one turn of the event loop
    ASSERT_TRUE(focused.wait(2000));
    // 10 is the length of "Title line", the end of the first line.
    EXPECT_EQ(e.view().selection(), (TextSelection{10, 0}));
    EXPECT_TRUE(e.view().hasFocus());
}

TEST(MarkdownEditor, AStyleChangeRestylesWithoutAnUndoStep) {
    ShownEditor e;
    e.editor.update(note(s(u"A"), s(u"# Title")));
    EXPECT_EQ(layoutFormatAt(e.view(), 3).font().pointSizeF(), 26.0);
    MarkdownEditor::Value bigger = note(s(u"A"), s(u"# Title"));
    // A larger base size and another theme: the heading goes from 26 to 35 points and the view's
    // Base colour follows the theme.
    bigger.style.fontSize = 20;
    bigger.style.theme = Theme::find(u"cobalt");
    e.editor.update(bigger);
    EXPECT_EQ(layoutFormatAt(e.view(), 3).font().pointSizeF(), 35.0);
    EXPECT_EQ(e.view().palette().color(QPalette::Base), QColor(0x19, 0x35, 0x49));
    EXPECT_FALSE(e.view().canUndo());
}

TEST(MarkdownEditor, FindBarCountsAndCyclesThroughMatches) {
    ShownEditor e;
    // Matching ignores case: "milk" at 0, "Milk" at 6, "milk" at 20.
    e.editor.update(note(s(u"A"), s(u"milk, Milk and more milk")));
    e.view().setFocus();
    e.view().setSelection({0, 0});
    QTest::keyClick(&e.view(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(e.editor.findBar()->isVisible());
    QTest::keyClicks(e.editor.findBar()->field(), QStringLiteral("milk"));
    // Typing the query selects the first match at or after the caret and highlights all three as
    // extra selections.
    EXPECT_EQ(e.view().selection(), (TextSelection{0, 4}));
    EXPECT_EQ(e.editor.findBar()->matchCountText(), s(u"1 of 3"));
    EXPECT_EQ(e.view().extraSelections().size(), 3);
    QTest::keyClick(e.editor.findBar()->field(), Qt::Key_Return);
    EXPECT_EQ(e.view().selection(), (TextSelection{6, 4}));
    EXPECT_EQ(e.editor.findBar()->matchCountText(), s(u"2 of 3"));
    // Two steps back go from match 2 to 1, then wrap round to 3.
    QTest::keyClick(e.editor.findBar()->field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(e.editor.findBar()->field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(e.editor.findBar()->matchCountText(), s(u"3 of 3"));
    // Typed text adds to the field, giving "milkshake", which matches nothing.
    QTest::keyClicks(e.editor.findBar()->field(), QStringLiteral("shake"));
    EXPECT_EQ(e.editor.findBar()->matchCountText(), s(u"No matches"));
    // Escape hides the bar and removes the match highlights.
    QTest::keyClick(e.editor.findBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(e.editor.findBar()->isVisible());
    EXPECT_TRUE(e.view().extraSelections().isEmpty());
}

// Renders a sample note; with KELP_EDITOR_SNAPSHOT=<file.png> the picture is kept for a person to look at.
TEST(MarkdownEditor, RendersASampleNoteInTheTheme) {
    MarkdownEditor editor;
    editor.resize(900, 700);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    MarkdownEditor::Value value = note(
        s(u"A"),
        s(u"# Weekly plan\n\nSome **bold** words, *italic* ones, `inline code`, ==highlighted== and "
          u"~~struck~~ text, with a [link](https://kelp.app) and #tags or #reading list# in it. Teh "
          u"misspelled word is underlined.\n\n## Groceries\n- [ ] milk\n- [x] bread\n  - nested item\n"
          u"1. first\n2. second\n\n> A quote that runs long enough to wrap onto a second line inside the "
          u"readable column of the editor.\n\n```\nlet x = 42 // #notatag\n```\n---\n### Small heading\n"
          u"Plain paragraph after it.\n"));
    value.style.theme = Theme::find(u"paper");
    editor.update(value);
    // checkSpellingNow runs the check at once rather than waiting for its timer, so the grab below
    // shows the underline.
    editor.textView()->checkSpellingNow();
    const QImage image = editor.grab().toImage();
    // The picture is saved only when the variable names a path.
    if (const QString path = qEnvironmentVariable("KELP_EDITOR_SNAPSHOT"); !path.isEmpty())
        image.save(path);
    // A pixel near the bottom-left corner, away from the text, must be the theme's background
    // colour.
    EXPECT_EQ(image.pixelColor(5, image.height() - 5), QColor(0xF7, 0xF3, 0xEA)); // the theme's background
    EXPECT_EQ(editor.textView()->misspellings().size(), 1u);
}

TEST(HunspellChecker, ChecksSuggestsAndRemembersAddedWords) {
    // The test is skipped when no en_US dictionary is found.
    if (HunspellChecker::dictionaryPath(QStringLiteral("en_US")).isEmpty())
        GTEST_SKIP() << "hunspell-en-us is not installed";
    // A personal word list in a fresh temporary folder, so earlier runs cannot have added words.
    const QString words = QDir(kelp::test::makeTempFolder()).filePath(QStringLiteral("Spelling Words.txt"));
    {
        HunspellChecker checker(QStringLiteral("en_US"), words);
        ASSERT_TRUE(checker.isAvailable());
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("garden")));
        // A word with a typographic apostrophe (U+2019) counts as correct.
        EXPECT_TRUE(checker.isCorrect(s(u"don\u2019t")));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("gardne")));
        EXPECT_TRUE(checker.suggestions(QStringLiteral("gardne")).contains(QStringLiteral("garden")));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("Kelpish")));
        checker.addToDictionary(QStringLiteral("Kelpish"));
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("Kelpish")));
    }
    // The first checker is gone; a new one reading the same word list still accepts the added
    // word, so added words are kept in that file.
    HunspellChecker again(QStringLiteral("en_US"), words);
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Kelpish")));
    HunspellChecker missing(QStringLiteral("xx_NOPE"), words);
    EXPECT_FALSE(missing.isAvailable());
    // Without a dictionary the checker reports every word as correct, so nothing gets marked.
    EXPECT_TRUE(missing.isCorrect(QStringLiteral("anything")));
}

} // namespace
