/*
 * Drives a shown KelpTextView with real key and mouse events and checks the resulting text,
 * selection, styling, focus and undo steps. Selections are {start, length} pairs throughout.
 * Styling is read two ways: attributesAt gives the attributes the rules assigned to a position, or
 * null where none ran, and layoutFormatAt gives what the block layout draws. Together they show
 * that styling lives in layouts, not in the document's char formats. Each test builds its own
 * view, mostly through ShownView, which shows it and waits for exposure before loading text so
 * that character positions map to real on-screen points.
 */
#include "editor/kelptextview.h"
#include "editor/readablecolumn.h"
#include "editor/spellchecker.h"
#include "editorviews.h"

#include "qtprinters.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelp;
using kelp::test::layoutFormatAt;
using kelp::test::pointAtCharacter;

namespace {

// Builds a QString from a UTF-16 literal.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A shown text view holding `text`, caret at the end.
struct ShownView {
    KelpTextView view;
    // A failed exposure wait is only recorded here, and the test goes on.
    explicit ShownView(const QString& text, QSize size = QSize(800, 500)) {
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.loadText(text);
        view.setFocus();
        // A zero-length selection at text.size() is the caret after the last character.
        view.setSelection({text.size(), 0});
    }
};

TEST(KelpTextView, ReturnContinuesAndEndsLists) {
    // Return on "- milk" continues the list with "- ".
    ShownView v(s(u"- milk"));
    QTest::keyClick(&v.view, Qt::Key_Return);
    EXPECT_EQ(v.view.text(), s(u"- milk\n- "));
    QTest::keyClick(&v.view, Qt::Key_Return); // on the empty item: the list ends
    EXPECT_EQ(v.view.text(), s(u"- milk\n"));
    QTest::keyClicks(&v.view, QStringLiteral("9. nine"));
    // A numbered item continues with the next number: "9." is followed by "10. ", the marker
    // growing by one digit.
    QTest::keyClick(&v.view, Qt::Key_Return);
    EXPECT_EQ(v.view.text(), s(u"- milk\n9. nine\n10. "));
    QTest::keyClick(&v.view, Qt::Key_Return, Qt::ShiftModifier); // a plain line feed, no separator
    EXPECT_EQ(v.view.text(), s(u"- milk\n9. nine\n10. \n"));
}

// Tab and Shift+Tab move list items a level, one undo step each, with the caret on its text; outside
// a list Tab types a tab, and Shift+Tab never sends the focus away from the typing.
TEST(KelpTextView, TabAndShiftTabIndentListItems) {
    // The button before the view gives Shift+Tab a place to send focus, so the hasFocus() checks
    // can fail.
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* view = new KelpTextView(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    window.resize(700, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->loadText(s(u"- alpha\n- beta\n1. one\n- [ ] todo"));
    view->setFocus();

    struct Case {
        qsizetype caret;
        const char16_t* afterTab;
        qsizetype caretAfterTab;
    };
    // Each case is caret, text after Tab, caret after Tab; one level is two spaces before the
    // marker, so the caret moves by 2 (10 becomes 12), and Shift+Tab must restore both text and
    // caret. 32 is the full text length, so the last case starts at the very end.
    const Case cases[] = {
        {10, u"- alpha\n  - beta\n1. one\n- [ ] todo", 12}, // bullet, caret inside "beta"
        {18, u"- alpha\n- beta\n  1. one\n- [ ] todo", 20}, // numbered
        {32, u"- alpha\n- beta\n1. one\n  - [ ] todo", 34}, // to-do, caret at the end
    };
    for (const Case& c : cases) {
        view->setSelection({c.caret, 0});
        QTest::keyClick(view, Qt::Key_Tab);
        EXPECT_EQ(view->text(), s(c.afterTab));
        EXPECT_EQ(view->selection(), (TextSelection{c.caretAfterTab, 0}));
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(view->text(), s(u"- alpha\n- beta\n1. one\n- [ ] todo"));
        EXPECT_EQ(view->selection(), (TextSelection{c.caret, 0}));
        EXPECT_TRUE(view->hasFocus());
    }

    // Two levels deep and back, each an undo step of its own; typing goes on into the item.
    view->setSelection({12, 0});
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->text(), s(u"- alpha\n    - beta\n1. one\n- [ ] todo"));
    view->undo();
    EXPECT_EQ(view->text(), s(u"- alpha\n  - beta\n1. one\n- [ ] todo"));
    // "!" lands right after "beta", so after the undo the caret is still on that item's line.
    QTest::keyClicks(view, QStringLiteral("!"));
    EXPECT_EQ(view->text(), s(u"- alpha\n  - beta!\n1. one\n- [ ] todo"));

    // A selection over several items moves them all.
    view->loadText(s(u"- a\n- b\ntext"));
    view->setFocus();
    // {0, 7} covers "- a\n- b"; both items gain two spaces, so the start moves from 0 to 2 and the
    // length grows from 7 to 9 by the second item's indent.
    view->setSelection({0, 7});
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->text(), s(u"  - a\n  - b\ntext"));
    EXPECT_EQ(view->selection(), (TextSelection{2, 9}));

    // Outside a list: Tab is a tab, Shift+Tab changes nothing and keeps the focus; typing still lands.
    view->setSelection({16, 0});
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->text(), s(u"  - a\n  - b\ntext\t"));
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab is sent both as Key_Backtab and as Key_Tab with Shift; neither may change the text
    // or move focus.
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClicks(view, QStringLiteral("x"));
    EXPECT_EQ(view->text(), s(u"  - a\n  - b\ntext\tx"));
}

// A to-do line whose text holds inline code keeps its box styling and, when done, its strike-through.
TEST(KelpTextView, ChecklistWithInlineCodeKeepsItsBox) {
    // Position 3 is inside the first line's "[ ]".
    ShownView v(s(u"- [ ] third with `code`\n- [x] done with `code`"));
    const TextAttributes* box = v.view.attributesAt(3);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->pointingHand);
    EXPECT_EQ(box->font, FontRole::checkbox);
    // 23 is the first line's length, so the second line starts at 24: done + 8 falls in "done" and
    // done + 18 in "code".
    const qsizetype done = 23;
    const TextAttributes* doneText = v.view.attributesAt(done + 8);
    ASSERT_NE(doneText, nullptr);
    EXPECT_TRUE(doneText->strikethrough);
    EXPECT_EQ(doneText->foreground, ColorRole::secondary);
    const TextAttributes* doneCode = v.view.attributesAt(done + 18);
    ASSERT_NE(doneCode, nullptr);
    EXPECT_EQ(doneCode->font, FontRole::code);
    EXPECT_TRUE(doneCode->strikethrough);
    // The strike-through reaches the drawn layout, not only the attributes.
    EXPECT_TRUE(layoutFormatAt(v.view, done + 8).fontStrikeOut());
    // The click inside the box still toggles it when the line holds a code span.
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 3));
    EXPECT_TRUE(v.view.text().startsWith(u"- [x] third"));
}

// Hovering a link says how to open it, or, for one that never opens, that it does not and why.
TEST(KelpTextView, LinkToolTipSaysWhetherItOpens) {
    EXPECT_EQ(KelpTextView::linkToolTip(QStringLiteral("https://example.com")),
              QStringLiteral("Ctrl+click to open"));
    EXPECT_EQ(KelpTextView::linkToolTip(QStringLiteral("mailto:a@b.c")),
              QStringLiteral("Ctrl+click to open"));
    // Each of these targets gets a tip that says it does not open and mentions mailto.
    for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "notes://x"}) {
        const QString tip = KelpTextView::linkToolTip(QString::fromLatin1(target));
        EXPECT_TRUE(tip.contains(QStringLiteral("does not open"))) << target;
        EXPECT_TRUE(tip.contains(QStringLiteral("mailto"))) << target;
    }
    // An empty target gives an empty tip.
    EXPECT_EQ(KelpTextView::linkToolTip(QString()), QString());
}

// A long note is styled a part at a time when it opens: the top at once, the rest in the next turns
// of the event loop; lines that an edit pushes down in the meantime are styled all the same.
TEST(KelpTextView, ALongNoteIsStyledTopFirstThenWhole) {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 with **bold** words\n").arg(i, 4, 10, QChar(u'0'));
    ShownView v(text);
    const auto boldAtLine = [&](int line) {
        const QTextBlock block = v.view.document()->findBlockByNumber(line);
        return layoutFormatAt(v.view, block.position() + 17).font().bold();
    };
    // Loading again right before the checks means no event-loop turn has run since this load.
    v.view.loadText(text);
    EXPECT_TRUE(boldAtLine(0));
    EXPECT_TRUE(boldAtLine(100));
    EXPECT_FALSE(boldAtLine(2999)); // not yet, and the rules have not even run there
    // Null attributes show the rules have not yet run on the last line at all, not merely that its
    // layout is unstyled.
    EXPECT_EQ(v.view.attributesAt(v.view.document()->findBlockByNumber(2999).position() + 17), nullptr);
    v.view.setSelection({0, 0});
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&v.view, Qt::Key_Return); // five lines come before everything
    // After five Returns at the start, the old last line (2999) is block 3004; styling may take up
    // to 10 s of event-loop turns to reach it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boldAtLine(3004); }, 10000));
    // Every shifted line from 5 to 3004 must be bold, so lines pushed down while styling was under
    // way were not skipped.
    for (int line = 5; line < 3005; ++line)
        ASSERT_TRUE(boldAtLine(line)) << line;
}

TEST(KelpTextView, PlainClickOnABoxTogglesIt) {
    ShownView v(s(u"- [ ] buy\nnext"));
    // Position 3 is inside "[ ]" and position 2 is the '['; a plain click on either toggles the
    // box.
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 3));
    EXPECT_EQ(v.view.text(), s(u"- [x] buy\nnext"));
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 2));
    EXPECT_EQ(v.view.text(), s(u"- [ ] buy\nnext"));
    // With Ctrl (the command key), or as the second click of a double click: the usual handling.
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAtCharacter(v.view, 3));
    // The double click is built and sent straight to the viewport; after the Ctrl click and this
    // event the box must still read unchecked.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, pointAtCharacter(v.view, 3),
                            v.view.viewport()->mapToGlobal(pointAtCharacter(v.view, 3)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.view.viewport(), &doubleClick);
    EXPECT_EQ(v.view.text(), s(u"- [ ] buy\nnext"));
    // A click on the words places the caret.
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 7));
    EXPECT_EQ(v.view.text(), s(u"- [ ] buy\nnext"));
    // Read-only views never toggle.
    v.view.setReadOnly(true);
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 3));
    EXPECT_EQ(v.view.text(), s(u"- [ ] buy\nnext"));
}

TEST(KelpTextView, CtrlBWrapsTheSelectionOrInsertsAPairAndUndoRestores) {
    ShownView v(s(u"a word"));
    // {2, 4} selects "word"; after wrapping, the selection {4, 4} still covers "word", moved past
    // the two asterisks.
    v.view.setSelection({2, 4});
    QTest::keyClick(&v.view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v.view.text(), s(u"a **word**"));
    EXPECT_EQ(v.view.selection(), (TextSelection{4, 4}));
    QTest::keyClick(&v.view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v.view.text(), s(u"a word"));
    // With only a caret, Ctrl+B inserts "****" and puts the caret between the pairs, at 8.
    v.view.setSelection({6, 0});
    QTest::keyClick(&v.view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v.view.text(), s(u"a word****"));
    EXPECT_EQ(v.view.selection(), (TextSelection{8, 0}));
    QTest::keyClicks(&v.view, QStringLiteral("x"));
    EXPECT_EQ(v.view.text(), s(u"a word**x**"));

    // The history holds wrap, unwrap, pair, typed "x": undo removes "x", then the pair, the unwrap
    // and the wrap, leaving nothing to undo; redo brings the wrap back.
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.view.text(), s(u"a word****"));
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.view.text(), s(u"a word"));
    EXPECT_FALSE(v.view.canUndo());
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v.view.text(), s(u"a **word**"));
}

TEST(KelpTextView, CommandsAndTypingDoNothingWhenReadOnly) {
    ShownView v(s(u"word"));
    v.view.setReadOnly(true);
    v.view.setSelection({0, 4});
    v.view.toggleBold();
    QTest::keyClick(&v.view, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(&v.view, QStringLiteral("x"));
    // applyEdit reports false instead of changing a read-only view.
    EXPECT_FALSE(v.view.applyEdit(TextEdit{0, 0, s(u"y"), std::nullopt}));
    EXPECT_EQ(v.view.text(), s(u"word"));
}

TEST(KelpTextView, TypingAfterABoldWordContinuesInTheBodyStyle) {
    ShownView v(s(u"**bold**"));
    QTest::keyClicks(&v.view, QStringLiteral(" plain"));
    // Position 4 is inside "bold", and position 10 is in the typed " plain", which is neither
    // drawn styled nor given attributes.
    EXPECT_TRUE(layoutFormatAt(v.view, 4).font().bold());
    EXPECT_EQ(layoutFormatAt(v.view, 10), QTextCharFormat());
    EXPECT_EQ(v.view.attributesAt(10), nullptr);
    QTextCursor cursor(v.view.document());
    // The cursor's char format reads what the document stores, which must not be bold even right
    // after a bold word.
    cursor.setPosition(11);
    EXPECT_FALSE(cursor.charFormat().font().bold()); // nothing styled went into the document
}

TEST(KelpTextView, CtrlClickOpensOnlySafeLinks) {
    ShownView v(s(u"[site](https://kelp.app) [bad](javascript:alert(1)) [file](file:///etc/passwd)"));
    std::vector<QUrl> opened;
    v.view.setLinkOpener([&](const QUrl& url) { opened.push_back(url); });
    // Positions 2, 27 and 54 fall in the texts of the three links; of the Ctrl clicks only the
    // https link reaches the opener.
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, pointAtCharacter(v.view, 2));
    EXPECT_TRUE(opened.empty()); // a plain click edits
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAtCharacter(v.view, 2));
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAtCharacter(v.view, 27));
    QTest::mouseClick(v.view.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAtCharacter(v.view, 54));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://kelp.app")));
}

TEST(KelpTextView, ReadableColumnInsets) {
    KelpTextView view;
    // Pixels per point: the view is sized in points, and the frame margins come back in pixels.
    const double ppp = view.logicalDpiX() / 72.0;
    view.resize(int(1200 * ppp), 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_NEAR(view.sideInset(), 230, 1);
    EXPECT_NEAR(view.document()->rootFrame()->frameFormat().leftMargin(), 230 * ppp, 2);
    // The top margin is the fixed vertical inset in points, turned into pixels.
    EXPECT_EQ(view.document()->rootFrame()->frameFormat().topMargin(), ReadableColumn::kVerticalInset * ppp);
    view.resize(int(780 * ppp), 400);
    // At 780 points the computed inset falls back to the minimum side inset.
    EXPECT_EQ(view.sideInset(), ReadableColumn::kMinimumSideInset);
    view.setMaxReadableWidth(500);
    // With a 500-point column, (780 − 500) / 2 = 140 points on each side.
    EXPECT_NEAR(view.sideInset(), 140, 1);
}

// Marks exactly the words in bad as wrong, suggests the word with "!" added, and learning a word
// removes it from bad, so the tests can watch each menu action take effect.
class FakeChecker : public SpellChecker {
public:
    bool isAvailable() const override { return true; }
    bool isCorrect(const QString& word) override { return !bad.contains(word); }
    QStringList suggestions(const QString& word) override { return {word + QStringLiteral("!")}; }
    void addToDictionary(const QString& word) override { bad.remove(word); }
    QSet<QString> bad{QStringLiteral("teh"), QStringLiteral("wrod")};
};

TEST(KelpTextView, SpellCheckingUnderlinesWithoutTouchingTheStyling) {
    ShownView v(s(u"**teh** cat `wrod`"));
    auto checker = std::make_shared<FakeChecker>();
    v.view.setSpellChecker(checker);
    v.view.setSpellCheckingEnabled(true);
    v.view.checkSpellingNow();
    // {2, 3} is "teh" inside the bold markers; "wrod" inside the code span is not reported.
    ASSERT_EQ(v.view.misspellings(), (std::vector<TextSelection>{{2, 3}})); // code is not checked
    ASSERT_EQ(v.view.extraSelections().size(), 1);
    // The misspelling is shown as an extra selection with the spell-check underline, leaving the
    // bold layout format in place.
    EXPECT_EQ(v.view.extraSelections()[0].format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    EXPECT_TRUE(layoutFormatAt(v.view, 3).font().bold());

    // Checking runs by itself a moment after typing.
    QTest::keyClicks(&v.view, QStringLiteral(" wrod"));
    // No explicit check here: a timer is expected to run it within 5 s of the typed " wrod".
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.view.misspellings().size() == 2; }, 5000));

    v.view.setSpellCheckingEnabled(false);
    EXPECT_TRUE(v.view.misspellings().empty());
    EXPECT_TRUE(v.view.extraSelections().isEmpty());
    // With checking off, typing and a 300 ms wait still report nothing.
    QTest::keyClicks(&v.view, QStringLiteral(" teh"));
    QTest::qWait(300);
    EXPECT_TRUE(v.view.misspellings().empty());
}

TEST(KelpTextView, ContextMenuOffersSuggestionsAndLearnsWords) {
    ShownView v(s(u"one teh two wrod"));
    auto checker = std::make_shared<FakeChecker>();
    v.view.setSpellChecker(checker);
    v.view.checkSpellingNow();
    ASSERT_EQ(v.view.misspellings().size(), 2u);
    auto actionNamed = [](QMenu& menu, const QString& text) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };
    // Position 5 is in "teh"; the menu offers the fake suggestion "teh!".
    std::unique_ptr<QMenu> menu(v.view.createEditorContextMenu(pointAtCharacter(v.view, 5)));
    QAction* suggestion = actionNamed(*menu, QStringLiteral("teh!"));
    ASSERT_NE(suggestion, nullptr);
    suggestion->trigger();
    EXPECT_EQ(v.view.text(), s(u"one teh! two wrod"));
    // The suggestion changed the text, so misspellings are computed again before the next menu.
    v.view.checkSpellingNow();
    // Position 15 is in "wrod" of "one teh! two wrod"; the learn action is found by its object
    // name.
    menu.reset(v.view.createEditorContextMenu(pointAtCharacter(v.view, 15)));
    auto* learn = menu->findChild<QAction*>(QStringLiteral("actionAddToDictionary"));
    ASSERT_NE(learn, nullptr);
    learn->trigger();
    EXPECT_FALSE(checker->bad.contains(QStringLiteral("wrod")));
    EXPECT_EQ(v.view.misspellings().size(), 1u); // "teh" before the "!" is still wrong
    // Away from a misspelled word: no spelling entries, undo first.
    menu.reset(v.view.createEditorContextMenu(pointAtCharacter(v.view, 1)));
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Undo"));
    EXPECT_TRUE(menu->actions().front()->isEnabled());
}

TEST(KelpTextView, CopiesPlainText) {
    ShownView v(s(u"# Head\n**b**"));
    v.view.selectAll();
    v.view.copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard gets the markdown source as plain text, without an HTML form.
    EXPECT_EQ(data->text(), s(u"# Head\n**b**"));
    EXPECT_FALSE(data->hasHtml());
}

} // namespace
