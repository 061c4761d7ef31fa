/*
 * Checks EditHistory's grouping of undo steps through a small Editor. The Editor records each
 * change before applying it to its text, and it applies undo and redo results back to the text.
 * The tests cover which typed changes merge into one step, how deletions merge, that commands
 * stand alone, that a new change clears redo, and that no-op changes are not recorded.
 */
#include "editor/edithistory.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace kelp;
using Kind = EditHistory::Kind;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A text with its history, changed the way the editor changes it.
struct Editor {
    QString text;
    EditHistory history;

    // The change is recorded before the text is replaced, because the removed part is read from
    // the current text.
    void change(qsizetype position, qsizetype length, const QString& inserted, Kind kind) {
        history.record({position, text.mid(position, length), inserted}, kind);
        text.replace(position, length, inserted);
    }
    void apply(const std::optional<TextChange>& c) {
        ASSERT_TRUE(c);
        // Each change from undo or redo must name exactly the text now at its position. A history
        // out of step with the text fails here. Being an ASSERT in a void function, it also
        // returns before any replace.
        ASSERT_EQ(text.mid(c->position, c->removed.size()), c->removed);
        text.replace(c->position, c->removed.size(), c->inserted);
    }
    void undo() { apply(history.undo()); }
    void redo() { apply(history.redo()); }
};

TEST(EditHistory, TypingMergesUntilALineBreakOrABreak) {
    Editor e{s(u"ab"), {}};
    // The loop also visits the string's terminating zero, which the check skips, so "x", "y" and
    // "z" are typed one by one.
    for (const char16_t c : u"xyz")
        if (c)
            e.change(e.text.size(), 0, QString(QChar(c)), Kind::typing);
    e.change(e.text.size(), 0, s(u"\n"), Kind::typing);
    e.change(e.text.size(), 0, s(u"q"), Kind::typing);
    e.history.breakMerging(); // the caret moved
    e.change(0, 0, s(u"0"), Kind::typing);
    EXPECT_EQ(e.text, s(u"0abxyz\nq"));
    // The steps taken back are, in order: "0" (after breakMerging), "q", the line break, and the
    // merged "xyz".
    e.undo();
    EXPECT_EQ(e.text, s(u"abxyz\nq"));
    e.undo();
    EXPECT_EQ(e.text, s(u"abxyz\n"));
    e.undo();
    EXPECT_EQ(e.text, s(u"abxyz"));
    e.undo();
    EXPECT_EQ(e.text, s(u"ab"));
    EXPECT_FALSE(e.history.canUndo());
    // Two redos bring back "xyz" and then the line break, leaving "q" undone.
    e.redo();
    e.redo();
    EXPECT_EQ(e.text, s(u"abxyz\n"));
}

TEST(EditHistory, BackspaceAndDeleteMergeButNotWithTyping) {
    Editor e{s(u"abcdef"), {}};
    // Position 3 removes "d". Position 2 then removes "c", giving "abef", and the forward delete
    // at 2 removes "e", giving "abf". These three deletions merge into one step.
    e.change(3, 1, QString(), Kind::typing); // backspace after "abcd"
    e.change(2, 1, QString(), Kind::typing);
    e.change(2, 1, QString(), Kind::typing); // forward delete
    EXPECT_EQ(e.text, s(u"abf"));
    // Typing after deletions starts a step of its own, so the first undo takes back only "Z".
    e.change(2, 0, s(u"Z"), Kind::typing);
    e.undo();
    EXPECT_EQ(e.text, s(u"abf"));
    e.undo();
    EXPECT_EQ(e.text, s(u"abcdef"));
}

TEST(EditHistory, CommandsAreStepsOfTheirOwnAndANewChangeClearsRedo) {
    Editor e{s(u"word"), {}};
    e.change(4, 0, s(u"s"), Kind::typing);
    // The command replaces all five characters. As Kind::other it is a separate step from the
    // typed "s" before it and the "!" after it.
    e.change(0, 5, s(u"**words**"), Kind::other);
    e.change(9, 0, s(u"!"), Kind::typing); // does not join the command
    e.undo();
    EXPECT_EQ(e.text, s(u"**words**"));
    e.undo();
    EXPECT_EQ(e.text, s(u"words"));
    EXPECT_TRUE(e.history.canRedo());
    // Any new change after an undo empties the redo list, so the undone "s" cannot come back.
    e.change(0, 0, s(u"new "), Kind::other);
    EXPECT_FALSE(e.history.canRedo());
    EXPECT_FALSE(e.history.redo());
}

TEST(EditHistory, NoOpChangesAreNotRecorded) {
    EditHistory history;
    // Removing "a" and inserting "a" leaves the text unchanged, so nothing becomes undoable.
    history.record({3, s(u"a"), s(u"a")}, Kind::other);
    EXPECT_FALSE(history.canUndo());
}

} // namespace
