#pragma once

#include "text/textscan.h"

// The scanning helpers the converter shares with the editor (text/textscan.h), by the names the
// converter uses.
namespace kelp::NotesHTML {
using Text::codePointAt;
using Text::codePointBefore;
using Text::ForwardScan;
using Text::isRegexDigit;
using Text::isRegexLineEnd;
using Text::isRegexSpace;
using Text::isRegexWord;
using Text::joined;
using Text::replaceAllIn;
using Text::TextMatch;
} // namespace kelp::NotesHTML
