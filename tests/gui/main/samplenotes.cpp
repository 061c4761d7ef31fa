/*
 * Supplies seed notes for the GUI tests and screenshots: a fixed hand-written set, and a generator
 * that builds any number of notes from small word tables. The generator writes every text and ID
 * into the caller's QByteArrayList first and only then takes pointers to those bytes for the
 * notes, so that list must stay alive as long as the notes are used.
 */
#include "samplenotes.h"

namespace kelp::test {

// Texts carry a '# ' title line, '- [ ]' and '- [x]' to-dos, and tags in nested ('#work/projects')
// and multi-word ('#reading list#') forms; the third value is written in multiples of 86400, a day
// in seconds.
std::vector<SeedNote> sampleNotes() {
    return {
        {"S1",
         "# Weekly plan\nShip the sidebar counts, review the sync bar and write the release notes.\n"
         "- [ ] review\n- [x] counts\n#work/projects",
         600, true},
        {"S2", "# Groceries\nOat milk, eggs, basil, two lemons and something sweet for Sunday.\n#home", 3600},
        {"S3", "# Reading list\nThe Dispossessed; A Pattern Language; Piranesi; Middlemarch.\n#reading list#",
         86400 + 7200},
        {"S4", "# Café ideas\nA small place with good light, long tables and a wall of notebooks.\n#ideas",
         3 * 86400},
        {"S5", "# Trip to Lisbon\nTrams, tiles and custard tarts. Book the flat near Alfama.\n#travel #home",
         40 * 86400},
        {"S6",
         "# Interview notes\nAsked about testing habits, how they review code and what they read.\n"
         "#work/hiring",
         400 * 86400},
        {"S7", "# Scanned receipt\nKept in the notes service with its photo.", 5 * 86400, false, false, false,
         "x-coredata://notes/p17"},
        {"S8", "# Old draft\nAn early outline nobody needs any more.", 9 * 86400, false, true},
        {"S9", "# Shopping (March)\nPaint, brushes, a new kettle.\n#home", 2 * 86400, false, false, true},
    };
}

std::vector<SeedNote> generatedNotes(int count, QByteArrayList& storage) {
    static const char* const subjects[] = {"Meeting", "Idea",   "Recipe",  "Plan", "Draft",  "Review",
                                           "Trip",    "Budget", "Workout", "Book", "Garden", "Project"};
    static const char* const words[] = {"quiet",   "river",   "lantern", "copper",  "meadow",
                                        "signal",  "harbour", "orchard", "compass", "thread",
                                        "granite", "willow",  "ember",   "tide"};
    static const char* const tags[] = {"#work/projects", "#home",        "#ideas",  "#reading list#",
                                       "#travel",        "#work/hiring", "#garden", ""};
    storage.clear();
    std::vector<SeedNote> notes;
    notes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        QByteArray text = QByteArray("# ") + subjects[i % 12] + ' ' + QByteArray::number(i + 1) + '\n';
        // Eighteen words are picked by (i*7 + w*3) % 14, so neighbouring notes start on different
        // words; a period follows w = 5, 11 and 17, giving three sentences.
        for (int w = 0; w < 18; ++w)
            text += QByteArray(words[(i * 7 + w * 3) % 14]) + (w % 6 == 5 ? ". " : " ");
        text += '\n';
        if (i % 5 == 0)
            text += "- [ ] follow up\n";
        // The last tags entry is empty, so every eighth note (i = 7, 15, …) has no tag.
        text += tags[i % 8];
        storage.append(text);
    }
    // QByteArray keeps its bytes where they are when the list grows, so the pointers stay good.
    for (int i = 0; i < count; ++i)
        storage.append(QByteArray("G") + QByteArray::number(i));
    // Pointers are taken only after every append; the IDs G0…G(count-1) sit in the second half of
    // storage, at count + i.
    for (int i = 0; i < count; ++i) {
        SeedNote note{storage[count + i].constData(), storage[i].constData(), double(i) * 5400.0};
        // i % 97 == 3 pins notes 3, 100, 197 … 973, which is eleven of 1000.
        note.pinned = i % 97 == 3;
        notes.push_back(note);
    }
    return notes;
}

} // namespace kelp::test
