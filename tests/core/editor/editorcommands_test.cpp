/*
 * Table-driven tests for EditorCommands. In each case the caret or selection is written into the
 * text: "|" marks a caret and "{…}" marks a selection. parseBraces splits that text into plain
 * text and a TextSelection. After a command, the returned TextEdit is applied with apply, and
 * renderBraces writes the resulting selection back in the same notation, so whole strings can be
 * compared. The tables cover formatting, list continuation on Return, list indentation, and
 * checkbox clicks. Two single tests cover toggling a box twice and clamping a selection that is
 * out of range.
 */
#include "editor/editorcommands.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace kelp;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The test name comes from each case's name field, so every name in a table must be unique and
// made only of letters, digits and underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

QString apply(const QString& text, const TextEdit& edit) {
    QString out = text;
    // Replaces length characters from start with the edit's replacement. Any selection the edit
    // carries is ignored here.
    return out.replace(edit.start, edit.length, edit.replacement);
}

struct FormatCase {
    const char* name;
    FormatCommand command;
    QString before; // "|" caret or "{...}" selection, written with braces so brackets stay text
    QString after;
};

// The caret mark wins if present. Otherwise the text must hold both braces, and only the first of
// each counts.
std::pair<QString, TextSelection> parseBraces(const QString& marked) {
    QString text = marked;
    const qsizetype caret = text.indexOf(u'|');
    if (caret >= 0) {
        text.remove(caret, 1);
        return {text, TextSelection{caret, 0}};
    }
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    // The closing brace is removed first so the opening brace's index stays valid. For "a {word}
    // b", open is 2 and close is 7, giving the selection {2, 4} in "a word b".
    text.remove(close, 1);
    text.remove(open, 1);
    return {text, TextSelection{open, close - open - 1}};
}

QString renderBraces(const QString& text, TextSelection selection) {
    QString out = text;
    if (selection.length == 0)
        return out.insert(selection.location, u'|');
    // The closing brace goes in first, so the selection's location is still right when the opening
    // brace is inserted.
    out.insert(selection.end(), u'}');
    return out.insert(selection.location, u'{');
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, ReplacesAndSelects) {
    const FormatCase& c = GetParam();
    const auto [text, selection] = parseBraces(c.before);
    const TextEdit edit = EditorCommands::format(c.command, text, selection);
    // Every format command must return a selection. Without one, rendering the result would be
    // meaningless.
    ASSERT_TRUE(edit.selection);
    EXPECT_EQ(renderBraces(apply(text, edit), *edit.selection), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FormatTable,
    ::testing::Values(
        FormatCase{"boldWraps", FormatCommand::bold, s(u"a {word} b"), s(u"a **{word}** b")},
        FormatCase{"boldUnwraps", FormatCommand::bold, s(u"a **{word}** b"), s(u"a {word} b")},
        FormatCase{"boldEmptyInsertsPair", FormatCommand::bold, s(u"ab|"), s(u"ab**|**")},
        FormatCase{"boldEmptyTwiceRemovesPair", FormatCommand::bold, s(u"ab**|**"), s(u"ab|")},
        FormatCase{"markerAtTextStartOnlyBefore", FormatCommand::bold, s(u"**{w}*"), s(u"****{w}***")},
        FormatCase{"italic", FormatCommand::italic, s(u"{x}"), s(u"*{x}*")},
        FormatCase{"italicInsideBoldUnwrapsOneStar", FormatCommand::italic, s(u"**{x}**"), s(u"*{x}*")},
        FormatCase{"strike", FormatCommand::strike, s(u"{x}"), s(u"~~{x}~~")},
        FormatCase{"highlight", FormatCommand::highlight, s(u"{x}"), s(u"=={x}==")},
        FormatCase{"code", FormatCommand::code, s(u"{x}"), s(u"`{x}`")},
        FormatCase{"linkOfAddress", FormatCommand::link, s(u"see {https://kelp.app} now"),
                   s(u"see [|](https://kelp.app) now")},
        FormatCase{"linkOfWords", FormatCommand::link, s(u"{docs}"), s(u"[docs]({https://})")},
        FormatCase{"linkEmpty", FormatCommand::link, s(u"a|"), s(u"a[]({https://})")},
        FormatCase{"h2OnH1", FormatCommand::heading2, s(u"# Ti|tle"), s(u"## Title|")},
        FormatCase{"h2TogglesOff", FormatCommand::heading2, s(u"## Ti|tle"), s(u"Title|")},
        FormatCase{"h1OnThreeLines", FormatCommand::heading1, s(u"{a\nb\nc}\nd"), s(u"# a\n# b\n# c|\nd")},
        FormatCase{"selectionEndingAfterBreakStaysOnItsLine", FormatCommand::heading1, s(u"{a\n}b"),
                   s(u"# a|\nb")},
        FormatCase{"headingKeepsLineBreak", FormatCommand::heading3, s(u"x|\ny"), s(u"### x|\ny")},
        FormatCase{"headingOnEmptyText", FormatCommand::heading1, s(u"|"), s(u"# |")},
        FormatCase{"headingOnLastEmptyLine", FormatCommand::heading1, s(u"a\n|"), s(u"a\n# |")},
        FormatCase{"bareHashBecomesHeading", FormatCommand::heading1, s(u"#|"), s(u"# |")},
        FormatCase{"sevenHashesAreNoHeading", FormatCommand::heading1, s(u"####### x|"), s(u"# ####### x|")},
        FormatCase{"todoFromStar", FormatCommand::todo, s(u"* buy|"), s(u"- [ ] buy|")},
        FormatCase{"todoOffKeepsIndent", FormatCommand::todo, s(u"  - [x] done|"), s(u"  done|")},
        FormatCase{"todoOnPlain", FormatCommand::todo, s(u"\tplan|"), s(u"\t- [ ] plan|")},
        FormatCase{"bulletOff", FormatCommand::bullet, s(u"- a|"), s(u"a|")},
        FormatCase{"bulletOn", FormatCommand::bullet, s(u"a|"), s(u"- a|")},
        FormatCase{"bulletBeforeChecklist", FormatCommand::bullet, s(u"- [ ] a|"), s(u"- - [ ] a|")}),
    caseName<FormatCase>);

struct ReturnCase {
    const char* name;
    QString before;
    // Without a value, continueList must return nothing, and Return is left to the editor as plain
    // input.
    std::optional<QString> after; // none: a plain Return
};

class ReturnTable : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnTable, ContinuesOrEndsLists) {
    const ReturnCase& c = GetParam();
    const auto [text, selection] = parseBraces(c.before);
    const std::optional<TextEdit> edit = EditorCommands::continueList(text, selection);
    ASSERT_EQ(edit.has_value(), c.after.has_value());
    if (edit) {
        ASSERT_TRUE(edit->selection);
        EXPECT_EQ(renderBraces(apply(text, *edit), *edit->selection), *c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ReturnTable,
    ::testing::Values(ReturnCase{"bullet", s(u"  - milk|"), s(u"  - milk\n  - |")},
                      ReturnCase{"number", s(u"9. nine|"), s(u"9. nine\n10. |")},
                      ReturnCase{"leadingZeros", s(u"007. x|"), s(u"007. x\n8. |")},
                      ReturnCase{"checklistOpensBox", s(u"- [x] done|"), s(u"- [x] done\n- [ ] |")},
                      ReturnCase{"starChecklist", s(u"* [ ] a|\nb"), s(u"* [ ] a\n* [ ] |\nb")},
                      ReturnCase{"quote", s(u"> quoted|"), s(u"> quoted\n> |")},
                      ReturnCase{"midLineSplits", s(u"- ab|cd"), s(u"- ab\n- |cd")},
                      ReturnCase{"emptyBulletEnds", s(u"a\n- |\nb"), s(u"a\n|\nb")},
                      ReturnCase{"emptyNumberEnds", s(u"3. |"), s(u"|")},
                      ReturnCase{"emptyChecklistEnds", s(u"- [ ] |"), s(u"|")},
                      ReturnCase{"emptyQuoteWithSpacesEnds", s(u"> \t |"), s(u"|")},
                      ReturnCase{"selectionIsPlain", s(u"- {milk}"), std::nullopt},
                      ReturnCase{"noSpaceAfterDot", s(u"1.x|"), std::nullopt},
                      ReturnCase{"plainLine", s(u"text|"), std::nullopt},
                      // The largest 64-bit number has no successor: the marker repeats instead.
                      ReturnCase{"hugeNumberRepeats", s(u"9223372036854775807. x|"),
                                 s(u"9223372036854775807. x\n9223372036854775807. |")},
                      ReturnCase{"nonAsciiDigitsRepeat", s(u"\u0663. x|"), s(u"\u0663. x\n\u0663. |")}),
    caseName<ReturnCase>);

struct ShiftCase {
    const char* name;
    bool outdent;
    QString before;
    // Without a value, shiftListItems must return nothing: the line is not a list item, or an
    // outdent has no indent to remove.
    std::optional<QString> after; // none: not a list item, or nothing to move
};

class ShiftTable : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTable, MovesListItemsALevel) {
    const ShiftCase& c = GetParam();
    const auto [text, selection] = parseBraces(c.before);
    const std::optional<TextEdit> edit = EditorCommands::shiftListItems(text, selection, c.outdent);
    ASSERT_EQ(edit.has_value(), c.after.has_value());
    if (edit) {
        ASSERT_TRUE(edit->selection);
        EXPECT_EQ(renderBraces(apply(text, *edit), *edit->selection), *c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ShiftTable,
    ::testing::Values(ShiftCase{"bulletIn", false, s(u"- be|ta"), s(u"  - be|ta")},
                      ShiftCase{"nestedIn", false, s(u"a\n  - |b\nc"), s(u"a\n    - |b\nc")},
                      ShiftCase{"tabsStayTabs", false, s(u"\t- x|"), s(u"\t\t- x|")},
                      ShiftCase{"tabsOut", true, s(u"\t\t1. x|"), s(u"\t1. x|")},
                      ShiftCase{"oneSpaceOut", true, s(u" - [x] d|"), s(u"- [x] d|")},
                      ShiftCase{"caretInIndentStaysAtStart", true, s(u" | - x"), s(u"|- x")},
                      ShiftCase{"selectionOverItems", false, s(u"{- a\nplain\n- b}"),
                                s(u"  {- a\nplain\n  - b}")},
                      ShiftCase{"selectionToNextLineStart", true, s(u"{  - a\n}b"), s(u"{- a\n}b")},
                      ShiftCase{"topLevelOutIsNothing", true, s(u"- x|"), std::nullopt},
                      ShiftCase{"quoteIsNoList", false, s(u"> q|"), std::nullopt},
                      ShiftCase{"plainLine", false, s(u"text|"), std::nullopt}),
    caseName<ShiftCase>);

struct CheckboxCase {
    const char* name;
    QString text;
    qsizetype index;
    std::optional<QString> after;
};

class CheckboxTable : public ::testing::TestWithParam<CheckboxCase> {};

// index is the clicked position in the text. Only positions on or just after the box toggle it.
TEST_P(CheckboxTable, TogglesOnlyOnTheBox) {
    const CheckboxCase& c = GetParam();
    const std::optional<TextEdit> edit = EditorCommands::toggleCheckbox(c.text, c.index);
    ASSERT_EQ(edit.has_value(), c.after.has_value());
    if (edit) {
        EXPECT_FALSE(edit->selection);
        EXPECT_EQ(apply(c.text, *edit), *c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, CheckboxTable,
    ::testing::Values(CheckboxCase{"openBracket", s(u"- [ ] a"), 2, s(u"- [x] a")},
                      CheckboxCase{"space", s(u"- [ ] a"), 3, s(u"- [x] a")},
                      CheckboxCase{"closeBracket", s(u"- [ ] a"), 4, s(u"- [x] a")},
                      CheckboxCase{"justAfter", s(u"- [ ] a"), 5, s(u"- [x] a")},
                      CheckboxCase{"upperXClears", s(u"- [X] a"), 3, s(u"- [ ] a")},
                      CheckboxCase{"beforeBox", s(u"- [ ] a"), 1, std::nullopt},
                      CheckboxCase{"onText", s(u"- [ ] a"), 6, std::nullopt},
                      CheckboxCase{"secondLine", s(u"x\n  * [x] b\n"), 6, s(u"x\n  * [ ] b\n")},
                      CheckboxCase{"pastEndTakesLastLine", s(u"- [ ] a"), 99, std::nullopt},
                      CheckboxCase{"notATask", s(u"[ ] a"), 1, std::nullopt},
                      CheckboxCase{"empty", s(u""), 0, std::nullopt}),
    caseName<CheckboxCase>);

// Checking and then unchecking the box must give back the original text exactly.
TEST(EditorCommands, CheckboxClickTwiceRestoresText) {
    const QString text = s(u"- [ ] a");
    const QString once = apply(text, *EditorCommands::toggleCheckbox(text, 3));
    EXPECT_EQ(apply(once, *EditorCommands::toggleCheckbox(once, 3)), text);
}

TEST(EditorCommands, OutOfRangeSelectionIsClamped) {
    // The selection {5, 9} lies beyond the two-character text and is clamped to the end, {2, 0}.
    // The markers "****" are inserted there, and the caret goes to 4, between the two pairs.
    const TextEdit edit = EditorCommands::wrap(s(u"ab"), TextSelection{5, 9}, u"**");
    EXPECT_EQ(edit, (TextEdit{2, 0, s(u"****"), TextSelection{4, 0}}));
}

} // namespace
