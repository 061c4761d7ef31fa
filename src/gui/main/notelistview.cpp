/*
 * Builds the middle column: a heading with the list's title, a note count and a new-note button, a
 * search field, and a stack that shows either the note list or a placeholder. The store drives it.
 * Search, sidebar and note changes call refresh, which updates the model, takes the selection and
 * scroll position back as needed, and picks the list or the placeholder. Selection flows from the
 * store into the list through selectFromStore and back through userSelected, with m_selecting
 * keeping the two from echoing each other. updateSymbols redraws icons and shades whenever the
 * palette changes.
 */
#include "notelistview.h"

#include "icons/symbols.h"
#include "notechanges.h"
#include "notelistmodel.h"
#include "notemenus.h"
#include "noterowdelegate.h"
#include "placeholderview.h"
#include "presentation/placeholder.h"
#include "presentation/smartlists.h"
#include "store/notestore.h"
#include "viewfonts.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelp {

namespace {
QString newNoteShortcut() {
    // The platform's New shortcut in its native spelling, used in the tooltip and in the
    // empty-list placeholder.
    return QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText);
}
} // namespace

NoteListView::NoteListView(NoteStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(new NoteListModel(store, this)),
      m_delegate(new NoteRowDelegate(store, this)), m_title(new QLabel(this)), m_subtitle(new QLabel(this)),
      m_newNote(new QToolButton(this)), m_search(new QLineEdit(this)), m_searchSymbol(nullptr),
      m_stack(new QStackedWidget(this)), m_list(new QListView(m_stack)),
      m_placeholder(new PlaceholderView(m_stack)), m_showInNotes(NoteMenus::defaultShowInNotes()) {
    setBackgroundRole(QPalette::Base);
    // Filled with the Base colour, so the header area matches the list below it.
    setAutoFillBackground(true);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(1);
    heading->addWidget(m_title);
    heading->addWidget(m_subtitle);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(heading, 1);
    top->addWidget(m_newNote, 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 0, 14, 10);
    header->setSpacing(10);
    header->addLayout(top);
    header->addWidget(m_search);
    layout->addLayout(header);
    layout->addWidget(m_stack, 1);

    m_title->setFont(ViewFonts::font(15, QFont::Bold));
    m_title->setObjectName(QStringLiteral("listTitle"));
    m_subtitle->setFont(ViewFonts::font(11));
    m_subtitle->setObjectName(QStringLiteral("listSubtitle"));

    m_newNote->setAutoRaise(true);
    m_newNote->setIconSize(QSize(18, 18));
    m_newNote->setText(tr("New Note"));
    m_newNote->setToolTip(tr("New Note (%1)").arg(newNoteShortcut()));
    m_newNote->setAccessibleName(tr("New Note"));
    m_newNote->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_newNote, &QToolButton::clicked, this, [this] { m_store.newNote(); });

    m_search->setPlaceholderText(tr("Search notes"));
    m_search->setClearButtonEnabled(true);
    m_search->setText(store.searchText());
    // Created with an empty icon that updateSymbols fills in; until this line has run, changeEvent
    // must not call updateSymbols.
    m_searchSymbol = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_store.setSearchText(text); });
    connect(&store, &NoteStore::searchTextChanged, this, [this] {
        // Only a change made elsewhere in the store is written back into the field; the field's
        // own edits come back equal and are left alone. The refresh runs either way.
        if (m_search->text() != m_store.searchText())
            m_search->setText(m_store.searchText());
        refresh();
    });

    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Uniform sizes let the view size every row from one, which restoreAnchor also relies on.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A third of a row per step, so a wheel notch of three lines moves about one row.
    m_list->verticalScrollBar()->setSingleStep(NoteRowDelegate::rowHeight() / 3);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_list->indexAt(position);
        // Only a row with a note gets a menu; the empty space below the rows gets none.
        if (std::unique_ptr<QMenu> menu = index.isValid() ? contextMenuFor(index.row()) : nullptr)
            menu->exec(m_list->viewport()->mapToGlobal(position));
    });
    // Also fires for selection changes made in code; userSelected drops those through m_selecting.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userSelected(current); });

    // Delete moves the selected note to the Trash, or out of it for good. Only the Delete key: in the
    // Trash there is no confirmation, so a stray Backspace must not reach it.
    auto* remove = new QAction(tr("Delete"), m_list);
    remove->setShortcut(QKeySequence(QKeySequence::Delete));
    // Active only while the list itself has focus, so Delete in the search field or the editor is
    // untouched.
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] { NoteMenu::deleteSelected(m_store); });
    m_list->addAction(remove);

    m_stack->addWidget(m_list);
    m_stack->addWidget(m_placeholder);

    // Each change of the notes refreshes with the single changed note when there is one, so only
    // that row repaints.
    connect(new NoteChanges(store, this), &NoteChanges::changed, this,
            [this](const std::optional<QString>& note) { refresh(note); });
    connect(&store, &NoteStore::sidebarSelectionChanged, this, [this] {
        updateHeading();
        refresh();
    });
    // A selection made through the store scrolls its row into view.
    connect(&store, &NoteStore::selectedNoteIDChanged, this, [this] { selectFromStore(true); });
    // Showing tags and the theme change how rows are drawn, not which rows there are.
    connect(&store, &NoteStore::showListTagsChanged, m_model, &NoteListModel::repaintAll);
    connect(&store, &NoteStore::themeIDChanged, m_model, &NoteListModel::repaintAll);

    updateSymbols();
    updateHeading();
    updateContent();
    // The first selection also reveals the stored note's row.
    selectFromStore(true);
}

NoteListView::~NoteListView() = default;

QString NoteListView::title() const {
    return m_title->text();
}

QString NoteListView::subtitle() const {
    return m_subtitle->text();
}

bool NoteListView::isShowingPlaceholder() const {
    return m_stack->currentWidget() == m_placeholder;
}

void NoteListView::refresh(const std::optional<QString>& changedID) {
    // Captured before the model changes, while rows still sit in their old places.
    const std::optional<Anchor> anchor = captureAnchor();
    const NoteListModel::Change change = m_model->refresh(changedID);
    // A reset drops the selection, so it is taken again from the store without scrolling.
    if (change == NoteListModel::Change::reset)
        selectFromStore(false);
    // Only a reset or a reorder moves rows under the viewport; the anchored row is put back at its
    // old distance from the top.
    if ((change == NoteListModel::Change::reset || change == NoteListModel::Change::order) && anchor)
        restoreAnchor(*anchor);
    updateContent();
}

std::optional<NoteListView::Anchor> NoteListView::captureAnchor() const {
    // An empty list has no row to hold on to.
    if (m_model->rowCount() == 0)
        return std::nullopt;
    const QRect viewport = m_list->viewport()->rect();
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid()) {
        // The current row is preferred while any part of it is on screen. Its top may lie above
        // the viewport, giving a negative offset.
        const QRect rect = m_list->visualRect(current);
        if (rect.intersects(viewport))
            return Anchor{m_model->idAt(current.row()), rect.top()};
    }
    // Otherwise the row at the top edge, probed at half the width.
    const QModelIndex top = m_list->indexAt(QPoint(viewport.width() / 2, 0));
    if (!top.isValid())
        return std::nullopt;
    return Anchor{m_model->idAt(top.row()), m_list->visualRect(top).top()};
}

void NoteListView::restoreAnchor(const Anchor& anchor) {
    const std::optional<int> row = m_model->rowOf(anchor.id);
    if (!row)
        return;
    // All rows share one height, so the row's position is known without waiting for the layout.
    m_list->doItemsLayout();
    QScrollBar* bar = m_list->verticalScrollBar();
    // With a row height h, row 10 shown 25 px below the top gives 10h − 25; the scroll bar clamps
    // the result to its range.
    bar->setValue(*row * NoteRowDelegate::rowHeight() - anchor.offset);
}

void NoteListView::selectFromStore(bool reveal) {
    const std::optional<QString> id = m_store.selectedNoteID();
    const std::optional<int> row = id ? m_model->rowOf(*id) : std::nullopt;
    // Set while the selection is changed below, so userSelected does not write those changes back
    // to the store.
    m_selecting = true;
    if (row) {
        const QModelIndex index = m_model->index(*row);
        // Set only when needed, so no current-changed signal fires for a row that is already
        // current and selected.
        if (m_list->currentIndex() != index || !m_list->selectionModel()->isSelected(index))
            m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        if (reveal)
            m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
    } else {
        // A selected note that is not in the list, or no selected note, clears the list's
        // selection.
        m_list->selectionModel()->clear();
    }
    m_selecting = false;
}

void NoteListView::userSelected(const QModelIndex& current) {
    if (m_selecting || !current.isValid())
        return;
    // The note of the row the user moved to becomes the store's selection; an invalid index is
    // ignored.
    m_store.setSelectedNoteID(m_model->idAt(current.row()));
}

std::unique_ptr<QMenu> NoteListView::contextMenuFor(int row) {
    const Note* note = m_model->noteAt(row);
    if (!note)
        return nullptr;
    std::unique_ptr<QMenu> menu = NoteMenus::make(this);
    // Filled with this note's own items and the view's show-in-notes setting.
    NoteMenus::fill(*menu, m_store, note->id, NoteMenu::items(*note), m_showInNotes);
    return menu;
}

void NoteListView::updateHeading() {
    m_title->setText(listTitle(m_store.sidebarSelection()));
}

void NoteListView::updateContent() {
    // The count is updated on every refresh, whether the list or the placeholder is shown.
    m_subtitle->setText(noteCountText(m_model->rowCount()));
    if (m_model->rowCount() > 0) {
        m_stack->setCurrentWidget(m_list);
        return;
    }
    // The placeholder's wording depends on the search text, the shortcut and whether the Trash is
    // the selected list.
    m_placeholder->setPlaceholder(Placeholder::emptyNoteList(
        m_store.searchText(), newNoteShortcut(), m_store.sidebarSelection() == SidebarItem::trash()));
    m_stack->setCurrentWidget(m_placeholder);
}

void NoteListView::updateSymbols() {
    const QPalette& p = palette();
    m_newNote->setIcon(Symbols::icon(QStringLiteral("document-new"), p));
    m_searchSymbol->setIcon(Symbols::icon(QStringLiteral("edit-find"), ViewFonts::tertiary(p)));
    // The field stands out a shade from the list behind it, in dark palettes too.
    QPalette field = m_search->palette();
    field.setColor(QPalette::Base, p.color(QPalette::AlternateBase));
    m_search->setPalette(field);
    QPalette subtitle = m_subtitle->palette();
    // The count subtitle is drawn in the palette's secondary colour.
    subtitle.setColor(QPalette::WindowText, ViewFonts::secondary(p));
    m_subtitle->setPalette(subtitle);
}

void NoteListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_searchSymbol) // not while constructing
        updateSymbols();
}

} // namespace kelp
