#pragma once

#include "presentation/notemenu.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace kelp {

class NoteListModel;
class NoteRowDelegate;
class NoteStore;
class PlaceholderView;

// The note list column: the heading of the sidebar selection with its note count, the New Note
// button, the search field bound to the store's search text, and the visible notes (or a placeholder
// when there are none). The list's selection is the store's selected note; while notes change, the
// selected row (or the top row) stays where it was on screen.
class NoteListView : public QWidget {
    Q_OBJECT
public:
    explicit NoteListView(NoteStore& store, QWidget* parent = nullptr);
    ~NoteListView() override;

    QString title() const;
    QString subtitle() const;
    QLineEdit* searchField() const { return m_search; }
    QToolButton* newNoteButton() const { return m_newNote; }
    QListView* list() const { return m_list; }
    NoteListModel* model() const { return m_model; }
    NoteRowDelegate* delegate() const { return m_delegate; }
    PlaceholderView* placeholder() const { return m_placeholder; }
    bool isShowingPlaceholder() const;

    // The note menu of a row, or none for a row that is not there.
    std::unique_ptr<QMenu> contextMenuFor(int row);
    void setShowInNotes(NoteMenu::ShowInNotes show) { m_showInNotes = std::move(show); }

    // Re-reads the visible notes; `changedID` names the one note whose fields changed, when known.
    void refresh(const std::optional<QString>& changedID = std::nullopt);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Anchor {
        QString id;
        int offset = 0; // the row's top, in viewport pixels
    };

    std::optional<Anchor> captureAnchor() const;
    void restoreAnchor(const Anchor& anchor);
    void selectFromStore(bool reveal);
    void userSelected(const QModelIndex& current);
    void updateHeading();
    void updateContent();
    void updateSymbols();

    NoteStore& m_store;
    NoteListModel* m_model;
    NoteRowDelegate* m_delegate;
    QLabel* m_title;
    QLabel* m_subtitle;
    QToolButton* m_newNote;
    QLineEdit* m_search;
    QAction* m_searchSymbol;
    QStackedWidget* m_stack;
    QListView* m_list;
    PlaceholderView* m_placeholder;
    NoteMenu::ShowInNotes m_showInNotes;
    bool m_selecting = false;
};

} // namespace kelp
