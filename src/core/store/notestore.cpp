/*
 * Holds every note in memory and is where the views and sync change them. m_notes holds the notes
 * and m_indexByID maps each id to its position, so anything that shifts positions must rebuild the
 * index. Each edit marks its note dirty, which restarts one single-shot save timer whose delay
 * m_saveSchedule gives; flush writes the dirty notes and any unsaved sync state in one database
 * write, puts back what failed and schedules a retry. Sidebar item, search text and today's date
 * decide the visible list, and operations that hide the selected note move the selection to a
 * neighbour.
 */
#include "notestore.h"

#include "platformservices.h"
#include "preferencesfile.h"
#include "storage/datafolder.h"
#include "storage/notedatabase.h"
#include "util/parallelranges.h"
#include "visiblenotes.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace kelp {
namespace {

// A failed flush is tried again after this long, even when nothing else changes.
constexpr int kFlushRetryMs = 5000;

} // namespace

QString welcomeNoteText() {
    // Written in the person's language when Kelp has a translation; the Markdown stays as it is.
    static const char* const lines[] = {
        QT_TRANSLATE_NOOP("kelp::WelcomeNote", "# Welcome to Kelp 🐘"),
        "",
        QT_TRANSLATE_NOOP(
            "kelp::WelcomeNote",
            "Kelp is a calm place for your notes. Write in **Markdown** and organize with #tags."),
        "",
        QT_TRANSLATE_NOOP("kelp::WelcomeNote", "## Things to try"),
        QT_TRANSLATE_NOOP("kelp::WelcomeNote", "- [ ] Press Ctrl+N to make a new note"),
        QT_TRANSLATE_NOOP("kelp::WelcomeNote",
                          "- [ ] Add a tag like #ideas or a nested one like #work/projects"),
        QT_TRANSLATE_NOOP("kelp::WelcomeNote", "- [x] Click a checkbox to tick it off"),
        QT_TRANSLATE_NOOP("kelp::WelcomeNote",
                          "- [ ] Use Ctrl+B, Ctrl+I, Ctrl+K, Ctrl+T and Ctrl+1–3 to format"),
        "",
        QT_TRANSLATE_NOOP(
            "kelp::WelcomeNote",
            "> Turn on sync in Settings (Ctrl+,) to keep your notes in step with a notes service too."),
        "",
        QT_TRANSLATE_NOOP("kelp::WelcomeNote",
                          "==Highlight== text, add `inline code`, or ~~strike~~ things out."),
    };
    QStringList text;
    for (const char* line : lines)
        text.append(*line ? QCoreApplication::translate("kelp::WelcomeNote", line) : QString());
    return text.join(u'\n');
}

NoteStore::NoteStore(Environment environment, QObject* parent)
    : QObject(parent), m_dataFolder(environment.dataFolder), m_clock(std::move(environment.clock)),
      m_platform(environment.platform), m_earlierPreferencesPath(environment.earlierPreferencesPath) {
    // An environment without a clock gets the wall clock.
    if (!m_clock)
        m_clock = std::make_shared<SystemClock>();
    m_preferences = std::make_unique<PreferencesFile>(
        environment.preferencesPath.isEmpty() ? PreferencesFile::defaultPath() : environment.preferencesPath);
    m_prefs = Preferences::read(*m_preferences);

    // Precise timers: a coarse one may fire up to 5% early, before the promised quiet period is over.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setTimerType(Qt::PreciseTimer);
    m_saveTimer->setSingleShot(true);
    connect(m_saveTimer, &QTimer::timeout, this, &NoteStore::flush);
    m_syncSoonTimer = new QTimer(this);
    m_syncSoonTimer->setTimerType(Qt::PreciseTimer);
    m_syncSoonTimer->setSingleShot(true);
    connect(m_syncSoonTimer, &QTimer::timeout, this, &NoteStore::syncDue);

    // Runs last because createWelcomeNote reaches markDirty, which starts m_saveTimer, so the
    // timers must exist first; the preferences read above supply syncEnabled.
    startUp();
}

NoteStore::~NoteStore() = default;

void NoteStore::startUp() {
    m_syncEnabled = m_prefs.syncEnabled;
    if (m_dataFolder.isEmpty())
        m_dataFolder = DataFolder::defaultLocation();
    // The baseline flag is carried over only when an earlier folder was copied; an explicit
    // earlier preferences path wins over the default one.
    if (DataFolder::prepare(m_dataFolder).copiedEarlierFolder)
        Preferences::migrateBaselineFlag(*m_preferences, m_earlierPreferencesPath.isEmpty()
                                                             ? Preferences::earlierReleasePath()
                                                             : m_earlierPreferencesPath);

    // A null database leaves the store empty, and flush returns early while it stays null.
    m_database = NoteDatabase::open(m_dataFolder, &m_storageError);
    if (!m_database)
        return; // no storage: nothing to load, and nothing will be written over the file
    if (!loadFromDatabase()) {
        // A file that opens but cannot be read whole is damaged: showing part of it, or writing a
        // welcome note or sync state into it, would bury what is still there.
        m_database.reset();
        m_notes.clear();
        return;
    }
    // Only an empty store with sync off gets the welcome note; marking it dirty lets the next
    // flush write it.
    if (m_notes.empty() && !m_syncEnabled)
        createWelcomeNote();
    // Starts with the first visible note selected, or none when the list is empty.
    m_selectedNoteID = firstID(visibleIndexes());
}

void NoteStore::createWelcomeNote() {
    const Timestamp now = m_clock->now();
    Note note(newNoteID(), welcomeNoteText(), now, now);
    const QString id = note.id;
    appendNote(std::move(note));
    markDirty(id);
}

// Appending leaves every earlier position valid, so only the new id is indexed; erasing from the
// middle needs rebuildIndex instead.
void NoteStore::appendNote(Note note) {
    m_indexByID.insert(note.id, qsizetype(m_notes.size()));
    m_notes.push_back(std::move(note));
}

void NoteStore::rebuildIndex() {
    m_indexByID.clear();
    m_indexByID.reserve(qsizetype(m_notes.size()));
    for (std::size_t i = 0; i < m_notes.size(); ++i)
        m_indexByID.insert(m_notes[i].id, qsizetype(i));
}

// Unknown ids give nullopt; the pointers from note and mutableNote point into m_notes and hold
// only until the vector is erased from or grows.
std::optional<qsizetype> NoteStore::index(const QString& id) const {
    const auto it = m_indexByID.constFind(id);
    if (it == m_indexByID.constEnd())
        return std::nullopt;
    return *it;
}

const Note* NoteStore::note(const QString& id) const {
    const std::optional<qsizetype> i = index(id);
    return i ? &m_notes[std::size_t(*i)] : nullptr;
}

Note* NoteStore::mutableNote(const QString& id) {
    const std::optional<qsizetype> i = index(id);
    return i ? &m_notes[std::size_t(*i)] : nullptr;
}

// noteUpdated names the one note, notesChanged tells the lists to refresh.
void NoteStore::noteChanged(const QString& id) {
    Q_EMIT noteUpdated(id);
    Q_EMIT notesChanged();
}

// MARK: operations

void NoteStore::newNote() {
    // Under a tag the text is a heading, a blank line and the tag: "work/projects" gives "#
    // \n\n#work/projects", and a name with a space gets a closing "#", as in "#my ideas#".
    QString text = QStringLiteral("# ");
    if (m_sidebarSelection && m_sidebarSelection->isTag()) {
        const QString& name = m_sidebarSelection->path;
        text = QStringLiteral("# \n\n#") + name;
        if (name.contains(u' '))
            text += u'#';
    }
    const Timestamp now = m_clock->now();
    Note note(newNoteID(), text, now, now);
    const QString id = note.id;
    appendNote(std::move(note));
    Q_EMIT notesChanged();

    // These sidebar items are switched to All so the new note is listed.
    if (m_sidebarSelection) {
        switch (m_sidebarSelection->kind) {
        case SidebarItem::Kind::trash:
        case SidebarItem::Kind::archive:
        case SidebarItem::Kind::pinned:
        case SidebarItem::Kind::todo:
            setSidebarSelection(SidebarItem::all());
            break;
        default:
            break;
        }
    }
    setSearchText(QString());
    // Selecting before recording the new id lets setSelectedNoteID discard an earlier blank new
    // note; recorded first, the earlier one would be forgotten and kept.
    setSelectedNoteID(id);
    m_blankNewNoteID = id;
    setFocusNoteID(id);
    markDirty(id);
}

void NoteStore::updateText(const QString& id, const QString& text) {
    Note* note = mutableNote(id);
    if (!note || note->text() == text)
        return;
    note->setText(text);
    note->modified = m_clock->now();
    if (m_blankNewNoteID == id && !note->isBlank())
        m_blankNewNoteID.reset(); // it had text: kept from now on, even when emptied again
    noteChanged(id);
    markDirty(id);
    // Each edit restarts the 1.5 s timer, so typing delays sync until a pause.
    scheduleSyncSoon(1.5);
}

void NoteStore::togglePin(const QString& id) {
    Note* note = mutableNote(id);
    if (!note)
        return;
    note->pinned = !note->pinned;
    noteChanged(id);
    markDirty(id);
}

void NoteStore::toggleArchive(const QString& id) {
    Note* note = mutableNote(id);
    if (!note)
        return;
    // The visible rows are taken before the flag flips, so selectNextIfHidden can find the note's
    // old row and its neighbours.
    const std::vector<qsizetype> before = visibleIndexes();
    note->archived = !note->archived;
    noteChanged(id);
    markDirty(id);
    selectNextIfHidden(id, before);
    scheduleSyncSoon(1.0);
}

void NoteStore::trash(const QString& id) {
    Note* note = mutableNote(id);
    // A note already in the trash is left alone, so its trashedDate keeps the first time.
    if (!note || note->trashed)
        return;
    const std::vector<qsizetype> before = visibleIndexes();
    note->trashed = true;
    note->trashedDate = m_clock->now();
    noteChanged(id);
    markDirty(id);
    selectNextIfHidden(id, before);
    scheduleSyncSoon(1.0);
}

void NoteStore::restore(const QString& id) {
    Note* note = mutableNote(id);
    if (!note)
        return;
    const std::vector<qsizetype> before = visibleIndexes();
    note->trashed = false;
    note->trashedDate.reset();
    noteChanged(id);
    markDirty(id);
    selectNextIfHidden(id, before);
    scheduleSyncSoon(1.0);
}

void NoteStore::duplicate(const QString& id) {
    const Note* source = note(id);
    if (!source)
        return;
    const Timestamp now = m_clock->now();
    // The copy gets a new id and the current times and keeps the text and pin; archive and trash
    // flags are not copied.
    Note copy(newNoteID(), source->text(), now, now);
    copy.pinned = source->pinned;
    const QString copyID = copy.id;
    appendNote(std::move(copy));
    Q_EMIT notesChanged();
    setSelectedNoteID(copyID);
    markDirty(copyID);
    scheduleSyncSoon(1.0);
}

void NoteStore::deletePermanently(const QString& id) {
    const std::optional<qsizetype> position = index(id);
    if (!position)
        return;
    const Note& doomed = m_notes[std::size_t(*position)];
    if (doomed.appleID) {
        // Written with the row's deletion, so the service's copy is deleted even after a quit.
        SyncStateChange change;
        change.queued.append(*doomed.appleID);
        recordSyncChange(change);
        scheduleSyncSoon(0.5);
    }
    // Erasing shifts later positions, so the index is rebuilt; doomed is not used after this.
    m_notes.erase(m_notes.begin() + *position);
    rebuildIndex();
    Q_EMIT notesChanged();
    // The id stays dirty though note(id) now returns null, and flush passes it to the database
    // write that way.
    markDirty(id);
    if (m_selectedNoteID == id)
        setSelectedNoteID(firstID(visibleIndexes()));
}

void NoteStore::emptyTrash() {
    // Ids are gathered first because deletePermanently erases from m_notes and would invalidate a
    // loop over it.
    QStringList trashed;
    for (const Note& note : m_notes) {
        if (note.trashed)
            trashed.append(note.id);
    }
    for (const QString& id : trashed)
        deletePermanently(id);
}

void NoteStore::discardBlankNewNote() {
    // Cleared before deleting, so the setSelectedNoteID call inside deletePermanently cannot come
    // back here for the same note.
    const std::optional<QString> id = std::exchange(m_blankNewNoteID, std::nullopt);
    if (!id)
        return;
    const Note* fresh = note(*id);
    // A note with a service id is kept, since deleting it would queue a deletion in the service.
    if (fresh && fresh->isBlank() && !fresh->appleID)
        deletePermanently(*id);
}

// MARK: saving

void NoteStore::markDirty(const QString& id) {
    m_dirty.insert(id);
    // Each change restarts the timer with the delay m_saveSchedule returns for the current time in
    // milliseconds.
    m_saveTimer->start(int(m_saveSchedule.changed(qint64(m_clock->now() * 1000.0))));
}

int NoteStore::pendingSaveDelayMs() const {
    // -1 when no save is scheduled.
    return m_saveTimer->isActive() ? m_saveTimer->remainingTime() : -1;
}

void NoteStore::flush() {
    if ((m_dirty.isEmpty() && !hasUnsavedSyncState()) || !m_database)
        return;
    m_saveSchedule.taken();
    // The dirty set is emptied before the write; ids that fail are put back below.
    const QSet<QString> taken = std::exchange(m_dirty, {});
    NoteDatabase::ExtraWrite withSyncState;
    if (hasUnsavedSyncState())
        withSyncState = [this](SQLiteDB& db) { writeSyncState(db); };
    bool syncStateWritten = false;
    std::optional<SQLiteError> failure;
    const QSet<QString> written = m_database->write(
        taken, [this](const QString& id) { return note(id); }, withSyncState, &syncStateWritten, &failure);
    bool syncStateFailed = false;
    if (withSyncState) {
        // A failed sync-state write keeps the unsaved change and sets m_rewriteSyncState for the
        // next attempt.
        if (syncStateWritten) {
            m_unsavedSyncChange = {};
            m_rewriteSyncState = false;
        } else {
            m_rewriteSyncState = true;
            syncStateFailed = true;
        }
    }
    int failed = 0;
    for (const QString& id : taken) {
        if (!written.contains(id)) {
            m_dirty.insert(id);
            ++failed;
        }
    }
    if (failed > 0 || syncStateFailed) {
        // Without a reported error an empty SQLiteError, code 0, is recorded.
        m_saveHealth->recordFailure(failure.value_or(SQLiteError{}));
        // The retry only fills in when no save is scheduled, so a sooner save is not pushed back
        // to 5 s.
        if (!m_saveTimer->isActive())
            m_saveTimer->start(kFlushRetryMs);
    } else {
        m_saveHealth->recordSuccess();
    }
    Q_EMIT flushed(int(written.size()), failed);
}

// MARK: sidebar, search and selection

void NoteStore::setSidebarSelection(std::optional<SidebarItem> item) {
    if (m_sidebarSelection == item)
        return;
    m_sidebarSelection = std::move(item);
    Q_EMIT sidebarSelectionChanged();
}

void NoteStore::setSearchText(const QString& text) {
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

void NoteStore::setSelectedNoteID(std::optional<QString> id) {
    if (m_selectedNoteID == id)
        return;
    m_selectedNoteID = std::move(id);
    if (m_blankNewNoteID && m_blankNewNoteID != m_selectedNoteID)
        discardBlankNewNote(); // left blank: it goes before the views look at the new selection
    Q_EMIT selectedNoteIDChanged();
}

void NoteStore::setFocusNoteID(std::optional<QString> id) {
    if (m_focusNoteID == id)
        return;
    m_focusNoteID = std::move(id);
    Q_EMIT focusNoteIDChanged();
}

std::vector<qsizetype> NoteStore::visibleIndexes() const {
    // Today's bounds come from the store's clock, so day-based filters follow a test clock too.
    return VisibleNotes::compute(m_notes, m_sidebarSelection, m_searchText,
                                 localDayContaining(m_clock->now()));
}

QList<Note> NoteStore::visibleNotes() const {
    const std::vector<qsizetype> indexes = visibleIndexes();
    // Copying a note touches the shared data of its strings, scattered over the heap: with many notes
    // that waits on memory, so copy on both cores into a list of empty notes (which cost nothing).
    QList<Note> result(qsizetype(indexes.size()));
    Note* out = result.data();
    // Each call writes only the slots of its own range, so no two calls touch the same note of the
    // result.
    parallelRanges(indexes.size(), 8192, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            out[k] = m_notes[std::size_t(indexes[k])];
    });
    return result;
}

std::optional<Note> NoteStore::selectedNote() const {
    if (!m_selectedNoteID)
        return std::nullopt;
    const Note* found = note(*m_selectedNoteID);
    return found ? std::optional<Note>(*found) : std::nullopt;
}

// With rows [3, 7, 9] before and the note at 7 hidden, 9 is chosen if still visible, else 3, else
// the first visible note; without a previous row the first visible note is chosen.
void NoteStore::selectNextIfHidden(const QString& id, const std::vector<qsizetype>& before) {
    if (m_selectedNoteID != id)
        return;
    const std::vector<qsizetype> visible = visibleIndexes();
    if (listsNote(visible, id))
        return;
    // Positions into notes() stay valid: these operations change flags, never the list itself.
    const auto row = std::find_if(before.begin(), before.end(),
                                  [&](qsizetype i) { return m_notes[std::size_t(i)].id == id; });
    const auto stillListed = [&](qsizetype i) {
        return std::find(visible.begin(), visible.end(), i) != visible.end();
    };
    if (row != before.end()) {
        const auto next = std::find_if(row + 1, before.end(), stillListed);
        if (next != before.end()) {
            setSelectedNoteID(m_notes[std::size_t(*next)].id);
            return;
        }
        const auto previous = std::find_if(std::make_reverse_iterator(row), before.rend(), stillListed);
        if (previous != before.rend()) {
            setSelectedNoteID(m_notes[std::size_t(*previous)].id);
            return;
        }
    }
    setSelectedNoteID(firstID(visible));
}

void NoteStore::ensureSelectionVisible() {
    const std::vector<qsizetype> visible = visibleIndexes();
    if (!m_selectedNoteID || !listsNote(visible, *m_selectedNoteID))
        setSelectedNoteID(firstID(visible));
}

std::optional<QString> NoteStore::firstID(const std::vector<qsizetype>& positions) const {
    if (positions.empty())
        return std::nullopt;
    return m_notes[std::size_t(positions.front())].id;
}

bool NoteStore::listsNote(const std::vector<qsizetype>& positions, const QString& id) const {
    return std::any_of(positions.begin(), positions.end(),
                       [&](qsizetype i) { return m_notes[std::size_t(i)].id == id; });
}

QList<TagNode> NoteStore::tagTree() const {
    // Tags come only from notes neither archived nor trashed.
    QSet<QString> tags;
    for (const Note& note : m_notes) {
        if (note.archived || note.trashed)
            continue;
        for (const QString& tag : note.tags())
            tags.insert(tag);
    }
    return TagNode::tree(tags);
}

// MARK: sync requests

void NoteStore::setSyncEnabled(bool enabled) {
    if (m_syncEnabled == enabled)
        return;
    m_syncEnabled = enabled;
    // Saved to the preferences at once; turning sync off also cancels a pending sync-soon timer.
    m_preferences->setValue(QStringLiteral("syncEnabled"), enabled);
    if (!enabled)
        m_syncSoonTimer->stop();
    Q_EMIT syncEnabledChanged();
}

void NoteStore::scheduleSyncSoon(double delaySeconds) {
    // Stopped first, so each call replaces the pending delay, and with sync off none stays pending
    // and no signal is sent.
    m_syncSoonTimer->stop();
    if (!m_syncEnabled)
        return;
    m_syncSoonTimer->start(int(delaySeconds * 1000.0));
    Q_EMIT syncSoonScheduled(delaySeconds);
}

bool NoteStore::hasPendingSyncRequest() const {
    // True only while a sync-soon delay is still counting down.
    return m_syncSoonTimer->isActive();
}

} // namespace kelp
