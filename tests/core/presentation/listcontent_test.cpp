// What the sidebar and the note list show: smart lists and their counts, titles, row contents and
// dates, the empty list.
#include "presentation/noterowcontent.h"
#include "presentation/placeholder.h"
#include "presentation/rowdate.h"
#include "presentation/smartlists.h"
#include "storefixture.h"
#include "testenvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// Reads the date and wall-clock time in the system time zone, so each case is written as the local
// clock would show it.
Timestamp localTime(int year, int month, int day, int hour, int minute, int second = 0) {
    return timestampFromDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::systemTimeZone()));
}

// Each note gets a fresh id, with its creation and modification set to the same time.
Note makeNote(const QString& text, Timestamp modified) {
    return Note(newNoteID(), text, modified, modified);
}

} // namespace

// Seven lists in a fixed order with Trash at index 6; each has a non-empty symbol, and the number
// of symbols must equal kCount.
TEST(SmartLists, OrderTitlesAndSymbols) {
    QStringList titles, symbols;
    for (const SmartList& list : SmartList::all()) {
        titles << list.title;
        symbols << list.symbol;
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("Notes"), QStringLiteral("Untagged"),
                                   QStringLiteral("Todo"), QStringLiteral("Today"), QStringLiteral("Pinned"),
                                   QStringLiteral("Archive"), QStringLiteral("Trash")}));
    EXPECT_EQ(SmartList::all()[6].item, SidebarItem::trash());
    EXPECT_EQ(symbols.size(), SmartList::kCount);
    EXPECT_FALSE(symbols.contains(QString()));
}

TEST(SmartLists, CountsFollowEachListsRule) {
    const Timestamp now = referenceNoon();
    const Timestamp yesterday = now - 86400;
    std::vector<Note> notes = {
        makeNote(QStringLiteral("# Plain today"), now),
        makeNote(QStringLiteral("# Tagged\n#work"), yesterday),
        makeNote(QStringLiteral("# Todo\n- [ ] milk"), yesterday),
        makeNote(QStringLiteral("# Done\n- [x] milk"), now),
        makeNote(QStringLiteral("# Pinned\n#work"), yesterday),
        makeNote(QStringLiteral("# Archived"), now),
        makeNote(QStringLiteral("# Archived and trashed"), now),
        makeNote(QStringLiteral("# Trashed\n- [ ] open"), now),
    };
    notes[4].pinned = true;
    notes[5].archived = true;
    notes[6].archived = true;
    notes[6].trashed = true;
    notes[7].trashed = true;
    // Notes, Untagged, Todo, Today, Pinned, Archive, Trash: archived notes in the trash count only there.
    const std::array<int, SmartList::kCount> expected = {5, 3, 1, 2, 1, 1, 2};
    EXPECT_EQ(SmartList::counts(notes, localDayContaining(now)), expected);
    EXPECT_EQ(SmartList::counts({}, localDayContaining(now)), (std::array<int, SmartList::kCount>{}));
}

TEST(SmartLists, CountTextOnlyForSomeNotesWithCountsOn) {
    // countText gives text only for a positive count with counts on, written as plain digits: 1234
    // stays "1234", with no group separator.
    struct Case {
        int count;
        bool on;
        QString text;
    };
    for (const Case& c : std::vector<Case>{{0, true, {}},
                                           {1, true, QStringLiteral("1")},
                                           {1234, true, QStringLiteral("1234")},
                                           {7, false, {}},
                                           {0, false, {}}})
        EXPECT_EQ(SmartList::countText(c.count, c.on), c.text) << c.count << c.on;
}

TEST(ListHeading, TitleAndSubtitle) {
    struct Case {
        std::optional<SidebarItem> selection;
        const char* title;
    };
    // No selection falls back to "Notes", like the all-notes item; a tag's title is its name after
    // #, with slashes and spaces kept.
    for (const Case& c :
         std::vector<Case>{{std::nullopt, "Notes"},
                           {SidebarItem::all(), "Notes"},
                           {SidebarItem::untagged(), "Untagged"},
                           {SidebarItem::todo(), "Todo"},
                           {SidebarItem::today(), "Today"},
                           {SidebarItem::pinned(), "Pinned"},
                           {SidebarItem::archive(), "Archive"},
                           {SidebarItem::trash(), "Trash"},
                           {SidebarItem::tag(QStringLiteral("projects/work")), "#projects/work"},
                           {SidebarItem::tag(QStringLiteral("reading list")), "#reading list"}})
        EXPECT_EQ(listTitle(c.selection), QString::fromUtf8(c.title));
    // Singular only for exactly 1; zero is plural, and large counts take no group separator.
    EXPECT_EQ(noteCountText(0), QStringLiteral("0 notes"));
    EXPECT_EQ(noteCountText(1), QStringLiteral("1 note"));
    EXPECT_EQ(noteCountText(2), QStringLiteral("2 notes"));
    EXPECT_EQ(noteCountText(10000), QStringLiteral("10000 notes"));
}

TEST(RowDate, FourShapesAroundTheCurrentDay) {
    // One fixed noon on 2026-03-14; the cases fall on that day, the day before, earlier or later
    // in the same year, and in other years.
    const Timestamp now = localTime(2026, 3, 14, 12, 0);
    struct Case {
        Timestamp modified;
        const char* locale;
        const char* label;
    };
    // Expected shapes: the time for the current day (en_US puts U+202F, a narrow no-break space,
    // before AM), the locale's word for yesterday, month and day within the same year, and the
    // full date with its year otherwise, future years included.
    const std::vector<Case> cases = {
        {localTime(2026, 3, 14, 9, 41), "en_US", "9:41\u202FAM"},
        {localTime(2026, 3, 14, 0, 0), "en_US", "12:00\u202FAM"}, // midnight is today
        {localTime(2026, 3, 14, 21, 5), "en_GB", "21:05"},        // later today (clock skew)
        {localTime(2026, 3, 13, 23, 59, 59), "en_US", "Yesterday"},
        {localTime(2026, 3, 13, 0, 0), "en_GB", "Yesterday"},
        {localTime(2026, 3, 13, 10, 0), "de_DE", "Gestern"}, // the locale's own word, from ICU
        {localTime(2026, 3, 13, 10, 0), "fr_FR", "Hier"},
        {localTime(2026, 3, 12, 23, 59), "en_US", "Mar 12"},
        {localTime(2026, 1, 5, 8, 0), "en_GB", "5 Jan"},
        {localTime(2026, 12, 5, 8, 0), "en_US", "Dec 5"}, // later this year
        {localTime(2025, 12, 31, 23, 0), "en_US", "Dec 31, 2025"},
        {localTime(2024, 12, 5, 8, 0), "en_GB", "5 Dec 2024"},
        {localTime(2027, 1, 2, 8, 0), "de_DE", "2. Jan. 2027"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowDateLabel(c.modified, now, QString::fromUtf8(c.locale)), QString::fromUtf8(c.label))
            << c.locale << " " << dateTimeFromTimestamp(c.modified).toString(Qt::ISODate).toStdString();
}

// Yesterday follows the calendar day, not the year: 18:00 on 31 December is yesterday when it is
// 00:30 on 1 January.
TEST(RowDate, YesterdayAcrossTheNewYear) {
    EXPECT_EQ(
        rowDateLabel(localTime(2025, 12, 31, 18, 0), localTime(2026, 1, 1, 0, 30), QStringLiteral("en_US")),
        QStringLiteral("Yesterday"));
}

TEST(NoteRowContent, MarksPreviewAndTag) {
    const Timestamp now = referenceNoon();
    Note plain = makeNote(QStringLiteral("# Groceries\nmilk and eggs\n#home #errands"), now);
    // The second argument turns the tag on: with it the row shows #home, and without it the tag is
    // empty. A note with no Apple link shows the cloud-offline symbol.
    NoteRowContent row = NoteRowContent::of(plain, true, now, QStringLiteral("en_US"));
    EXPECT_EQ(row.title, QStringLiteral("Groceries"));
    EXPECT_EQ(row.preview, plain.preview());
    EXPECT_FALSE(row.preview.isEmpty());
    EXPECT_EQ(row.tag, QStringLiteral("#home"));
    EXPECT_EQ(row.syncSymbol, QStringLiteral("cloud-offline"));
    EXPECT_FALSE(row.pinned);
    EXPECT_FALSE(row.readOnly);
    EXPECT_EQ(row.date, rowDateLabel(now, now, QStringLiteral("en_US")));
    EXPECT_TRUE(NoteRowContent::of(plain, false, now).tag.isEmpty());

    Note linked = makeNote(QStringLiteral("# Linked"), now);
    // Once linked, the symbol tracks the sync hash: with no hash stored it shows view-refresh, a
    // hash of the current text shows no symbol, and an edit after that brings view-refresh back.
    linked.appleID = QStringLiteral("x-coredata://1");
    linked.readOnly = true;
    linked.pinned = true;
    EXPECT_EQ(NoteRowContent::of(linked, true, now).syncSymbol,
              QStringLiteral("view-refresh")); // no hash yet
    linked.syncHash = Note::syncHashOf(linked.text());
    row = NoteRowContent::of(linked, true, now);
    EXPECT_TRUE(row.syncSymbol.isEmpty());
    EXPECT_TRUE(row.tag.isEmpty()); // no tags
    // A note whose text is only its title line has an empty preview.
    EXPECT_TRUE(row.preview.isEmpty());
    EXPECT_TRUE(row.pinned);
    EXPECT_TRUE(row.readOnly);
    linked.setText(QStringLiteral("# Linked\nedited"));
    EXPECT_EQ(NoteRowContent::of(linked, true, now).syncSymbol, QStringLiteral("view-refresh"));
}

TEST(Placeholder, EmptyListAndNoSelection) {
    const QString shortcut = QStringLiteral("Ctrl+N");
    // The title depends on whether the query is non-empty, spaces included: any query gives No
    // Results, while an empty query in the Trash gives Trash Is Empty without mentioning the
    // shortcut.
    EXPECT_EQ(Placeholder::emptyNoteList(QStringLiteral("zebra"), shortcut),
              (Placeholder{QStringLiteral("edit-find"), QStringLiteral("No Results"),
                           QStringLiteral("Try a different search.")}));
    // Spaces alone are still a search the user typed.
    EXPECT_EQ(Placeholder::emptyNoteList(QStringLiteral(" "), shortcut).title, QStringLiteral("No Results"));
    EXPECT_EQ(Placeholder::emptyNoteList(QString(), shortcut),
              (Placeholder{QStringLiteral("text-x-generic"), QStringLiteral("No Notes"),
                           QStringLiteral("Press Ctrl+N to write something.")}));
    // The empty Trash does not invite a new note; a search in it still says "No Results".
    EXPECT_EQ(Placeholder::emptyNoteList(QString(), shortcut, true).title, QStringLiteral("Trash Is Empty"));
    EXPECT_FALSE(Placeholder::emptyNoteList(QString(), shortcut, true).description.contains(shortcut));
    EXPECT_EQ(Placeholder::emptyNoteList(QStringLiteral("x"), shortcut, true).title,
              QStringLiteral("No Results"));
    // With no note selected, the description names the shortcut passed in.
    EXPECT_EQ(Placeholder::noNoteSelected(shortcut),
              (Placeholder{QStringLiteral("text-x-generic"), QStringLiteral("No Note Selected"),
                           QStringLiteral("Pick a note or press Ctrl+N.")}));
}
