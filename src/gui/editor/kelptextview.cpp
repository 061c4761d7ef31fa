/*
 * A QTextEdit that keeps the note as a plain QString in m_text and uses the QTextDocument only to
 * show it. Each document change becomes a TextChange, taken from the range Qt reports when it fits
 * and from a diff otherwise. The change updates m_text, goes into the view's own edit history,
 * emits textEdited and schedules spelling. m_quiet silences this path while the view changes
 * formats, margins or the whole text itself. Styling flows from the highlighter through the
 * HighlightAdapter, in chunks over several event-loop turns for long notes. Commands, paste, undo
 * and redo all edit through replaceRange, so they reach m_text the same way typing does.
 */
#include "kelptextview.h"

#include "appearance/editorfonts.h"
#include "appearance/themecolors.h"
#include "editor/readablecolumn.h"
#include "editor/safelink.h"
#include "editor/spellchecker.h"
#include "editor/spellingwords.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace kelp {
namespace {

// The text of the document with "\n" between lines; toPlainText would also turn no-break spaces
// into spaces and so change the note.
QString documentText(const QTextDocument* document) {
    // toRawText keeps paragraph separators between blocks; each becomes "\n", so positions match
    // m_text one to one.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

constexpr int kSpellingDelayMs = 150;
// A note with more lines than this is styled a part at a time when it is opened: these first lines
// (more than a screen holds) before the first paint, then as many again in each turn of the event loop.
constexpr qsizetype kStyleChunkLines = 600;
// Blocks beyond the visible ones that are checked too, so scrolling a little shows no late marks.
constexpr int kSpellingMarginBlocks = 20;

} // namespace

KelpTextView::KelpTextView(QWidget* parent) : QTextEdit(parent), m_adapter(document()) {
    setAcceptRichText(false);
    // The view keeps its own history in m_history, and the adapter's block formats must not become
    // undo steps.
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Lines wrap at the view's width, so there is never anything to scroll sideways; a long note's
    // layout passes would otherwise flash a horizontal scroll bar while the vertical one comes and goes.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFrameShape(QFrame::NoFrame);
    // A zero width hides Qt's own caret.
    setCursorWidth(0); // the caret is drawn in the theme's accent colour by paintEvent
    viewport()->setMouseTracking(true);
    // The root frame's margins, set in updateInsets, do the spacing instead.
    document()->setDocumentMargin(0);

    // contentsChange reports the range and comes before contentsChanged; the range is stored first
    // and used when the second signal arrives.
    connect(document(), &QTextDocument::contentsChange, this, &KelpTextView::documentChanged);
    connect(document(), &QTextDocument::contentsChanged, this, &KelpTextView::documentContentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &KelpTextView::restartCaretBlink);
    connect(this, &QTextEdit::selectionChanged, this, [this] { viewport()->update(); });

    m_lazyStyleTimer.setSingleShot(true);
    m_lazyStyleTimer.setInterval(0);
    connect(&m_lazyStyleTimer, &QTimer::timeout, this, &KelpTextView::styleNextLines);
    m_spellingTimer.setSingleShot(true);
    m_spellingTimer.setInterval(kSpellingDelayMs);
    connect(&m_spellingTimer, &QTimer::timeout, this, &KelpTextView::checkSpellingNow);
    // Each tick flips the caret, so half the platform's flash time makes one on-and-off cycle per
    // flash time. 1000 ms gives 500 ms; anything under 200 ms, 0 included, gives 100 ms.
    m_caretTimer.setInterval(std::max(QApplication::cursorFlashTime() / 2, 100));
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        // Only the caret's rectangle, slightly enlarged, is repainted.
        viewport()->update(cursorRect().adjusted(-2, -1, 2, 1));
    });
    // openLinkAt opens links through this function.
    m_openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Palette, fonts and adapter style are set before any text arrives.
    applyEditorStyle(EditorStyle{});
}

KelpTextView::~KelpTextView() = default;

double KelpTextView::pixelsPerPoint() const {
    // 72 points make an inch, so 96 dpi gives about 1.33 pixels per point.
    return logicalDpiY() / 72.0;
}

// --- text and the edit path ---

void KelpTextView::documentChanged(int position, int removed, int added) {
    // Only remembered here: changing the document from inside this signal would corrupt its layout.
    if (m_changeHint)
        m_changeHintValid = false;
    // A second range before contentsChanged arrives cannot be described by one hint. The hint is
    // then marked invalid and the text is diffed instead.
    m_changeHint = ChangeHint{position, removed, added};
}

void KelpTextView::documentContentsChanged() {
    // Both are taken and reset before the quiet check, so a hint from a quiet change never carries
    // over to the next change.
    const std::optional<ChangeHint> hint = std::exchange(m_changeHint, std::nullopt);
    const bool hintValid = std::exchange(m_changeHintValid, true);
    if (m_quiet)
        return;
    TextChange change;
    // characterCount includes the separator after the last block.
    const qsizetype documentLength = document()->characterCount() - 1; // without the final separator
    if (hint && hintValid && hint->position >= 0 && hint->removed >= 0 && hint->added >= 0 &&
        hint->position + hint->removed <= m_text.size() &&
        m_text.size() - hint->removed + hint->added == documentLength) {
        // The document names the range it changed: only that part is read, so a keystroke in a long
        // note does not copy the whole text.
        QTextCursor range(document());
        range.setPosition(hint->position);
        range.setPosition(hint->position + hint->added, QTextCursor::KeepAnchor);
        QString inserted = range.selectedText();
        inserted.replace(QChar::ParagraphSeparator, u'\n');
        // Typing "x" at 1 in "abc" reports {1, 0, 1}; 3 - 0 + 1 matches the new length 4, so the
        // change is {1, "", "x"}.
        change = {hint->position, m_text.mid(hint->position, hint->removed), std::move(inserted)};
        // Format changes come as text removed and added again; the same text on both sides means
        // nothing was typed.
        if (change.removed == change.inserted)
            return; // formats only
        m_text.replace(change.position, change.removed.size(), change.inserted);
        Q_ASSERT(m_text == documentText(document()));
    } else {
        const QString now = documentText(document());
        if (now == m_text)
            return; // formats only
        // The shortest replacement that turns the old text into the new one.
        const qsizetype limit = std::min(m_text.size(), now.size());
        // A common prefix, then a common suffix limited so the two never overlap. "abcd" to "abxd"
        // gives prefix 2 and suffix 1, so "c" at 2 becomes "x".
        qsizetype prefix = 0;
        while (prefix < limit && m_text[prefix] == now[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < limit - prefix && m_text[m_text.size() - 1 - suffix] == now[now.size() - 1 - suffix])
            ++suffix;
        change = {prefix, m_text.mid(prefix, m_text.size() - prefix - suffix),
                  now.mid(prefix, now.size() - prefix - suffix)};
        m_text = now;
    }
    // Undo and redo replay changes through this same path; recording them would push them back
    // onto the history.
    if (!m_applyingHistory)
        m_history.record(change, m_pendingKind);
    Q_EMIT textEdited();
    scheduleSpelling();
    if (!m_findMatches.empty())
        setFindMatches({}); // stale positions; the find bar recomputes them
}

void KelpTextView::loadText(const QString& text) {
    // Loading is not an edit: it makes no history step and emits no textEdited.
    m_quiet = true;
    setPlainText(text);
    m_quiet = false;
    m_text = documentText(document());
    // The previous note's steps do not fit this text.
    m_history.clear();
    // A new text comes with a new root frame: the column's margins go back on.
    m_sideInset = -1.0;
    updateInsets();
    // The highlighter's incremental state belongs to the old text.
    m_highlighter.reset();
    m_lazyStyleTimer.stop();
    m_lazyStyleFrom = -1;
    m_quiet = true;
    // The caret starts at the top: the rules run on what shows there now, on the rest right after.
    const DocumentStyle& style = m_highlighter.highlightTop(m_text, kStyleChunkLines);
    if (qsizetype(style.lines.size()) > kStyleChunkLines) {
        m_adapter.applyLines(style, 0, kStyleChunkLines - 1);
        m_lazyStyleFrom = kStyleChunkLines;
        m_lazyStyleTimer.start();
    } else {
        m_adapter.apply(style);
    }
    m_quiet = false;
    // The caret goes to the start, next to the lines styled first.
    setSelection({0, 0});
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    scheduleSpelling();
}

void KelpTextView::replaceRange(qsizetype start, qsizetype length, const QString& replacement) {
    QTextCursor cursor(document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    // insertText raises contentsChange and contentsChanged, which record the change through
    // documentContentsChanged.
    cursor.insertText(replacement);
}

void KelpTextView::replaceText(const QString& text) {
    const qsizetype limit = std::min(m_text.size(), text.size());
    qsizetype prefix = 0;
    while (prefix < limit && m_text[prefix] == text[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && m_text[m_text.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    // Identical texts leave the document and history untouched.
    if (prefix == m_text.size() && prefix == text.size())
        return;
    // Kind "other", with breakMerging after it, keeps a wholesale replacement from merging with
    // typing before or after it.
    m_pendingKind = EditHistory::Kind::other;
    replaceRange(prefix, m_text.size() - prefix - suffix, text.mid(prefix, text.size() - prefix - suffix));
    m_history.breakMerging();
}

bool KelpTextView::applyEdit(const TextEdit& edit, EditHistory::Kind kind) {
    if (isReadOnly())
        return false;
    // Out-of-range edits are clamped: start 50 on a 40-character text becomes 40, and the length
    // then becomes 0.
    const qsizetype start = std::clamp<qsizetype>(edit.start, 0, m_text.size());
    const qsizetype length = std::clamp<qsizetype>(edit.length, 0, m_text.size() - start);
    m_pendingKind = kind;
    replaceRange(start, length, edit.replacement);
    // Reset at once, so later typing is not recorded with this edit's kind.
    m_pendingKind = EditHistory::Kind::other;
    if (edit.selection)
        setSelection(*edit.selection);
    if (kind == EditHistory::Kind::other)
        m_history.breakMerging();
    return true;
}

TextSelection KelpTextView::selection() const {
    const QTextCursor cursor = textCursor();
    // Given as start and length, whichever end the anchor is at.
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void KelpTextView::setSelection(TextSelection selection) {
    const qsizetype start = std::clamp<qsizetype>(selection.location, 0, m_text.size());
    // The end never comes before the start, so a negative length gives an empty selection.
    const qsizetype end = std::clamp<qsizetype>(selection.end(), start, m_text.size());
    QTextCursor cursor(document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void KelpTextView::applyHistoryChange(const TextChange& change) {
    // A step that no longer fits the text (it never should) is dropped rather than applied to the
    // wrong characters.
    if (change.position + change.removed.size() > m_text.size() ||
        QStringView(m_text).sliced(change.position, change.removed.size()) != change.removed) {
        // Clearing the history keeps later steps from running on text they no longer match.
        m_history.clear();
        return;
    }
    // The flag keeps the replayed change out of the history it came from.
    m_applyingHistory = true;
    replaceRange(change.position, change.removed.size(), change.inserted);
    m_applyingHistory = false;
    // The caret goes after the inserted text; an undone insertion leaves it at the change's
    // position.
    setSelection({change.position + change.inserted.size(), 0});
    m_history.breakMerging();
}

void KelpTextView::undo() {
    if (isReadOnly())
        return;
    if (const std::optional<TextChange> change = m_history.undo())
        applyHistoryChange(*change);
}

void KelpTextView::redo() {
    if (isReadOnly())
        return;
    if (const std::optional<TextChange> change = m_history.redo())
        applyHistoryChange(*change);
}

// --- style ---

void KelpTextView::applyEditorStyle(const EditorStyle& style) {
    m_style = style;
    // From the window's palette, not this view's own, which holds the last theme's colours: so a theme
    // that follows the desktop follows its switch between light and dark.
    QPalette palette = parentWidget() ? parentWidget()->palette() : QGuiApplication::palette();
    const QColor background = ThemeColors::resolve(style.theme.background, palette);
    const QColor text = ThemeColors::resolve(style.theme.text, palette);
    QColor selectionColour = ThemeColors::resolve(style.theme.accent, palette);
    // The selection is the accent colour at 25 % opacity, so the text stays visible through it.
    selectionColour.setAlphaF(0.25f);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, selectionColour);
        // Selected text keeps its own colour, so selecting only tints the background.
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(palette);
    // The viewport paints the background and needs the palette too.
    viewport()->setPalette(palette);
    const QFont font = EditorFonts::font(style);
    setFont(font);
    document()->setDefaultFont(font);
    m_maxReadableWidth = style.lineWidth;
    m_adapter.setStyle(style, palette, pixelsPerPoint()); // every block is restyled below
    // -1 makes updateInsets set the margins even when the inset has hardly changed.
    m_sideInset = -1.0;
    updateInsets();
    restyle();
    // Runs last, so spelling works on the new styling.
    setSpellCheckingEnabled(style.spellCheck);
}

void KelpTextView::restyle() {
    // Quiet, so format changes are not read and diffed as edits.
    m_quiet = true;
    const DocumentStyle& style = m_highlighter.highlight(m_text);
    std::optional<std::pair<qsizetype, qsizetype>> changed;
    // changedLines names the lines that differ from the last result; without it every block is
    // visited.
    if (const auto& lines = m_highlighter.changedLines())
        changed = std::make_pair(lines->first, lines->last);
    m_adapter.apply(style, changed);
    m_quiet = false;
    if (!changed || m_adapter.lastAppliedAll()) {
        // Every block was looked at just now; only lines the rules have not run on yet are left.
        m_lazyStyleFrom = m_highlighter.firstMissing();
        if (m_lazyStyleFrom < qsizetype(style.lines.size())) {
            m_lazyStyleTimer.start();
        } else {
            m_lazyStyleTimer.stop();
            m_lazyStyleFrom = -1;
        }
    } else if (m_lazyStyleFrom >= 0 && changed->second >= changed->first &&
               changed->first < m_lazyStyleFrom) {
        // Lines came or went above the part still to style: walk on from the edit, so none is skipped
        // (lines styled already cost only a look).
        m_lazyStyleFrom = std::max<qsizetype>(changed->first, 0);
    }
}

void KelpTextView::styleNextLines() {
    // The text may have changed since the last turn; when it has not, this costs nothing.
    restyle(); // the text may have changed since the last turn (a no-op when it has not)
    const DocumentStyle& style = m_highlighter.current();
    const auto lineCount = qsizetype(style.lines.size());
    if (m_lazyStyleFrom < 0 || m_lazyStyleFrom >= lineCount) {
        m_lazyStyleFrom = -1;
        return;
    }
    // last is inclusive: from 600 on 1500 lines it is 1199, and on 1000 lines it is 999.
    const qsizetype last = std::min(lineCount, m_lazyStyleFrom + kStyleChunkLines) - 1;
    m_quiet = true;
    // The rules run on the lines still missing before the adapter shows them.
    m_highlighter.styleMissing(m_lazyStyleFrom, last);
    m_adapter.applyLines(style, m_lazyStyleFrom, last);
    m_quiet = false;
    // The next turn starts after this chunk; -1 means nothing is left.
    m_lazyStyleFrom = last + 1;
    if (m_lazyStyleFrom < lineCount)
        m_lazyStyleTimer.start();
    else
        m_lazyStyleFrom = -1;
}

const TextAttributes* KelpTextView::attributesAt(qsizetype position) const {
    // Block numbers and style lines share indices, one block per line.
    const QTextBlock block = document()->findBlock(int(position));
    const DocumentStyle& style = documentStyle();
    if (!block.isValid() || std::size_t(block.blockNumber()) >= style.lines.size() ||
        !style.lines[std::size_t(block.blockNumber())])
        return nullptr;
    // Runs are half-open: a run at 2 of length 3 covers offsets 2, 3 and 4.
    const qsizetype offset = position - block.position();
    for (const StyledRun& run : style.lines[std::size_t(block.blockNumber())]->runs) {
        if (offset >= run.start && offset < run.start + run.length)
            return &run.attributes;
    }
    return nullptr;
}

void KelpTextView::setMaxReadableWidth(double points) {
    m_maxReadableWidth = points;
    // Reapplied at once, with no forced update: the margins move only when the new inset differs
    // enough from the current one.
    updateInsets();
}

void KelpTextView::updateInsets() {
    const double ppp = pixelsPerPoint();
    // The width is worked out in points, the unit of the line width and of ReadableColumn.
    const double width = contentsRect().width() / ppp;
    const double inset = ReadableColumn::sideInset(width, m_maxReadableWidth);
    // Small differences leave the frame format alone, since changing it lays the document out
    // again; -1 always passes.
    if (m_sideInset >= 0 && !ReadableColumn::shouldChange(m_sideInset, inset))
        return;
    m_sideInset = inset;
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setLeftMargin(inset * ppp);
    format.setRightMargin(inset * ppp);
    format.setTopMargin(ReadableColumn::kVerticalInset * ppp);
    format.setBottomMargin(ReadableColumn::kVerticalInset * ppp);
    // A frame format change raises contentsChanged; m_quiet keeps it from being read as an edit.
    m_quiet = true;
    document()->rootFrame()->setFrameFormat(format);
    m_quiet = false;
}

void KelpTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    updateInsets();
    // A resize changes which blocks are visible.
    scheduleSpelling();
}

// --- caret ---

void KelpTextView::restartCaretBlink() {
    m_caretShown = true;
    // The timer runs only with focus, and the caret is visible right after any move.
    if (hasFocus())
        m_caretTimer.start();
    viewport()->update();
}

void KelpTextView::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    restartCaretBlink();
}

void KelpTextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    m_caretTimer.stop();
    // Typing after focus comes back starts a new undo step.
    m_history.breakMerging();
    viewport()->update();
}

void KelpTextView::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    // The caret is drawn only when focused, in its visible phase, editable and with no selection.
    if (!hasFocus() || !m_caretShown || isReadOnly() || textCursor().hasSelection())
        return;
    QPainter painter(viewport());
    const QRect caret = cursorRect();
    // A 2-pixel bar in the theme's accent colour takes the place of the hidden Qt caret.
    painter.fillRect(QRect(caret.left(), caret.top(), 2, caret.height()),
                     ThemeColors::resolve(m_style.theme.accent, palette()));
}

// --- Format actions ---

void KelpTextView::runFormatCommand(FormatCommand command) {
    if (isReadOnly())
        return;
    // EditorCommands works out the edit from the text and selection; applyEdit records it as an
    // "other" step.
    applyEdit(EditorCommands::format(command, m_text, selection()), EditHistory::Kind::other);
}

void KelpTextView::toggleBold() {
    runFormatCommand(FormatCommand::bold);
}
void KelpTextView::toggleItalic() {
    runFormatCommand(FormatCommand::italic);
}
void KelpTextView::toggleStrike() {
    runFormatCommand(FormatCommand::strike);
}
void KelpTextView::toggleHighlight() {
    runFormatCommand(FormatCommand::highlight);
}
void KelpTextView::toggleCode() {
    runFormatCommand(FormatCommand::code);
}
void KelpTextView::insertLink() {
    runFormatCommand(FormatCommand::link);
}
void KelpTextView::toggleHeading1() {
    runFormatCommand(FormatCommand::heading1);
}
void KelpTextView::toggleHeading2() {
    runFormatCommand(FormatCommand::heading2);
}
void KelpTextView::toggleHeading3() {
    runFormatCommand(FormatCommand::heading3);
}
void KelpTextView::toggleTodo() {
    runFormatCommand(FormatCommand::todo);
}
void KelpTextView::toggleBullet() {
    runFormatCommand(FormatCommand::bullet);
}

bool KelpTextView::toggleCheckbox(qsizetype index) {
    const std::optional<TextEdit> edit = EditorCommands::toggleCheckbox(m_text, index);
    if (!edit)
        return false;
    applyEdit(*edit, EditHistory::Kind::other); // handled even when the view refuses the edit
    return true;
}

bool KelpTextView::openLinkAt(qsizetype position) {
    const TextAttributes* attributes = attributesAt(position);
    // Positions without a link return false, so the caller can handle the click as usual.
    if (!attributes || attributes->link.isEmpty())
        return false;
    // Nothing is opened when SafeLink gives no URL for the target.
    const std::optional<QUrl> url = SafeLink::openable(attributes->link);
    if (!url)
        return false;
    m_openLink(*url);
    return true;
}

// --- clipboard: plain text only ---

QMimeData* KelpTextView::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    QString text = textCursor().selectedText();
    // Only plain text, with "\n" line breaks, goes onto the clipboard.
    text.replace(QChar::ParagraphSeparator, u'\n');
    mime->setText(text);
    return mime;
}

bool KelpTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void KelpTextView::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText())
        return;
    const TextSelection s = selection();
    const QString text = source->text();
    // The paste goes through applyEdit, so it is undoable and the caret ends after it: pasting
    // "hello" over {4, 3} replaces 3 characters at 4 and puts the caret at 9.
    applyEdit(TextEdit{s.location, s.length, text, TextSelection{s.location + text.size(), 0}},
              EditHistory::Kind::other);
}

// --- spelling and find highlights ---

void KelpTextView::setSpellChecker(std::shared_ptr<SpellChecker> checker) {
    m_spellChecker = std::move(checker);
    // The new checker checks the visible text shortly after.
    scheduleSpelling();
}

void KelpTextView::setSpellCheckingEnabled(bool enabled) {
    m_spellChecking = enabled;
    if (!enabled) {
        m_spellingTimer.stop();
        // The marks disappear at once instead of after the next check.
        m_misspellings.clear();
        updateExtraSelections();
        return;
    }
    scheduleSpelling();
}

void KelpTextView::scheduleSpelling() {
    // Each call starts the timer over, so a burst of keystrokes or scrolling gives one check 150
    // ms after the last.
    if (m_spellChecking && m_spellChecker)
        m_spellingTimer.start();
}

void KelpTextView::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    // Scrolling brings lines into view that have not been checked yet.
    scheduleSpelling();
}

void KelpTextView::checkSpellingNow() {
    m_spellingTimer.stop();
    m_misspellings.clear();
    if (m_spellChecking && m_spellChecker && m_spellChecker->isAvailable()) {
        const DocumentStyle& style = documentStyle();
        // The first and last visible blocks, found from the viewport's corners, are widened by up
        // to 20 blocks each way.
        QTextBlock first = cursorForPosition(QPoint(0, 0)).block();
        QTextBlock last = cursorForPosition(QPoint(viewport()->width(), viewport()->height())).block();
        for (int i = 0; i < kSpellingMarginBlocks && first.previous().isValid(); ++i)
            first = first.previous();
        for (int i = 0; i < kSpellingMarginBlocks && last.next().isValid(); ++i)
            last = last.next();
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            const auto number = std::size_t(block.blockNumber());
            // Lines not yet styled are skipped; they are checked once their styling exists.
            if (number < style.lines.size() && style.lines[number]) {
                // The length leaves out the block separator. The found offsets are relative to the
                // line and are moved to positions in m_text.
                const QStringView line = QStringView(m_text).sliced(block.position(), block.length() - 1);
                for (TextSelection word :
                     SpellingWords::misspellings(line, *style.lines[number], *m_spellChecker)) {
                    word.location += block.position();
                    m_misspellings.push_back(word);
                }
            }
            // Stops after the last widened block.
            if (block == last)
                break;
        }
    }
    updateExtraSelections();
}

void KelpTextView::setFindMatches(std::vector<TextSelection> matches) {
    m_findMatches = std::move(matches);
    updateExtraSelections();
}

void KelpTextView::updateExtraSelections() {
    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat found;
    found.setBackground(ThemeColors::highlight(m_style.theme));
    // setExtraSelections replaces the whole list, so find matches and misspellings are always
    // built together; misspellings come last.
    for (const TextSelection& match : m_findMatches) {
        QTextCursor cursor(document());
        cursor.setPosition(int(match.location));
        cursor.setPosition(int(match.end()), QTextCursor::KeepAnchor);
        selections.append({cursor, found});
    }
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    // The underline is always red, whatever the theme.
    misspelled.setUnderlineColor(QColor(220, 40, 40));
    for (const TextSelection& word : m_misspellings) {
        QTextCursor cursor(document());
        cursor.setPosition(int(word.location));
        cursor.setPosition(int(word.end()), QTextCursor::KeepAnchor);
        selections.append({cursor, misspelled});
    }
    setExtraSelections(selections);
}

} // namespace kelp
