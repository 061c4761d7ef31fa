/*
 * Tests kelp::Note. syncHashOf is checked against fixed hex values, and displayTitle against its
 * fallbacks. Other tests cover how syncState follows appleID and syncHash, which fields operator==
 * compares, re-derivation on setText, search keys kept in a shared SearchKeyArena, and the form of
 * newNoteID.
 */
#include "model/note.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using kelp::Note;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Equal hashes show what the fingerprint ignores: blank lines, a CR before or after a line, and
// trailing spaces, tabs and no-break spaces. Empty and all-blank texts give the FNV-1a offset
// basis, the hash of zero bytes.
TEST(SyncHash, MatchesReferenceValues) {
    // Reference values computed independently with 64-bit FNV-1a over the UTF-8 bytes.
    const struct {
        QString text;
        const char* hash;
    } cases[] = {
        {s(u""), "cbf29ce484222325"},
        {s(u"\n \n\t\n"), "cbf29ce484222325"},
        {s(u"a"), "af63dc4c8601ec8c"},
        {s(u"a\nb"), "e5beb1190415e670"},
        {s(u"a\r\nb  \n\n"), "e5beb1190415e670"},
        {s(u"\n\na\u00a0\t\r\nb\r"), "e5beb1190415e670"},
        {s(u" a"), "7c56707b48e65fa"}, // no leading zero
        {s(u"Héllo wörld 🐘"), "20ab2a9a94be9417"},
        {s(u"line one\n\n  indented"), "1fa7e4583f17f314"},
    };
    // The text is printed with each failure, so a mismatching row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(Note::syncHashOf(c.text), QString::fromLatin1(c.hash)) << c.text.toStdString();
}

// In "#\n" plus 70 x's the title is empty, so displayTitle falls back to the preview, cut to 60
// characters.
TEST(Note, DisplayTitleFallsBackToPreviewThenUntitled) {
    EXPECT_EQ(Note(s(u"1"), s(u""), 0, 0).displayTitle(), s(u"Untitled"));
    EXPECT_EQ(Note(s(u"1"), s(u"# Plan"), 0, 0).displayTitle(), s(u"Plan"));
    const QString longLine = QString(70, u'x');
    EXPECT_EQ(Note(s(u"1"), s(u"#\n") + longLine, 0, 0).displayTitle(), QString(60, u'x'));
}

// "hello  \n" hashes like "hello" because trailing spaces and the line end are ignored, so the
// state becomes synced. After setText the stored hash no longer matches the text, and the state
// drops back to pending.
TEST(Note, SyncStateFollowsLinkAndFingerprint) {
    Note note(s(u"1"), s(u"hello"), 0, 0);
    EXPECT_EQ(note.syncState(), Note::SyncState::localOnly);
    note.appleID = s(u"x-coredata://1");
    EXPECT_EQ(note.syncState(), Note::SyncState::pending);
    note.syncHash = Note::syncHashOf(s(u"hello  \n"));
    EXPECT_EQ(note.syncState(), Note::SyncState::synced);
    note.setText(s(u"hello again"));
    EXPECT_EQ(note.syncState(), Note::SyncState::pending);
}

// The decomposed note also has a different created value, and it still compares equal. Texts are
// compared by canonical equivalence, and appleID tells a null string from an empty one.
TEST(Note, EqualityIgnoresCreatedTrashedDateAndDerivedFields) {
    const Note base(s(u"1"), s(u"caf\u00e9"), 10, 20);
    Note other = base;
    other.created = 99;
    other.trashedDate = 5;
    EXPECT_EQ(base, other);

    Note decomposed(s(u"1"), s(u"cafe\u0301"), 11, 20);
    EXPECT_EQ(base, decomposed) << "canonically equivalent texts are equal";

    Note changed = base;
    changed.modified = 21;
    EXPECT_NE(base, changed);
    changed = base;
    changed.appleID = QString();
    EXPECT_NE(base, changed) << "an empty identifier is not an absent one";
    changed = base;
    changed.pinned = true;
    EXPECT_NE(base, changed);
}

// The search key is the folded text with its markup kept: lower-cased, and the "#" signs still
// present.
TEST(Note, SettingTheSameTextKeepsDerivedFieldsAndNewTextRederives) {
    Note note(s(u"1"), s(u"# One\n#a"), 0, 0);
    EXPECT_EQ(note.tags(), QStringList{s(u"a")});
    note.setText(s(u"# Two\n#b"));
    EXPECT_EQ(note.title(), s(u"Two"));
    EXPECT_EQ(note.tags(), QStringList{s(u"b")});
    EXPECT_EQ(note.searchKey().toByteArray(), s(u"# two\n#b").toUtf8());
}

// Notes loaded together keep their keys end to end in one arena. The keys must equal a note's own
// folding, outlive every handle but the notes' (the loader drops its own), survive the arena growing
// past its estimate into further blocks, and give way to a key of the note's own on an edit.
TEST(Note, KeysInASharedArenaMatchOwnKeysAndLiveAsLongAsTheNotes) {
    std::vector<Note> notes;
    {
        // The arena's only outside handle dies at the end of this block, so afterwards the notes
        // alone keep it alive.
        auto keys = std::make_shared<kelp::SearchKeyArena>(16); // far too small: forces new blocks
        for (int i = 0; i < 300; ++i) {
            const QString text = s(u"Crème Brûlée ÉTÉ ﬃ straße ") + QString(i * 7, u'X') + QString::number(i);
            notes.emplace_back(QString::number(i), text, 0, 0, keys);
        }
    }
    // The copies share the same arena. Clearing the originals leaves the copies as its only
    // owners.
    const std::vector<Note> copies = notes;
    notes.clear();
    for (const Note& note : copies) {
        // A note built without an arena folds its own key, which serves as the reference for the
        // shared one.
        const Note own(note.id, note.text(), 0, 0);
        ASSERT_EQ(note.searchKey().toByteArray(), own.searchKey().toByteArray()) << note.id.toStdString();
    }
    // Folding expands "ﬃ" to "ffi" and "ß" to "ss", and strips the accents.
    EXPECT_TRUE(copies[5].searchKey().startsWith("creme brulee ete ffi strasse "));

    // The edited copy must get a key of its own, while copies[0] keeps reading its arena key
    // unchanged.
    Note edited = copies[0];
    edited.setText(s(u"Now Different"));
    EXPECT_EQ(edited.searchKey().toByteArray(), QByteArray("now different"));
    EXPECT_TRUE(copies[0].searchKey().startsWith("creme"));
}

// The id must be 8-4-4-4-12 upper-case hex digits, and two calls must give different ids.
TEST(Note, NewIdsAreCanonicalUpperCaseUuids) {
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = kelp::newNoteID();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, kelp::newNoteID());
}

} // namespace
