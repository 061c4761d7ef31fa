/*
 * Implements the Markdown editor's commands as pure functions that take the text and a selection
 * and return one TextEdit: the range to replace, its new text and the selection after it. Inputs
 * are clamped into the text first. lineStart, lineContentEnd and lineRange widen positions to
 * whole lines, and transformLines runs a per-line function such as setHeading, toggleTodo or
 * toggleBullet over those lines to build a single replacement. List handling matches lines against
 * the shared Highlighter::Pattern expressions, so what counts as a list item or a task here
 * follows those patterns.
 */
#include "editorcommands.h"

#include "highlighterpatterns.h"
#include "model/md.h"
#include "text/icuregex.h"
#include "text/textscan.h"

#include <limits>

namespace kelp::EditorCommands {
namespace {

bool isSpaceOrTab(QChar c) {
    return c == u' ' || c == u'\t';
}

// Counts leading spaces and tabs. For example, "\t  - a" gives 3.
qsizetype indentLength(QStringView line) {
    qsizetype n = 0;
    while (n < line.size() && isSpaceOrTab(line[n]))
        ++n;
    return n;
}

// Only spaces and tabs are trimmed, unlike QString::trimmed, which also strips line breaks and
// other whitespace.
QStringView trimSpacesAndTabs(QStringView s) {
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isSpaceOrTab(s[from]))
        ++from;
    while (to > from && isSpaceOrTab(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

// The location goes into [0, size], and the length is cut so the end stays inside the text. With a
// text of size 10, {8,5} becomes {8,2}, and a negative length becomes 0.
TextSelection clamped(QStringView text, TextSelection selection) {
    const qsizetype location = std::clamp<qsizetype>(selection.location, 0, text.size());
    const qsizetype length = std::clamp<qsizetype>(selection.length, 0, text.size() - location);
    return {location, length};
}

// Start of the line holding `position`, and the end of its content (before the line break).
qsizetype lineStart(QStringView text, qsizetype position) {
    // Without this guard lastIndexOf would get -1 as its start, which Qt reads as counting from
    // the end, and it could find a break anywhere in the text.
    if (position <= 0)
        return 0;
    // The search starts one character back, so a position just after a '\n' belongs to the next
    // line. When no break is found, -1 + 1 gives 0.
    const qsizetype previousBreak = text.lastIndexOf(u'\n', position - 1);
    return previousBreak + 1;
}

qsizetype lineContentEnd(QStringView text, qsizetype position) {
    // A position sitting on a '\n' returns that same position, because its line ends there.
    const qsizetype nextBreak = text.indexOf(u'\n', position);
    return nextBreak < 0 ? text.size() : nextBreak;
}

// The ordinal of a list marker such as "9." or "12. ", when it reads as a whole number whose successor
// still fits; none otherwise (then the marker repeats unchanged).
std::optional<qint64> markerNumber(QStringView marker) {
    // Dots and spaces are stripped at both ends before the digits are read. For example, "12. "
    // reads as 12, while "a." or "." give none.
    qsizetype from = 0;
    qsizetype to = marker.size();
    while (from < to && (marker[from] == u'.' || marker[from] == u' '))
        ++from;
    while (to > from && (marker[to - 1] == u'.' || marker[to - 1] == u' '))
        --to;
    if (from == to)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = marker[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Overflow is checked before multiplying, so a marker longer than qint64 can hold gives
        // none instead of wrapping around.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return value;
}

// The per-line transform is a plain function pointer, so only capture-less lambdas can be passed
// in. The `argument` value is forwarded to each call unchanged.
TextEdit transformLines(QStringView text, TextSelection selection, QString (*transform)(QStringView, int),
                        int argument) {
    const TextSelection range = lineRange(text, selection);
    QStringView block = text.sliced(range.location, range.length);
    // The last line's break is kept out of the transform and added back afterwards, so no empty
    // extra line gets transformed. For example, "a\nb\n" with heading 1 becomes "# a\n# b" plus
    // "\n".
    const bool endsWithBreak = block.endsWith(u'\n');
    if (endsWithBreak)
        block.chop(1);
    QString result;
    result.reserve(block.size() + 16);
    qsizetype from = 0;
    while (true) {
        const qsizetype lineBreak = block.indexOf(u'\n', from);
        const qsizetype to = lineBreak < 0 ? block.size() : lineBreak;
        if (from > 0)
            result += u'\n';
        result += transform(block.sliced(from, to - from), argument);
        if (lineBreak < 0)
            break;
        from = lineBreak + 1;
    }
    // The caret lands at the end of the last transformed line, before the trailing break that is
    // added back.
    const qsizetype caret = range.location + result.size();
    if (endsWithBreak)
        result += u'\n';
    return TextEdit{range.location, range.length, result, TextSelection{caret, 0}};
}

// A bullet, numbered or checklist item (a quote continues on Return but does not nest).
bool isListItem(QStringView line) {
    IcuRegex::Matcher matcher(Highlighter::Pattern::listLine(), line);
    // A match whose second group is "> " is treated as a quote and does not count as a list item.
    return matcher.find() && matcher.captured(2) != u"> ";
}

// One level of list indentation: a tab where the line already indents with tabs, else two spaces.
constexpr QStringView kIndentSpaces = u"  ";

// How the start of a line changes when it moves a level: characters added (positive) or removed.
qsizetype indentChange(QStringView line, bool outdent) {
    // Lines that are not list items never move, so a selection mixing prose and items shifts only
    // the items.
    if (!isListItem(line))
        return 0;
    if (!outdent)
        return line.startsWith(u'\t') ? 1 : kIndentSpaces.size();
    if (line.startsWith(u'\t'))
        return -1;
    // Outdenting removes at most two leading spaces. " - a" loses 1 space, and "- a" gives 0, so
    // it does not move.
    qsizetype spaces = 0;
    while (spaces < kIndentSpaces.size() && spaces < line.size() && line[spaces] == u' ')
        ++spaces;
    return -spaces;
}

} // namespace

TextSelection lineRange(QStringView text, TextSelection selection) {
    const TextSelection s = clamped(text, selection);
    const qsizetype start = lineStart(text, s.location);
    // An empty selection uses the caret's own line.
    const qsizetype last = s.length > 0 ? s.end() - 1 : s.location;
    const qsizetype contentEnd = lineContentEnd(text, std::max(last, start));
    // The line break after the last line is included when one exists; the last line of the text
    // has none.
    const qsizetype end = contentEnd < text.size() ? contentEnd + 1 : contentEnd;
    return {start, end - start};
}

TextEdit wrap(QStringView text, TextSelection selection, QStringView marker) {
    const TextSelection s = clamped(text, selection);
    const qsizetype m = marker.size();
    const QStringView selected = text.sliced(s.location, s.length);
    // The markers must sit directly outside the selection. In "a **b** c" with "b" selected at
    // {4,1} and "**", the edit replaces {2,5} with "b" and selects {2,1}.
    const bool wrapped = s.location >= m && s.end() + m <= text.size() &&
                         text.sliced(s.location - m, m) == marker && text.sliced(s.end(), m) == marker;
    if (wrapped)
        return TextEdit{s.location - m, s.length + 2 * m, selected.toString(),
                        TextSelection{s.location - m, s.length}};
    // The selection moves right by the marker's length, so it stays on the same characters.
    return TextEdit{s.location, s.length, Text::joined({marker, selected, marker}),
                    TextSelection{s.location + m, s.length}};
}

TextEdit link(QStringView text, TextSelection selection) {
    const TextSelection s = clamped(text, selection);
    const QStringView selected = text.sliced(s.location, s.length);
    // Any selection beginning with "http" counts as an address, and the caret lands between the
    // empty brackets.
    if (selected.startsWith(u"http"))
        return TextEdit{s.location, s.length, Text::joined({u"[](", selected, u")"}),
                        TextSelection{s.location + 1, 0}};
    return TextEdit{s.location, s.length, Text::joined({u"[", selected, u"](https://)"}),
                    TextSelection{s.location + s.length + 3, 8}};
}

QString setHeading(QStringView line, int level) {
    const QString stripped = MD::headingPrefix().replaceAll(line, QStringView());
    IcuRegex::Matcher heading(Highlighter::Pattern::heading(), line);
    // A line that is already a heading whose first group has `level` characters gets its prefix
    // removed, so repeating the action toggles the heading off. Otherwise the new prefix goes on
    // the stripped text.
    if (heading.find() && heading.captured(1).size() == level)
        return stripped;
    return QString(level, u'#') + u' ' + stripped;
}

QString toggleTodo(QStringView line) {
    IcuRegex::Matcher task(Highlighter::Pattern::task(), line);
    if (task.find()) {
        const QStringView marker = task.captured(1);
        // A task becomes plain text: it keeps the leading whitespace of group 1 and the trimmed
        // content of group 3, and the bullet and box are dropped.
        return Text::joined({marker.first(indentLength(marker)), trimSpacesAndTabs(task.captured(3))});
    }
    const qsizetype indent = indentLength(line);
    QStringView rest = line.sliced(indent);
    // An existing "-", "*" or "+" bullet is replaced rather than nested. For example, "  * buy"
    // becomes "  - [ ] buy".
    if (rest.startsWith(u"- ") || rest.startsWith(u"* ") || rest.startsWith(u"+ "))
        rest = rest.sliced(2);
    return Text::joined({line.first(indent), u"- [ ] ", rest});
}

QString toggleBullet(QStringView line) {
    const qsizetype indent = indentLength(line);
    const QStringView rest = line.sliced(indent);
    // Only a "- " bullet is removed, and a line starting "- [" is treated as a task and kept.
    // Every other line gets "- " in front.
    if (rest.startsWith(u"- ") && !rest.startsWith(u"- ["))
        return Text::joined({line.first(indent), rest.sliced(2)});
    return Text::joined({line.first(indent), u"- ", rest});
}

TextEdit format(FormatCommand command, QStringView text, TextSelection selection) {
    switch (command) {
    case FormatCommand::heading1:
    case FormatCommand::heading2:
    case FormatCommand::heading3:
        // The level comes from the enum's offset from heading1, so heading2 gives 2.
        return transformLines(text, selection, setHeading, int(command) - int(FormatCommand::heading1) + 1);
    case FormatCommand::bold:
        return wrap(text, selection, u"**");
    case FormatCommand::italic:
        return wrap(text, selection, u"*");
    case FormatCommand::strike:
        return wrap(text, selection, u"~~");
    case FormatCommand::highlight:
        return wrap(text, selection, u"==");
    case FormatCommand::code:
        return wrap(text, selection, u"`");
    case FormatCommand::link:
        return link(text, selection);
    case FormatCommand::todo:
        return transformLines(
            text, selection, [](QStringView line, int) { return toggleTodo(line); }, 0);
    case FormatCommand::bullet:
        return transformLines(
            text, selection, [](QStringView line, int) { return toggleBullet(line); }, 0);
    }
    // Reached only for a value outside the enumerators: the result is an empty insertion that
    // keeps the selection.
    return TextEdit{selection.location, 0, QString(), selection};
}

std::optional<TextEdit> continueList(QStringView text, TextSelection selection) {
    const TextSelection s = clamped(text, selection);
    // Return with text selected falls back to a plain line break.
    if (s.length > 0)
        return std::nullopt;
    const qsizetype start = lineStart(text, s.location);
    const qsizetype end = lineContentEnd(text, s.location);
    const QStringView line = text.sliced(start, end - start);
    IcuRegex::Matcher matcher(Highlighter::Pattern::listLine(), line);
    if (!matcher.find())
        return std::nullopt;
    // An item with no content, such as "- ", is cleared to an empty line with the caret at its
    // start, which ends the list.
    if (trimSpacesAndTabs(matcher.captured(3)).isEmpty())
        return TextEdit{start, end - start, QString(), TextSelection{start, 0}};

    const QStringView marker = matcher.captured(2);
    QString next;
    // A task continues with an empty box and the same bullet character. For example, "* [x] done"
    // continues with "* [ ] ".
    if (marker.startsWith(u"- [") || marker.startsWith(u"* [") || marker.startsWith(u"+ ["))
        next = Text::joined({marker.first(2), u"[ ] "});
    else if (const std::optional<qint64> number = markerNumber(marker))
        next = QString::number(*number + 1) + QStringLiteral(". ");
    else
        next = marker.toString();
    // Group 1 of the match is repeated before the new marker on the new line, and the caret goes
    // after the inserted text.
    const QString inserted = Text::joined({u"\n", matcher.captured(1), next});
    return TextEdit{s.location, 0, inserted, TextSelection{s.location + inserted.size(), 0}};
}

std::optional<TextEdit> shiftListItems(QStringView text, TextSelection selection, bool outdent) {
    const TextSelection s = clamped(text, selection);
    const qsizetype caretLine = lineStart(text, s.location);
    // Only the line at the selection's start decides whether list shifting applies at all.
    if (!isListItem(text.sliced(caretLine, lineContentEnd(text, s.location) - caretLine)))
        return std::nullopt;
    TextSelection range = lineRange(text, s);
    if (range.length > 0 && text[range.end() - 1] == u'\n')
        range.length -= 1; // the last line break stays out of the edit, and so out of the undo step
    QString result;
    result.reserve(range.length + 16);
    bool moved = false;
    qsizetype newStart = s.location;
    qsizetype newEnd = s.end();
    // A position inside the line at `from` follows its characters; one inside removed indentation
    // lands where the line now begins.
    const auto follow = [](qsizetype position, qsizetype from, qsizetype shift, qsizetype shifted) {
        // For example, when "  - a" is outdented (shift -2, shifted 0), a caret at 1 inside the
        // removed spaces goes to 0, and a caret at 4 goes to 2.
        return shifted + std::max<qsizetype>(0, position - from + shift);
    };
    qsizetype from = range.location;
    const qsizetype rangeEnd = range.end();
    while (from < rangeEnd) {
        const qsizetype to = lineContentEnd(text, from);
        const QStringView line = text.sliced(from, to - from);
        const qsizetype shift = indentChange(line, outdent);
        // This is read before the line is appended, so it is the line's new start in the text.
        const qsizetype shifted = range.location + result.size(); // where this line now starts
        if (shift > 0)
            result += line.startsWith(u'\t') ? QStringView(u"\t") : kIndentSpaces;
        result += line.sliced(std::max<qsizetype>(0, -shift));
        moved = moved || shift != 0;
        // A position on a line's break matches that line, because `to` is inclusive, so a caret at
        // a line's end follows that line.
        if (s.location >= from && s.location <= to)
            newStart = follow(s.location, from, shift, shifted);
        if (s.end() >= from && s.end() <= to)
            newEnd = follow(s.end(), from, shift, shifted);
        // Breaks between lines are copied, and the break after the last line stays outside the
        // edit.
        if (to < rangeEnd)
            result += u'\n';
        from = to + 1;
    }
    // When no line moves, no edit is returned.
    if (!moved)
        return std::nullopt;
    if (s.end() > rangeEnd)
        newEnd = s.end() + result.size() - range.length; // the selection ends at the next line's start
    return TextEdit{range.location, range.length, result, TextSelection{newStart, newEnd - newStart}};
}

std::optional<TextEdit> toggleCheckbox(QStringView text, qsizetype index) {
    if (text.isEmpty())
        return std::nullopt;
    // The index is clamped, so a click past the end looks at the last character's line.
    const qsizetype at = std::clamp<qsizetype>(index, 0, text.size() - 1);
    const TextSelection line = lineRange(text, {at, 0});
    IcuRegex::Matcher task(Highlighter::Pattern::task(), text.sliced(line.location, line.length));
    if (!task.find())
        return std::nullopt;
    // box is the absolute index in the text where group 2 of the task match begins.
    const qsizetype box = line.location + task.start(2);
    // A click counts from one before to two after box. For example, a box at 3 accepts clicks at 2
    // through 5.
    if (index < box - 1 || index > box + 2)
        return std::nullopt;
    // Only a space counts as unchecked, so any other character there, including "X", becomes a
    // space.
    const QString flipped = text[box] == u' ' ? QStringLiteral("x") : QStringLiteral(" ");
    // No selection is given, so the caller keeps its own.
    return TextEdit{box, 1, flipped, std::nullopt};
}

} // namespace kelp::EditorCommands
