#pragma once

#include "presentation/banner.h"
#include "presentation/notemenu.h"

#include <QWidget>

#include <memory>

class QMenu;
class QStackedWidget;
class QToolButton;

namespace kelp {

class BannerView;
class MarkdownEditor;
class NoteInfoPopover;
class NoteStore;
class PlaceholderView;

// The detail column: the selected note in the Markdown editor, under a banner when the note cannot be
// edited, with the Pin, Info and More buttons above; "No Note Selected" when there is no note.
// Whether the info popover is open is the pane's own state and outlives a change of note.
class EditorPane : public QWidget {
    Q_OBJECT
public:
    explicit EditorPane(NoteStore& store, QWidget* parent = nullptr);
    ~EditorPane() override;

    MarkdownEditor* editor() const { return m_editor; }
    BannerView* banner() const { return m_banner; }
    PlaceholderView* placeholder() const { return m_placeholder; }
    QToolButton* pinButton() const { return m_pin; }
    QToolButton* infoButton() const { return m_info; }
    QToolButton* moreButton() const { return m_more; }
    NoteInfoPopover* infoPopover() const { return m_popover; }
    bool isShowingPlaceholder() const;

    bool showInfo() const { return m_showInfo; }
    void setShowInfo(bool show);

    // The More menu for the current note, built afresh (it is also what the button shows).
    std::unique_ptr<QMenu> makeMoreMenu();
    void setShowInNotes(NoteMenu::ShowInNotes show) { m_showInNotes = std::move(show); }

    // Brings the pane in line with the store.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSymbols();
    void bannerAction(Banner::Action action);

    NoteStore& m_store;
    QWidget* m_toolbar;
    QToolButton* m_pin;
    QToolButton* m_info;
    QToolButton* m_more;
    QMenu* m_moreMenu;
    QStackedWidget* m_stack;
    PlaceholderView* m_placeholder;
    QWidget* m_notePage;
    BannerView* m_banner;
    MarkdownEditor* m_editor;
    NoteInfoPopover* m_popover;
    NoteMenu::ShowInNotes m_showInNotes;
    bool m_showInfo = false;
    bool m_pinned = false;
};

} // namespace kelp
