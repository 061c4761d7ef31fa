// The tag index taken in one note at a time must always give the tree built from every live note.
#include "presentation/tagindex.h"
#include "storefixture.h"
#include "testenvironment.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// The tree as lines of indented paths, so two trees compare and print readably.
QStringList flatten(const QList<TagNode>& nodes, int depth = 0) {
    // Lines are collected depth-first, so each parent's line comes right before its children's and
    // sibling order is kept; two trees give equal lists only when shape and order match.
    QStringList lines;
    for (const TagNode& node : nodes) {
        // Two spaces per level, then path and name joined by '|'; a top-level tag wo gives
        // "wo|wo", as the last test expects.
        lines << QString(depth * 2, u' ') + node.path + u'|' + node.name;
        if (node.children)
            lines << flatten(*node.children, depth + 1);
    }
    return lines;
}

} // namespace

TEST(TagIndex, OneNoteAtATimeMatchesTheWholeTree) {
    // The count below leaves out C's and D's tags, so the extra flags on those two rows keep them
    // out of the live tree.
    StoreFixture f({{"A", "# A\n#work/projects #home", 10},
                    {"B", "# B\n#work", 20},
                    {"C", "# C\n#reading list# #home", 30, false, true},
                    {"D", "# D\n#old", 40, false, false, true}});
    NoteStore& store = *f.store;
    TagIndex index;
    index.reset(store.notes());
    EXPECT_EQ(flatten(index.tree()), flatten(store.tagTree()));
    EXPECT_EQ(index.distinctTags(), 3); // work/projects, home, work

    // The texts give no tag, a tag already held, a new child under work, one tag written twice, a
    // tag with a space next to a nested one, and a case variant of work.
    const QStringList texts = {QStringLiteral("# x"),
                               QStringLiteral("# x\n#work"),
                               QStringLiteral("# x\n#work/hiring"),
                               QStringLiteral("# x\n#home #home"),
                               QStringLiteral("# x\n#new tag# #work/projects"),
                               QStringLiteral("# x\n#Work")};
    // A fixed seed replays the same 400 steps on every run, so a step named by SCOPED_TRACE can be
    // reproduced.
    QRandomGenerator random(7);
    QStringList previous = flatten(store.tagTree());
    for (int step = 0; step < 400; ++step) {
        const QStringList ids = [&] {
            QStringList out;
            for (const Note& note : store.notes())
                out << note.id;
            return out;
        }();
        const QString id = ids.isEmpty() ? QString() : ids[random.bounded(int(ids.size()))];
        bool known = true;
        // Values 0 to 6: three of the seven edit text, so edits are the most frequent change.
        switch (random.bounded(7)) {
        case 0:
        case 1:
        case 2:
            store.updateText(id, texts[random.bounded(int(texts.size()))]);
            break;
        case 3:
            store.toggleArchive(id);
            break;
        case 4:
            store.trash(id);
            break;
        case 5:
            store.restore(id);
            break;
        case 6:
            if (random.bounded(4) == 0) {
                store.deletePermanently(id); // gone: the index is told the note is null
            } else {
                store.newNote();
                known = false; // a note it never saw: read everything again, as the sidebar does
            }
            break;
        }
        // After newNote the index is rebuilt with reset and the step counts as changed, so only
        // steps that went through update are checked for a false "unchanged".
        const bool changed = known ? index.update(id, store.note(id)) : (index.reset(store.notes()), true);
        SCOPED_TRACE(step);
        const QStringList expected = flatten(store.tagTree());
        ASSERT_EQ(flatten(index.tree()), expected);
        if (!changed) {
            EXPECT_EQ(expected, previous); // "unchanged" is never said of a changed tree
        }
        previous = expected;
    }
}

// update answers true only when the set of tag names changes: A's new title and A dropping #work
// while B keeps it leave the set alone, #w adds w, #wo swaps w for wo, and trashing B removes
// work.
TEST(TagIndex, ReportsOnlyChangesOfTheTagSet) {
    StoreFixture f({{"A", "# A\n#work", 10}, {"B", "# B\n#work", 20}});
    NoteStore& store = *f.store;
    TagIndex index;
    index.reset(store.notes());
    const QString a = QStringLiteral("A");
    store.updateText(a, QStringLiteral("# A, typing\n#work"));
    EXPECT_FALSE(index.update(a, store.note(a)));
    store.updateText(a, QStringLiteral("# A\n")); // B still carries #work
    EXPECT_FALSE(index.update(a, store.note(a)));
    store.updateText(a, QStringLiteral("# A\n#w"));
    EXPECT_TRUE(index.update(a, store.note(a)));
    store.updateText(a, QStringLiteral("# A\n#wo"));
    EXPECT_TRUE(index.update(a, store.note(a)));
    store.trash(QStringLiteral("B"));
    EXPECT_TRUE(index.update(QStringLiteral("B"), store.note(QStringLiteral("B"))));
    EXPECT_EQ(flatten(index.tree()), QStringList({QStringLiteral("wo|wo")}));
}
