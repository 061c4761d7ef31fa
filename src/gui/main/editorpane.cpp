/*
 * Builds the detail column and keeps it in line with the NoteStore. Store signals for notes,
 * selection, focus and style lead to refresh, which either shows the placeholder and hides the
 * buttons or fills the banner, pin symbol, editor value and info popover from the selected note.
 * Edits from the editor go back to the store under the editor's loaded note ID; the toolbar,
 * banner and More menu act on the store's selected note. The spell checker follows the shared
 * SpellingLanguage.
 */
#include "editorpane.h"

#include "appearance/themecolors.h"
#include "bannerview.h"
#include "editor/hunspellchecker.h"
#include "editor/markdowneditor.h"
#include "editor/spellinglanguage.h"
#include "icons/symbols.h"
#include "noteinfopopover.h"
#include "notemenus.h"
#include "noticetoast.h"
#include "placeholderview.h"
#include "presentation/banner.h"
#include "presentation/placeholder.h"
#include "store/notestore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelp {

namespace {

// Icon-only, but the text still serves as the accessible name, and updateSymbols rewrites it for
// Pin and Unpin.
QToolButton* makeToolButton(QWidget* parent, const QString& label, const QString& toolTip) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    button->setText(label);
    button->setAccessibleName(label);
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// Every widget is parented as it is built (the menu to the More button, the placeholder and note
// page to the stack, the banner and editor to the page), so Qt deletes them with the pane.
EditorPane::EditorPane(NoteStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_toolbar(new QWidget(this)),
      m_pin(makeToolButton(m_toolbar, tr("Pin"), tr("Pin"))),
      m_info(makeToolButton(m_toolbar, tr("Info"), tr("Note info"))),
      m_more(makeToolButton(m_toolbar, tr("More"), tr("More"))), m_moreMenu(new QMenu(m_more)),
      m_stack(new QStackedWidget(this)), m_placeholder(new PlaceholderView(m_stack)),
      m_notePage(new QWidget(m_stack)), m_banner(new BannerView(m_notePage)),
      m_editor(new MarkdownEditor(m_notePage)), m_popover(new NoteInfoPopover(this)),
      m_showInNotes(NoteMenus::defaultShowInNotes()) {
    // The pane wears the editor's background (the theme's), toolbar and banner included.
    setAutoFillBackground(false);

    auto* tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(12, 10, 12, 6);
    tools->setSpacing(2);
    tools->addStretch(1);
    tools->addWidget(m_pin);
    tools->addWidget(m_info);
    tools->addWidget(m_more);

    auto* page = new QVBoxLayout(m_notePage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_banner);
    page->addWidget(m_editor, 1);

    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_notePage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_stack, 1);

    m_info->setCheckable(true);
    // Lets the popup menu take on the pane's font and palette.
    m_moreMenu->setAttribute(Qt::WA_WindowPropagation);
    // Popped up by hand rather than through setMenu, which would draw an arrow beside the symbol.
    connect(m_more, &QToolButton::clicked, this, [this] {
        // Puts the menu's right edge under the button's right edge, just below it: a 30-wide
        // button and a 200-wide menu give x = -170 relative to the button.
        m_moreMenu->popup(
            m_more->mapToGlobal(QPoint(m_more->width() - m_moreMenu->sizeHint().width(), m_more->height())));
    });
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this] {
        // Cleared and refilled on each show so the items match the note as it is now; with no
        // selected note the menu stays empty.
        m_moreMenu->clear();
        if (const std::optional<Note> note = m_store.selectedNote())
            NoteMenus::fill(*m_moreMenu, m_store, note->id, NoteMenu::moreItems(*note), m_showInNotes);
    });
    connect(m_pin, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> id = m_store.selectedNoteID())
            m_store.togglePin(*id);
    });
    // setShowInfo blocks the button's signals when it sets the check state itself, so this
    // connection does not loop.
    connect(m_info, &QToolButton::toggled, this, &EditorPane::setShowInfo);
    connect(m_popover, &NoteInfoPopover::closed, this, [this] { setShowInfo(false); });
    connect(m_banner, &BannerView::actionTriggered, this, &EditorPane::bannerAction);

    connect(m_editor, &MarkdownEditor::textEdited, this, [this](const QString& text) {
        // Writes to the editor's loaded note, not the store's selection, so text goes to the note
        // it was typed into.
        if (const std::optional<QString>& id = m_editor->loadedNoteID())
            m_store.updateText(*id, text);
    });
    // The focus request is one-shot: clearing it once focus is taken keeps later refreshes from
    // grabbing focus again.
    connect(m_editor, &MarkdownEditor::focused, this, [this] { m_store.setFocusNoteID(std::nullopt); });

    // Spelling is checked in the language chosen in the Settings (the desktop's by default).
    const auto useSpellingLanguage = [this](const QString& language) {
        m_editor->setSpellChecker(HunspellChecker::forLanguage(language));
    };
    // Applied once here, then on each change signal.
    useSpellingLanguage(SpellingLanguage::current(store.preferences(), SpellingLanguage::installed()));
    connect(&SpellingLanguage::instance(), &SpellingLanguage::changed, this, useSpellingLanguage);

    connect(&store, &NoteStore::notesChanged, this, &EditorPane::refresh);
    // Copying and exporting all happen out of sight: a short notice says they did.
    connect(&store, &NoteStore::markdownCopied, this, [this] { NoticeToast::show(window(), tr("Copied")); });
    connect(&store, &NoteStore::notesExported, this, [this](const ExportReport& report) {
        NoticeToast::show(window(), NoticeToast::exportedText(report.written, report.destination));
    });
    connect(&store, &NoteStore::selectedNoteIDChanged, this, &EditorPane::refresh);
    connect(&store, &NoteStore::focusNoteIDChanged, this, &EditorPane::refresh);
    connect(&store, &NoteStore::editorStyleChanged, this, [this] {
        refresh();
        // paintEvent draws the style's background, so the pane is repainted as well.
        update();
    });

    m_placeholder->setPlaceholder(
        Placeholder::noNoteSelected(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
    updateSymbols();
    refresh();
}

EditorPane::~EditorPane() = default;

bool EditorPane::isShowingPlaceholder() const {
    return m_stack->currentWidget() == m_placeholder;
}

void EditorPane::refresh() {
    // A selected ID that no longer finds a note also shows the placeholder.
    const std::optional<QString> id = m_store.selectedNoteID();
    const Note* note = id ? m_store.note(*id) : nullptr;
    if (!note) {
        m_stack->setCurrentWidget(m_placeholder);
        m_pin->hide();
        m_info->hide();
        m_more->hide();
        // Only the popover is hidden; m_showInfo is kept, so it opens again when a note is
        // selected.
        m_popover->hide();
        return;
    }
    m_stack->setCurrentWidget(m_notePage);
    m_pin->show();
    m_info->show();
    m_more->show();

    const std::optional<Banner> banner = Banner::forNote(*note, NotesApplication::available(), m_store.isLockedInService(*note));
    if (banner)
        m_banner->setBanner(*banner);
    // When forNote gives no banner, the strip is hidden and keeps its last content unseen.
    m_banner->setVisible(banner.has_value());

    // The symbols are rebuilt only when the pin state flips or the pin icon is null, not on every
    // refresh.
    if (m_pinned != note->pinned || m_pin->icon().isNull()) {
        m_pinned = note->pinned;
        updateSymbols();
    }

    MarkdownEditor::Value value;
    value.text = note->text();
    value.noteID = note->id;
    // Trashed or read-only notes are shown but cannot be edited.
    value.editable = !note->trashed && !note->readOnly;
    // Focus is asked for only while the store's focus note is this one; the editor's focused
    // signal then clears it.
    value.focus = m_store.focusNoteID() == note->id;
    value.style = m_store.editorStyle();
    m_editor->update(value);

    if (m_showInfo) {
        m_popover->setNote(*note);
        // setNote updates an open popover; it is shown only while the pane itself is visible.
        if (!m_popover->isVisible() && isVisible())
            m_popover->showBelow(m_info);
    }
}

void EditorPane::setShowInfo(bool show) {
    if (m_showInfo == show)
        return;
    m_showInfo = show;
    {
        // Without the blocker, setChecked would emit toggled and call back into this method.
        const QSignalBlocker blocker(m_info);
        m_info->setChecked(show);
    }
    if (!show)
        m_popover->hide();
    // refresh opens the popover when show is true.
    refresh();
}

std::unique_ptr<QMenu> EditorPane::makeMoreMenu() {
    std::optional<Note> note = m_store.selectedNote();
    // A null menu tells the caller there is no selected note.
    if (!note)
        return nullptr;
    std::unique_ptr<QMenu> menu = NoteMenus::make(this);
    NoteMenus::fill(*menu, m_store, note->id, NoteMenu::moreItems(*note), m_showInNotes);
    return menu;
}

void EditorPane::bannerAction(Banner::Action action) {
    const std::optional<Note> note = m_store.selectedNote();
    if (!note)
        return;
    switch (action) {
    case Banner::Action::restore:
        m_store.restore(note->id);
        break;
    case Banner::Action::openInNotes:
        // Needs both an appleID on the note and a handler; otherwise the action does nothing.
        if (note->appleID && m_showInNotes)
            m_showInNotes(*note->appleID);
        break;
    case Banner::Action::none:
        break;
    }
}

void EditorPane::updateSymbols() {
    const QPalette& p = palette();
    const QString pinLabel = m_pinned ? tr("Unpin") : tr("Pin");
    m_pin->setText(pinLabel);
    m_pin->setAccessibleName(pinLabel);
    m_pin->setToolTip(pinLabel);
    m_pin->setIcon(
        Symbols::icon(m_pinned ? QStringLiteral("view-pin-filled") : QStringLiteral("view-pin"), p));
    m_info->setIcon(Symbols::icon(QStringLiteral("dialog-information"), p));
    m_more->setIcon(Symbols::icon(QStringLiteral("view-more"), p));
}

void EditorPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background comes from the editor style's theme resolved against the palette, so the
    // toolbar and banner area match the editor.
    painter.fillRect(rect(), ThemeColors::resolve(m_store.editorStyle().theme.background, palette()));
}

void EditorPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons hold palette colours taken when they were built, so a palette change rebuilds
    // them.
    if (event->type() == QEvent::PaletteChange)
        updateSymbols();
}

} // namespace kelp
