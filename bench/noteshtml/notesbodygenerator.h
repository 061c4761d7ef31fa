#pragma once

#include "notegenerator.h"

#include <QString>

namespace kelp::bench {

// Makes a Notes HTML body of roughly `approxBytes` UTF-8 bytes the way the service and older editors
// leave it: sized divs and headings, lists, checklists, quotes, links, entities, and tag soup
// (unclosed <p> and <li>, upper-case tags, stray end tags, deep nesting). Same seed, same body.
QString notesHtmlBody(NoteGenerator& words, int approxBytes);

} // namespace kelp::bench
