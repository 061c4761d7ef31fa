// What the editor pane and the sync bar show: note info figures, banners, the note menu and its
// actions, the sync bar for each status.
#include "presentation/banner.h"
#include "presentation/noteinfo.h"
#include "presentation/notemenu.h"
#include "presentation/syncbarstate.h"
#include "storefixture.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// A fixed id, with the note created one hour before it was modified so that the Created and
// Modified rows differ.
Note makeNote(const QString& text) {
    return Note(QStringLiteral("N"), text, referenceNoon() - 3600, referenceNoon());
}

// Flattens a menu so that one list checks both order and the destructive flag: separators become
// "---" and destructive titles get a trailing "!".
QStringList titles(const QList<NoteMenu::Item>& items) {
    QStringList out;
    for (const NoteMenu::Item& item : items)
        out << (item.isSeparator() ? QStringLiteral("---")
                                   : item.title + (item.destructive ? u"!"_qs : QString()));
    return out;
}

} // namespace

TEST(NoteInfo, WordsCharactersAndReadTime) {
    struct Case {
        QString text;
        qsizetype words;
        qsizetype characters;
    };
    // Words split on any white space, U+00A0 included, and markdown signs count: "# Title\n- [ ]
    // milk" gives #, Title, -, [, ], milk, which is 6 words. Characters are grapheme clusters with
    // white space included: two flags, a space and e plus a combining accent make 4.
    const std::vector<Case> cases = {
        {QString(), 0, 0},
        {QStringLiteral("   \n\t "), 0, 6},
        {QStringLiteral("one"), 1, 3},
        {QStringLiteral("  two\twords \n"), 2, 13},
        {QStringLiteral("no\u00A0break"), 2, 8}, // U+00A0 is white space
        {QStringLiteral("# Title\n- [ ] milk"), 6, 18},
        {QStringLiteral("🇫🇷🇩🇪 é"), 2, 4}, // two flags, a space, e with a combining accent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteInfo::wordCount(c.text), c.words) << c.text.toStdString();
        EXPECT_EQ(NoteInfo::characterCount(c.text), c.characters) << c.text.toStdString();
    }
    // Read time is the word count divided by 230, rounded up, and never less than one minute: 0
    // and 230 give 1, 231 gives 2, and 461 gives 3.
    for (auto [words, minutes] :
         std::vector<std::pair<qsizetype, qsizetype>>{{0, 1}, {1, 1}, {230, 1}, {231, 2}, {460, 2}, {461, 3}})
        EXPECT_EQ(NoteInfo::readTimeMinutes(words), minutes) << words;
}

// Rows run three figures, a separator, two dates, a separator and the sync state, then Tags only
// when there are tags. "#reading list#" ends a tag that holds a space; tags() lists the tags in
// alphabetical order here, and the row puts # before each one and joins them with spaces.
TEST(NoteInfo, RowsInOrderWithTagsOnlyWhenTagged) {
    Note note = makeNote(QStringLiteral("# Plan\n#work/projects and #reading list# too"));
    const QList<NoteInfo::Row> rows = NoteInfo::rows(note);
    QStringList labels;
    for (const NoteInfo::Row& row : rows)
        labels << (row.isSeparator() ? QStringLiteral("---") : row.label);
    EXPECT_EQ(labels,
              QStringList({QStringLiteral("Words"), QStringLiteral("Characters"), QStringLiteral("Read time"),
                           QStringLiteral("---"), QStringLiteral("Created"), QStringLiteral("Modified"),
                           QStringLiteral("---"), QStringLiteral("Apple Notes"), QStringLiteral("Tags")}));
    EXPECT_EQ(rows[2].value, QStringLiteral("1 min"));
    EXPECT_EQ(rows[4].value, SyncDates::dateAndShortTime(note.created));
    EXPECT_EQ(rows[5].value, SyncDates::dateAndShortTime(note.modified));
    EXPECT_EQ(rows[7].value, QStringLiteral("Only in Kelp"));
    EXPECT_EQ(note.tags(), QStringList({QStringLiteral("reading list"), QStringLiteral("work/projects")}));
    EXPECT_EQ(rows[8].value, QStringLiteral("#reading list #work/projects"));
    EXPECT_NE(rows[4].value, rows[5].value);

    // An empty note has eight rows and no Tags row; its word count is "0" and its read time is
    // still 1 min.
    const QList<NoteInfo::Row> untagged = NoteInfo::rows(makeNote(QString()));
    EXPECT_EQ(untagged.size(), 8);
    EXPECT_EQ(untagged[0].value, QStringLiteral("0"));
    EXPECT_EQ(untagged[2].value, QStringLiteral("1 min"));
}

// The sync row reads "Only in Kelp" with no Apple id. A linked note reads "Waiting to sync" when
// no hash is stored, or when an edit means the hash no longer matches the text. A hash of the
// current text reads "Synced".
TEST(NoteInfo, SyncStateText) {
    Note note = makeNote(QStringLiteral("# Linked"));
    EXPECT_EQ(NoteInfo::rows(note)[7].value, QStringLiteral("Only in Kelp"));
    note.appleID = QStringLiteral("apple-1");
    EXPECT_EQ(NoteInfo::rows(note)[7].value, QStringLiteral("Waiting to sync")); // no hash stored
    note.syncHash = Note::syncHashOf(note.text());
    EXPECT_EQ(NoteInfo::rows(note)[7].value, QStringLiteral("Synced"));
    note.setText(QStringLiteral("# Linked, edited"));
    EXPECT_EQ(NoteInfo::rows(note)[7].value, QStringLiteral("Waiting to sync"));
}

// The second argument of forNote is true wherever an application can open the note, and the third
// says the note is locked in the notes service. The cases show the order of choice: the Trash
// banner first, whatever else holds; then the lock; then read-only, with Open in Notes offered
// only for a linked note. An editable note outside the Trash gets no banner.
TEST(Banner, ChoiceByTrashAndReadOnly) {
    const Banner trash{QStringLiteral("user-trash"), QStringLiteral("This note is in the Trash."),
                       QStringLiteral("Restore"), Banner::Action::restore};
    const QString attachments =
        QStringLiteral("This note has images or attachments. Edit it in Apple Notes to keep them safe.");
    const Banner locked{QStringLiteral("system-lock-screen"),
                        QStringLiteral("This note is locked with a password in the notes service. It stays "
                                       "read-only here until it is unlocked there."),
                        {},
                        Banner::Action::none};
    struct Case {
        bool trashed;
        bool readOnly;
        bool linked;
        std::optional<Banner> expected;
        bool lockedInService = false;
    };
    const std::vector<Case> cases = {
        {false, false, true, std::nullopt},
        {true, false, false, trash},
        {true, true, true, trash}, // the Trash banner wins
        {false, true, false,
         Banner{QStringLiteral("mail-attachment"), attachments, {}, Banner::Action::none}},
        {false, true, true,
         Banner{QStringLiteral("mail-attachment"), attachments, QStringLiteral("Open in Notes"),
                Banner::Action::openInNotes}},
        {false, true, true, locked, true}, // says why it cannot be edited, rather than blaming attachments
        {true, true, true, trash, true},
    };
    for (const Case& c : cases) {
        Note note = makeNote(QStringLiteral("# Note"));
        note.trashed = c.trashed;
        note.readOnly = c.readOnly;
        if (c.linked)
            note.appleID = QStringLiteral("apple-1");
        EXPECT_EQ(Banner::forNote(note, true, c.lockedInService), c.expected)
            << c.trashed << c.readOnly << c.linked;
    }
    // Where the notes service has no application to open, a linked note's banner offers none.
    Note linked = makeNote(QStringLiteral("# Note"));
    linked.readOnly = true;
    linked.appleID = QStringLiteral("apple-1");
    // Without an application, the text of a linked note's banner changes too, so it promises no
    // editing anywhere else.
    EXPECT_EQ(Banner::forNote(linked, false),
              (Banner{QStringLiteral("mail-attachment"),
                      QStringLiteral("This note has images or attachments that Kelp cannot show. It stays "
                                     "read-only to keep them safe."),
                      {},
                      Banner::Action::none}))
        << "no promise of an application this platform lacks";
}

TEST(NoteMenu, ItemsInBothShapes) {
    // A plain note: pin, archive and duplicate, then Move to Trash as the only destructive item.
    Note note = makeNote(QStringLiteral("# Note"));
    EXPECT_EQ(titles(NoteMenu::items(note)),
              QStringList({QStringLiteral("Pin"), QStringLiteral("Archive"), QStringLiteral("Duplicate"),
                           QStringLiteral("---"), QStringLiteral("Move to Trash!")}));
    note.pinned = true;
    note.archived = true;
    note.appleID = QStringLiteral("apple-1");
    // Pinned, archived and linked, with an application: the labels flip to Unpin and Unarchive,
    // and Open in Apple Notes gets a section of its own between separators.
    EXPECT_EQ(titles(NoteMenu::items(note, true)),
              QStringList({QStringLiteral("Unpin"), QStringLiteral("Unarchive"), QStringLiteral("Duplicate"),
                           QStringLiteral("---"), QStringLiteral("Open in Apple Notes"),
                           QStringLiteral("---"), QStringLiteral("Move to Trash!")}));
    // Without an application to open, a linked note's menu has no such item.
    EXPECT_EQ(titles(NoteMenu::items(note, false)),
              QStringList({QStringLiteral("Unpin"), QStringLiteral("Unarchive"), QStringLiteral("Duplicate"),
                           QStringLiteral("---"), QStringLiteral("Move to Trash!")}));
    note.trashed = true;
    // In the Trash only Restore and Delete Permanently remain; moreItems adds Copy Markdown and
    // Export after a separator.
    EXPECT_EQ(titles(NoteMenu::items(note)),
              QStringList({QStringLiteral("Restore"), QStringLiteral("Delete Permanently!")}));
    EXPECT_EQ(
        titles(NoteMenu::moreItems(note)),
        QStringList({QStringLiteral("Restore"), QStringLiteral("Delete Permanently!"), QStringLiteral("---"),
                     QStringLiteral("Copy Markdown"), QStringLiteral("Export as Markdown…")}));
}

TEST(NoteMenu, ActionsReachTheStore) {
    StoreFixture f({{"A", "# Alpha", 30, false, false, false, "apple-A"},
                    {"B", "# Beta", 20},
                    {"T", "# Old", 10, false, false, true}});
    QStringList shown;
    // The callback records ids in place of opening an application; perform passes it the note's
    // Apple id, so "apple-A" is shown for note A and nothing for the unlinked B.
    const NoteMenu::ShowInNotes show = [&](const QString& id) { shown << id; };
    NoteStore& store = *f.store;
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), t = QStringLiteral("T");

    NoteMenu::perform(store, a, NoteAction::togglePin, show);
    EXPECT_TRUE(store.note(a)->pinned);
    NoteMenu::perform(store, a, NoteAction::toggleArchive, show);
    EXPECT_TRUE(store.note(a)->archived);
    NoteMenu::perform(store, a, NoteAction::openInAppleNotes, show);
    NoteMenu::perform(store, b, NoteAction::openInAppleNotes, show); // not linked: nothing
    EXPECT_EQ(shown, QStringList({QStringLiteral("apple-A")}));
    const size_t before = store.notes().size();
    // Duplicating adds one note and selects the copy, which has the same text and a new id.
    NoteMenu::perform(store, b, NoteAction::duplicate, show);
    EXPECT_EQ(store.notes().size(), before + 1);
    EXPECT_EQ(store.selectedNote()->text(), QStringLiteral("# Beta"));
    EXPECT_NE(store.selectedNoteID(), b);
    NoteMenu::perform(store, b, NoteAction::trash, show);
    EXPECT_TRUE(store.note(b)->trashed);
    NoteMenu::perform(store, b, NoteAction::restore, show);
    EXPECT_FALSE(store.note(b)->trashed);
    NoteMenu::perform(store, t, NoteAction::deletePermanently, show);
    // Permanent deletion removes the note, so the store returns nullptr for its id; later actions
    // on that id neither bring it back nor call the callback.
    EXPECT_EQ(store.note(t), nullptr);
    // A note that has gone meanwhile is left alone.
    NoteMenu::perform(store, t, NoteAction::restore, show);
    NoteMenu::perform(store, t, NoteAction::openInAppleNotes, show);
    EXPECT_EQ(store.note(t), nullptr);
    EXPECT_EQ(shown.size(), 1);
}

// The Delete key first trashes a live note, moving the selection to the next note shown; in the
// Trash view the same key deletes permanently and clears the selection. No selection, or an id
// that names no note, changes nothing.
TEST(NoteMenu, DeleteKeyTrashesThenDeletes) {
    StoreFixture f({{"A", "# Alpha", 30}, {"B", "# Beta", 20}});
    NoteStore& store = *f.store;
    const QString a = QStringLiteral("A");
    store.setSelectedNoteID(a);
    NoteMenu::deleteSelected(store);
    ASSERT_NE(store.note(a), nullptr);
    EXPECT_TRUE(store.note(a)->trashed);
    EXPECT_EQ(store.selectedNoteID(), QStringLiteral("B")); // the trashed note left the list

    store.setSidebarSelection(SidebarItem::trash());
    // ensureSelectionVisible selects A again because A is the only note the Trash shows.
    store.ensureSelectionVisible();
    ASSERT_EQ(store.selectedNoteID(), a);
    NoteMenu::deleteSelected(store);
    EXPECT_EQ(store.note(a), nullptr);
    EXPECT_EQ(store.selectedNoteID(), std::nullopt);

    const size_t count = store.notes().size();
    NoteMenu::deleteSelected(store); // no selection
    store.setSelectedNoteID(QStringLiteral("gone"));
    NoteMenu::deleteSelected(store); // an id that names no note
    EXPECT_EQ(store.notes().size(), count);
    EXPECT_FALSE(store.note(QStringLiteral("B"))->trashed);
}

// Each row expects a symbol, two flags, the long text, the short text and a flag. Idle and ok
// differ only in symbol; with no last sync both read "sync on". Syncing has no symbol, sets the
// first flag and clears the last one. An error sets the second flag and keeps its message at full
// length in both texts.
TEST(SyncBarState, EachStatus) {
    const Timestamp last = referenceNoon();
    struct Case {
        SyncStatus status;
        std::optional<Timestamp> lastSync;
        SyncBarState expected;
    };
    const QString synced = QStringLiteral("Synced with Apple Notes ") + SyncDates::timeOfDay(last);
    const QString longError = QString(300, u'x');
    // The short text is what the bar shows when the sentence does not fit: the time, kept whole.
    const QString syncedShort = QStringLiteral("Synced ") + SyncDates::timeOfDay(last);
    const QString on = QStringLiteral("Apple Notes sync on");
    const QString syncing = QStringLiteral("Syncing with Apple Notes…");
    const QString off = QStringLiteral("Apple Notes sync is off");
    const QString cloud = QStringLiteral("cloud");
    const QString cloudSynced = QStringLiteral("cloud-synced");
    const QString sOn = QStringLiteral("Sync on");
    const std::vector<Case> cases = {
        {SyncStatus::idle(), std::nullopt, {cloud, false, false, on, sOn, true}},
        {SyncStatus::idle(), last, {cloud, false, false, synced, syncedShort, true}},
        {SyncStatus::ok(), last, {cloudSynced, false, false, synced, syncedShort, true}},
        {SyncStatus::ok(), std::nullopt, {cloudSynced, false, false, on, sOn, true}},
        {SyncStatus::syncing(), last, {QString(), true, false, syncing, QStringLiteral("Syncing…"), false}},
        {SyncStatus::off(),
         last,
         {QStringLiteral("cloud-offline"), false, false, off, QStringLiteral("Sync is off"), true}},
        {SyncStatus::error(longError),
         last,
         {QStringLiteral("cloud-error"), false, true, longError, longError, true}},
    };
    for (const Case& c : cases) {
        const SyncBarState state = SyncBarState::of(c.status, c.lastSync);
        EXPECT_EQ(state.symbol, c.expected.symbol) << c.expected.text.toStdString();
        // The symbol is checked by itself first so that a wrong symbol is reported on its own.
        EXPECT_EQ(state, c.expected) << c.expected.text.toStdString();
    }
    // The time of day with seconds, never a date, even for a sync on an earlier day.
    const QString earlier = SyncBarState::of(SyncStatus::ok(), last - 3 * 86400).text;
    EXPECT_EQ(earlier, QStringLiteral("Synced with Apple Notes ") + SyncDates::timeOfDay(last - 3 * 86400));
    // The tool tip puts the shortcut passed in after the sentence, in parentheses.
    EXPECT_EQ(SyncBarState::buttonToolTip(QStringLiteral("Ctrl+R")),
              QStringLiteral("Sync with Apple Notes now (Ctrl+R)"));
}
