/*
 * Tests for which notes the list shows and in what order: filtering for each sidebar item, search
 * terms, the Today bounds, ties in sort order, the tag tree, and whether the large-input paths of
 * VisibleNotes give what a plain filter and stable sort give. Most tests seed kLibrary through
 * StoreFixture; the last two build many thousands of notes.
 */
#include "storefixture.h"

#include "store/visiblenotes.h"

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// Load order is the order given; modified times fall back from now by `ageSeconds`.
const std::vector<SeedNote> kLibrary = {
    {"plain", "Plain note", 50},
    {"work", "Work #work", 40},
    {"proj", "Project #work/projects", 30, /*pinned=*/true},
    {"shop", "Shop #workshop\n- [ ] milk", 20},
    {"arch", "Archived #work", 10, false, /*archived=*/true},
    {"gone", "Trashed and archived #work", 5, false, true, /*trashed=*/true},
    {"bin", "Trashed pinned", 1, /*pinned=*/true, false, true},
    {"old", "Old note", 3 * 86400.0},
};

// Turns C strings into the QStringList that visibleIDs() is compared with.
QStringList ids(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* id : list)
        result.append(QString::fromUtf8(id));
    return result;
}

} // namespace

// Under All, the pinned proj comes first and the rest follow newest first; arch, gone and bin are
// left out, old drops from Today at three days, Untagged drops every note with a tag, and Trash
// lists bin (1 s old) before gone (5 s old).
TEST(VisibleNotes, EachSidebarItemFiltersAndSorts) {
    struct Case {
        std::optional<SidebarItem> item;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, ids({"proj", "shop", "work", "plain", "old"})},
        {SidebarItem::all(), ids({"proj", "shop", "work", "plain", "old"})},
        {SidebarItem::untagged(), ids({"plain", "old"})},
        {SidebarItem::todo(), ids({"shop"})},
        {SidebarItem::today(), ids({"proj", "shop", "work", "plain"})},
        {SidebarItem::pinned(), ids({"proj"})},
        // Archived and trashed shows under Trash only; in the Trash pinned notes do not float up.
        {SidebarItem::archive(), ids({"arch"})},
        {SidebarItem::trash(), ids({"bin", "gone"})},
        // A tag shows its nested tags, never a tag that merely starts with the same letters.
        {SidebarItem::tag(QStringLiteral("work")), ids({"proj", "work"})},
        {SidebarItem::tag(QStringLiteral("work/projects")), ids({"proj"})},
        {SidebarItem::tag(QStringLiteral("wor")), ids({})},
    };
    StoreFixture f(kLibrary);
    for (const Case& c : cases) {
        f.store->setSidebarSelection(c.item);
        // A failing case prints the item's kind as an int, or -1 for no selection.
        EXPECT_EQ(f.visibleIDs(), c.expected) << (c.item ? int(c.item->kind) : -1);
    }
}

TEST(VisibleNotes, SearchNeedsEveryTermIgnoringCaseAndDiacritics) {
    const std::vector<SeedNote> seed = {
        {"both", "eggs and milk", 3},
        {"milk", "just milk", 2},
        {"cafe", "Café au lait, été", 1},
        {"greek", "ΣΊΣΥΦΟΣ", 0},
    };
    struct Case {
        const char* search;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"milk  eggs", ids({"both"})},
        {"MILK", ids({"milk", "both"})},
        {"   ", ids({"greek", "cafe", "milk", "both"})},
        {"\t", ids({"greek", "cafe", "milk", "both"})},
        {"ÉTÉ", ids({"cafe"})},
        {"cafe", ids({"cafe"})},
        {"ete CAFÉ", ids({"cafe"})},
        {"σίσυφος", ids({"greek"})},
        {"butter", ids({})},
    };
    // Ages 3, 2, 1 and 0 seconds, so with no search terms the order is greek, cafe, milk, both.
    StoreFixture f(seed);
    for (const Case& c : cases) {
        f.store->setSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(f.visibleIDs(), c.expected) << c.search;
    }
}

TEST(VisibleNotes, TodayFollowsTheClockAcrossMidnight) {
    StoreFixture f(std::vector<SeedNote>{{"late", "edited late"}});
    // One minute before the end of the local day that contains the clock's time.
    const Timestamp justBeforeMidnight = localDayContaining(f.clock->now()).end - 60;
    f.clock->set(justBeforeMidnight);
    f.store->updateText(QStringLiteral("late"), QStringLiteral("edited a minute before midnight"));
    f.store->setSidebarSelection(SidebarItem::today());
    EXPECT_EQ(f.visibleIDs(), ids({"late"}));
    // Two minutes later it is the next day, so the same note leaves Today.
    f.clock->advance(120);
    EXPECT_EQ(f.visibleIDs(), ids({}));
}

TEST(VisibleNotes, EqualKeysKeepLoadOrder) {
    StoreFixture f(
        std::vector<SeedNote>{{"first", "a"}, {"second", "b"}, {"third", "c", 0, /*pinned=*/true}});
    // All three share one modified time: the pinned third floats up, and first and second keep
    // their seed order.
    EXPECT_EQ(f.visibleIDs(), ids({"third", "first", "second"}));
}

TEST(NoteStoreTagTree, ComesFromNotesThatAreNeitherArchivedNorTrashed) {
    StoreFixture f(kLibrary);
    const QList<TagNode> tree = f.store->tagTree();
    // Only work and workshop are roots; proj adds work/projects under work, and no tag from the
    // archived or trashed notes appears separately.
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].path, QStringLiteral("work"));
    ASSERT_EQ(tree[0].children.value_or(QList<TagNode>()).size(), 1);
    EXPECT_EQ(tree[0].children->first().path, QStringLiteral("work/projects"));
    EXPECT_EQ(tree[1].path, QStringLiteral("workshop"));
}

// Large libraries take the multi-threaded path; it must give exactly what one plain pass gives,
// including the load order among notes with equal sort keys.
TEST(VisibleNotes, ManyNotesGiveTheSameListAsOnePlainPass) {
    const char* words[] = {"milk", "eggs", "Café", "garden", "#work", "#home", "- [ ] todo", "plain"};
    std::vector<Note> notes;
    std::uint32_t seed = 7;
    // A fixed seed, so every run builds the same 20000 notes.
    auto next = [&] { return seed = seed * 1664525U + 1013904223U; };
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int w = 0; w < 6; ++w)
            text += QString::fromUtf8(words[next() % std::size(words)]) + u' ';
        // Modified times of 0 to 49 give many ties, which makes the load-order rule count.
        Note note(QString::number(i), text, 0, double(next() % 50)); // many equal modification times
        note.pinned = next() % 7 == 0;
        note.archived = next() % 11 == 0;
        note.trashed = next() % 13 == 0;
        notes.push_back(std::move(note));
    }
    // Today spans times 0 to 25, so roughly half the notes fall inside it.
    const DayBounds today{0, 25};
    const std::vector<std::pair<std::optional<SidebarItem>, QString>> cases = {
        {std::nullopt, QString()},
        {SidebarItem::all(), QStringLiteral("milk cafe")},
        {SidebarItem::trash(), QStringLiteral("EGGS")},
        {SidebarItem::tag(QStringLiteral("work")), QStringLiteral("garden")},
        {SidebarItem::today(), QStringLiteral("nowhere")},
    };
    for (const auto& [item, search] : cases) {
        const QByteArrayList terms = VisibleNotes::searchTerms(search);
        const std::vector<SubstringSearcher> searchers = VisibleNotes::searchers(terms);
        std::vector<qsizetype> expected;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (VisibleNotes::matchesSidebar(notes[i], item, today) &&
                VisibleNotes::matchesSearch(notes[i], searchers))
                expected.push_back(qsizetype(i));
        }
        const bool inTrash = item && item->kind == SidebarItem::Kind::trash;
        // The reference order: pinned first except in the Trash, then newest first, ties left in
        // index order by the stable sort.
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            const Note& l = notes[std::size_t(a)];
            const Note& r = notes[std::size_t(b)];
            if (!inTrash && l.pinned != r.pinned)
                return l.pinned;
            return l.modified > r.modified;
        });
        // compute returns positions into notes, compared with the reference positions.
        EXPECT_EQ(VisibleNotes::compute(notes, item, search, today), expected) << search.toStdString();
    }
}

// With many notes the visible notes are copied on several cores: the list must hold exactly the
// notes at the visible positions, in order, whole.
TEST(VisibleNotes, ManyVisibleNotesAreCopiedWholeAndInOrder) {
    // These vectors hold the strings, filled completely before seed is built, because SeedNote
    // keeps only the char pointers.
    std::vector<std::string> ids;
    std::vector<std::string> texts;
    for (int i = 0; i < 12000; ++i) {
        ids.push_back("n" + std::to_string(i));
        // Every text contains "café", so "CAFE note" matches all 12000 notes; every third one also
        // carries #three.
        texts.push_back("Note " + std::to_string(i) + (i % 3 == 0 ? " #three" : "") + " café");
    }
    std::vector<SeedNote> seed;
    for (int i = 0; i < 12000; ++i)
        seed.push_back(
            {ids[std::size_t(i)].c_str(), texts[std::size_t(i)].c_str(), double(i % 97), i % 5 == 0});
    StoreFixture f(seed);
    for (const QString& search : {QString(), QStringLiteral("CAFE note")}) {
        f.store->setSearchText(search);
        const std::vector<qsizetype> positions = f.store->visibleIndexes();
        const QList<Note> visible = f.store->visibleNotes();
        ASSERT_EQ(std::size_t(visible.size()), positions.size());
        // Both searches keep all 12000 notes visible.
        ASSERT_EQ(positions.size(), 12000U);
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const Note& expected = f.store->notes()[std::size_t(positions[k])];
            // Each copied note and its tags must equal the note at the matching position in
            // notes().
            ASSERT_EQ(visible[qsizetype(k)], expected) << k;
            ASSERT_EQ(visible[qsizetype(k)].tags(), expected.tags()) << k;
        }
    }
}
