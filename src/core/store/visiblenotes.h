#pragma once

#include "clock.h"
#include "model/note.h"
#include "sidebaritem.h"
#include "text/substringsearcher.h"

#include <QByteArrayList>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelp::VisibleNotes {

// True when the note belongs in the sidebar selection (absent counts as All).
bool matchesSidebar(const Note& note, const std::optional<SidebarItem>& selection, const DayBounds& today);

// The search terms of a search text, folded for comparison; empty when nothing is searched.
QByteArrayList searchTerms(const QString& searchText);

// One searcher per folded term.
std::vector<SubstringSearcher> searchers(const QByteArrayList& foldedTerms);

// True when every term occurs in the note's text, ignoring case and diacritics.
bool matchesSearch(const Note& note, const std::vector<SubstringSearcher>& terms);

// Positions of the visible notes: filtered, searched, then sorted stably (pinned first except in
// the Trash, newest modification first).
std::vector<qsizetype> compute(const std::vector<Note>& notes, const std::optional<SidebarItem>& selection,
                               const QString& searchText, const DayBounds& today);

} // namespace kelp::VisibleNotes
