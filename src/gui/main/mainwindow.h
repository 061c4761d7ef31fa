#pragma once

#include <QMainWindow>

namespace kelp {

class EditorPane;
class KelpTextView;
class MarkdownEditor;
class NoteListView;
class NoteStore;
class PlatformServices;
class SidebarView;

// The main window: the sidebar, the note list and the editor pane side by side in a splitter. It only
// composes the three columns and applies the theme; each column reads the store itself.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(NoteStore& store, PlatformServices& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The editor that has keyboard focus, for the Format menu; nullptr when none has.
    MarkdownEditor* focusedEditor() const;
    // Its text view; nullptr when no editor has focus.
    KelpTextView* focusedTextView() const;
    // Puts the keyboard focus in the note list's search field and selects its text.
    void focusSearch();

    SidebarView* sidebar() const { return m_sidebar; }
    NoteListView* noteList() const { return m_noteList; }
    EditorPane* editorPane() const { return m_editorPane; }

private:
    NoteStore& m_store;
    PlatformServices& m_platform;
    SidebarView* m_sidebar = nullptr;
    NoteListView* m_noteList = nullptr;
    EditorPane* m_editorPane = nullptr;
};

} // namespace kelp
