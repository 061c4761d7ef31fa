/*
 * Defines each highlighter pattern as a function holding a static compiled IcuRegex, built on its
 * first call and reused after. The macro gives every line pattern UREGEX_MULTILINE, so ^ and $
 * match at each line start and end. listLine alone is compiled without options, so there ^ holds
 * only at the start of the input it is run on.
 */
#include "highlighterpatterns.h"

#include "text/icuregex.h"

#include <unicode/regex.h>

namespace kelp::Highlighter::Pattern {

// Expands to a function `name()` returning its own static pattern; the macro is undefined after
// the list, so it stays local to this file.
#define KELP_LINE_PATTERN(name, source)                                                                      \
    const IcuRegex& name() {                                                                                 \
        static const IcuRegex pattern(source, UREGEX_MULTILINE);                                             \
        return pattern;                                                                                      \
    }

KELP_LINE_PATTERN(frontMatter, uR"re(\A---\n[\s\S]*?\n---[ \t]*$)re")
KELP_LINE_PATTERN(fence, uR"re(^```[^\n]*\n[\s\S]*?^```[ \t]*$)re")
KELP_LINE_PATTERN(inlineCode, uR"re(`[^`\n]+`)re")
KELP_LINE_PATTERN(heading, uR"re(^(#{1,6})[ \t]+(.*)$)re")
KELP_LINE_PATTERN(rule, uR"re(^(?:---|\*\*\*|___)[ \t]*$)re")
KELP_LINE_PATTERN(quote, uR"re(^>[ \t]?.*$)re")
KELP_LINE_PATTERN(listMarker, uR"re(^[ \t]*([-*+]|\d+\.)[ \t])re")
KELP_LINE_PATTERN(task, uR"re(^([ \t]*[-*+] )\[([ xX])\](.*)$)re")
KELP_LINE_PATTERN(bold, uR"re((\*\*|__)(?=\S)(.+?)(?<=\S)\1)re")
KELP_LINE_PATTERN(italic, uR"re((?<![\*\w])([\*_])(?=[^\s\*_])(.+?)(?<=[^\s\*_])\1(?![\*\w]))re")
KELP_LINE_PATTERN(strike, uR"re((~~)(?=\S)(.+?)(?<=\S)~~)re")
KELP_LINE_PATTERN(mark, uR"re((==)(?=\S)(.+?)(?<=\S)==)re")
KELP_LINE_PATTERN(link, uR"re(\[([^\]\n]+)\]\(([^)\s]+)\))re")
KELP_LINE_PATTERN(bareURL, uR"re((?<![\(<])\bhttps?://[^\s<>\)\]]+)re")

#undef KELP_LINE_PATTERN

const IcuRegex& listLine() {
    static const IcuRegex pattern(uR"re(^([ \t]*)([-*+] \[[ xX]\] |[-*+] |\d+\. |> )(.*)$)re");
    return pattern;
}

} // namespace kelp::Highlighter::Pattern
