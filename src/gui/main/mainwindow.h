#pragma once

#include <QMainWindow>

class QMessageBox;
class QSplitter;
class QTimer;

namespace kelp {

class EditorPane;
class KelpTextView;
class MarkdownEditor;
class NoteListView;
class NoteStore;
class SyncController;
class PlatformServices;
class SidebarView;
struct ExportReport;

// The main window: the sidebar, the note list and the editor pane side by side in a splitter. It only
// composes the three columns, applies the theme's palette and accent, keeps the selected note among
// the visible ones when the sidebar or the search changes, moves the keyboard focus between the
// columns, keeps its size, columns and selection from one run to the next, and reports exports that
// fell short.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize kDesignSize{1280, 800};
    static constexpr QSize kMinimumSize{900, 560};
    // The size of a first launch on a screen with this work area.
    static QSize firstSize(QSize workArea);

    MainWindow(NoteStore& store, SyncController& sync, PlatformServices& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The editor that has keyboard focus, for the Format menu; nullptr when none has.
    MarkdownEditor* focusedEditor() const;
    // Its text view; nullptr when no editor has focus.
    KelpTextView* focusedTextView() const;
    // Puts the keyboard focus in the note list's search field and selects its text.
    void focusSearch();
    // Put the keyboard focus in one column.
    void focusSidebar();
    void focusList();
    void focusEditor();
    // Hides the sidebar column, or shows it again.
    void toggleSidebar();
    bool isSidebarShown() const;

    // Writes the window's size, position, maximised state, column widths, sidebar, selected list or
    // tag, expanded tags and open note to the preferences; restoreState() puts them back.
    void saveState();
    void restoreState();

    SidebarView* sidebar() const { return m_sidebar; }
    NoteListView* noteList() const { return m_noteList; }
    EditorPane* editorPane() const { return m_editorPane; }
    QSplitter* splitter() const { return m_splitter; }

    // The alert for an export that could not write every file; shown window-modal, returned open.
    QMessageBox* reportExportFailure(const ExportReport& report);

Q_SIGNALS:
    // The window was closed (and its state saved).
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleMidnightRefresh();

    NoteStore& m_store;
    PlatformServices& m_platform;
    SidebarView* m_sidebar = nullptr;
    NoteListView* m_noteList = nullptr;
    EditorPane* m_editorPane = nullptr;
    QSplitter* m_splitter = nullptr;
    QTimer* m_midnight = nullptr;
};

} // namespace kelp
