#pragma once

#include "appearance/editorstyle.h"
#include "clock.h"
#include "model/note.h"
#include "model/tagnode.h"
#include "noteexport.h"
#include "notesyncaccess.h"
#include "preferences.h"
#include "savehealth.h"
#include "saveschedule.h"
#include "sidebaritem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace kelp {

class NoteDatabase;
class PlatformServices;
class SQLiteDB;
class PreferencesFile;

// The one store of the application: owns every note (the truth while running), the open database,
// the dirty set and the sidebar, search and selection state. Views read it and re-read on its change
// signals; every user action is one of its operations. Main thread only. Sync reaches it only through
// NoteSyncAccess.
class NoteStore : public QObject, public NoteSyncAccess {
    Q_OBJECT
    Q_PROPERTY(std::optional<kelp::SidebarItem> sidebarSelection READ sidebarSelection WRITE
                   setSidebarSelection NOTIFY sidebarSelectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(std::optional<QString> selectedNoteID READ selectedNoteID WRITE setSelectedNoteID NOTIFY
                   selectedNoteIDChanged)
    Q_PROPERTY(
        std::optional<QString> focusNoteID READ focusNoteID WRITE setFocusNoteID NOTIFY focusNoteIDChanged)
    Q_PROPERTY(bool syncEnabled READ syncEnabled WRITE setSyncEnabled NOTIFY syncEnabledChanged)
    // Preferences: each assignment writes its key through at once (store/notestorepreferences.cpp).
    Q_PROPERTY(QString themeID READ themeID WRITE setThemeID NOTIFY themeIDChanged)
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName NOTIFY fontNameChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(double paragraphSpacing READ paragraphSpacing WRITE setParagraphSpacing NOTIFY
                   paragraphSpacingChanged)
    Q_PROPERTY(bool spellCheck READ spellCheck WRITE setSpellCheck NOTIFY spellCheckChanged)
    Q_PROPERTY(bool showCounts READ showCounts WRITE setShowCounts NOTIFY showCountsChanged)
    Q_PROPERTY(bool showListTags READ showListTags WRITE setShowListTags NOTIFY showListTagsChanged)
    Q_PROPERTY(QString appIcon READ appIcon WRITE setAppIcon NOTIFY appIconChanged)
    Q_PROPERTY(double syncInterval READ syncInterval WRITE setSyncInterval NOTIFY syncIntervalChanged)
    Q_PROPERTY(kelp::EditorStyle editorStyle READ editorStyle NOTIFY editorStyleChanged)

public:
    struct Environment {
        // Where notes.sqlite lives; empty means the default data folder (with migration).
        QString dataFolder;
        // The preferences file; empty means the default location.
        QString preferencesPath;
        // The earlier release's preferences, read once when its data folder is migrated; empty means
        // the default location.
        QString earlierPreferencesPath;
        std::shared_ptr<Clock> clock;
        PlatformServices* platform = nullptr;
    };

    static constexpr int kSaveDelayMs = int(SaveSchedule::kQuietMs);

    explicit NoteStore(Environment environment, QObject* parent = nullptr);
    ~NoteStore() override;

    // Storage. When the database cannot be opened, or fails while its notes are read, the store holds
    // no notes, writes nothing and `storageError` says why in words a person can act on.
    const QString& dataFolder() const override { return m_dataFolder; }
    bool hasStorage() const override { return m_database != nullptr; }
    const QString& storageError() const override { return m_storageError; }
    NoteDatabase* database() const { return m_database.get(); }

    // Notes, in load order with new notes appended.
    const std::vector<Note>& notes() const { return m_notes; }
    std::optional<qsizetype> index(const QString& id) const;
    const Note* note(const QString& id) const;
    const QSet<QString>& dirtyIDs() const { return m_dirty; }

    // Operations. An id that names no note makes an operation do nothing.
    void newNote();
    void updateText(const QString& id, const QString& text);
    void togglePin(const QString& id);
    void toggleArchive(const QString& id);
    void trash(const QString& id);
    void restore(const QString& id);
    void duplicate(const QString& id);
    void deletePermanently(const QString& id);
    void emptyTrash();
    // Removes the note newNote() made last when it is still blank, was never given any text and has
    // not synced; selecting another note does this by itself, quitting calls it.
    void discardBlankNewNote();

    // Saving: a trailing 0.8 s debounce after the last change, at most 5 s after the first unsaved
    // change (SaveSchedule), and on demand.
    void markDirty(const QString& id);
    // Writes every dirty note now. Ids that could not be written stay dirty and are tried again;
    // saveHealth says whether the last write failed and why.
    void flush();
    SaveHealth& saveHealth() const { return *m_saveHealth; }
    // How long the pending save still waits, in milliseconds; -1 when none is pending.
    int pendingSaveDelayMs() const;

    // Sidebar, search and selection.
    std::optional<SidebarItem> sidebarSelection() const { return m_sidebarSelection; }
    void setSidebarSelection(std::optional<SidebarItem> item);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    std::optional<QString> selectedNoteID() const { return m_selectedNoteID; }
    void setSelectedNoteID(std::optional<QString> id);
    std::optional<QString> focusNoteID() const { return m_focusNoteID; }
    void setFocusNoteID(std::optional<QString> id);

    // The notes the list shows: sidebar filter, search, then pinned first and newest first.
    QList<Note> visibleNotes() const;
    // The same list as positions into notes(); cheaper for views that only index.
    std::vector<qsizetype> visibleIndexes() const;
    std::optional<Note> selectedNote() const;
    void ensureSelectionVisible();
    QList<TagNode> tagTree() const;

    // Sync requests: one pending timer, replaced by each request; dropped while sync is off.
    bool syncEnabled() const { return m_syncEnabled; }
    void setSyncEnabled(bool enabled);
    void scheduleSyncSoon(double delaySeconds);
    bool hasPendingSyncRequest() const;

    // For sync (store/notesyncstore.cpp): the notes, the sync state kept in the database, and a run's
    // changes saved with that state in one transaction.
    Timestamp now() const override;
    std::vector<Note>& notesForSync() override { return m_notes; }
    const SyncState& syncState() const override { return m_syncState; }
    bool commitSync(const QStringList& changed, std::vector<Note> added, const SyncStateChange& change) override;
    void selectFirstIfNone() override;
    // Whether the service reports this note password-protected (it is then read-only here).
    bool isLockedInService(const Note& note) const;

    // Preferences (store/notestorepreferences.cpp). Setters write the key when the value changes.
    const QString& themeID() const { return m_prefs.themeID; }
    void setThemeID(const QString& id);
    const QString& fontName() const { return m_prefs.fontName; }
    void setFontName(const QString& name);
    double fontSize() const { return m_prefs.fontSize; }
    void setFontSize(double points);
    double lineHeight() const { return m_prefs.lineHeight; }
    void setLineHeight(double multiple);
    double lineWidth() const { return m_prefs.lineWidth; }
    void setLineWidth(double points);
    double paragraphSpacing() const { return m_prefs.paragraphSpacing; }
    void setParagraphSpacing(double points);
    bool spellCheck() const { return m_prefs.spellCheck; }
    void setSpellCheck(bool on);
    bool showCounts() const { return m_prefs.showCounts; }
    void setShowCounts(bool on);
    bool showListTags() const { return m_prefs.showListTags; }
    void setShowListTags(bool on);
    const QString& appIcon() const { return m_prefs.appIcon; }
    // Stores the choice, then applies it to the running application.
    void setAppIcon(const QString& name);
    // Applies the stored icon choice without storing it again (at start-up).
    void applyAppIcon();
    double syncInterval() const { return m_prefs.syncInterval; }
    void setSyncInterval(double seconds);
    // Built from the settings on every read.
    EditorStyle editorStyle() const;
    // "Reset to Defaults" of the Typography pane: font, size, line height, paragraph spacing and line
    // width go back to their defaults; theme, spell checking and the rest stay.
    void resetTypography();

    // Export and copy (store/notestoreexport.cpp). Each export reports the notes it could not
    // write; a report with failures is also sent once through exportFailed.
    ExportReport exportSelected();
    ExportReport exportAll();
    void copyMarkdown();
    void showDataFolder();

    Clock& clock() const { return *m_clock; }
    PlatformServices* platform() const { return m_platform; }
    PreferencesFile& preferences() const { return *m_preferences; }

Q_SIGNALS:
    // Any change to the note list or to a note in it.
    void notesChanged();
    // One note's fields changed in place (its text, flags or link); notesChanged follows.
    void noteUpdated(const QString& id);
    void sidebarSelectionChanged();
    void searchTextChanged();
    void selectedNoteIDChanged();
    void focusNoteIDChanged();
    void syncEnabledChanged();
    void themeIDChanged();
    void fontNameChanged();
    void fontSizeChanged();
    void lineHeightChanged();
    void lineWidthChanged();
    void paragraphSpacingChanged();
    void spellCheckChanged();
    void showCountsChanged();
    void showListTagsChanged();
    void appIconChanged();
    void syncIntervalChanged();
    // Any setting that editorStyle is built from changed.
    void editorStyleChanged();
    // An export finished with notes it could not write.
    void exportFailed(const kelp::ExportReport& report);
    // Export All wrote notes (report.written of them, into report.destination).
    void notesExported(const kelp::ExportReport& report);
    // Copy Markdown put the selected note's text on the clipboard.
    void markdownCopied();
    // A sync run was requested after `delaySeconds`.
    void syncSoonScheduled(double delaySeconds);
    // The requested sync is due now.
    void syncDue();
    // A flush finished; `failed` ids stay dirty.
    void flushed(int written, int failed);

private:
    // The id of the note at the first of these positions, or nothing when there are none.
    std::optional<QString> firstID(const std::vector<qsizetype>& positions) const;
    // True when the note with this id is at one of these positions.
    bool listsNote(const std::vector<qsizetype>& positions, const QString& id) const;
    void startUp();
    // Reads the notes and the sync state; false (with `m_storageError` set) when the file fails part way.
    bool loadFromDatabase();
    void createWelcomeNote();
    void appendNote(Note note);
    void rebuildIndex();
    void noteChanged(const QString& id);
    // When the selected note `id` left the list, selects the row after it in the list as it was
    // (`before`, taken ahead of the change), or the row before it when it was last.
    void selectNextIfHidden(const QString& id, const std::vector<qsizetype>& before);
    Note* mutableNote(const QString& id);
    // Records a sync state change in memory; it is written with the next save.
    void recordSyncChange(const SyncStateChange& change);
    bool hasUnsavedSyncState() const { return m_rewriteSyncState || !m_unsavedSyncChange.isEmpty(); }
    // Writes the unsaved sync state inside a save's transaction. Throws SQLiteError.
    void writeSyncState(SQLiteDB& db);

    QString m_dataFolder;
    QString m_storageError;
    std::unique_ptr<NoteDatabase> m_database;
    std::shared_ptr<Clock> m_clock;
    PlatformServices* m_platform = nullptr;
    std::unique_ptr<PreferencesFile> m_preferences;
    QString m_earlierPreferencesPath;
    Preferences m_prefs;

    std::vector<Note> m_notes;
    QHash<QString, qsizetype> m_indexByID;
    QSet<QString> m_dirty;
    SyncState m_syncState;
    SyncStateChange m_unsavedSyncChange;
    // An earlier write of the sync state failed: the next save writes the whole state again.
    bool m_rewriteSyncState = false;

    std::optional<SidebarItem> m_sidebarSelection;
    QString m_searchText;
    std::optional<QString> m_selectedNoteID;
    std::optional<QString> m_focusNoteID;
    // The note newNote() made, while it has never held text.
    std::optional<QString> m_blankNewNoteID;
    bool m_syncEnabled = true;

    QTimer* m_saveTimer = nullptr;
    SaveSchedule m_saveSchedule;
    SaveHealth* m_saveHealth = new SaveHealth(this);
    QTimer* m_syncSoonTimer = nullptr;
};

// The welcome note's text, with shortcuts named as this platform names them.
QString welcomeNoteText();

} // namespace kelp

Q_DECLARE_METATYPE(kelp::SidebarItem)
