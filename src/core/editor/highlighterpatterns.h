#pragma once

namespace kelp {
class IcuRegex;
}

// The highlighter's patterns, compiled once on first use with anchors matching at every line start and
// end. The editor commands share `heading` and `task`. The tag patterns are MD::multiTag and
// MD::singleTag. Some of these are not run as regular expressions on whole texts: bold, italic,
// strike, mark, link and fence have linear hand-written matchers (markdownmatchers.h) because the
// regular expressions backtrack quadratically on long lines; they stay here as their definition.
namespace kelp::Highlighter::Pattern {

const IcuRegex& frontMatter(); // \A---\n[\s\S]*?\n---[ \t]*$
const IcuRegex& fence();       // ^```[^\n]*\n[\s\S]*?^```[ \t]*$
const IcuRegex& inlineCode();  // `[^`\n]+`
const IcuRegex& heading();     // ^(#{1,6})[ \t]+(.*)$
const IcuRegex& rule();        // ^(?:---|\*\*\*|___)[ \t]*$
const IcuRegex& quote();       // ^>[ \t]?.*$
const IcuRegex& listMarker();  // ^[ \t]*([-*+]|\d+\.)[ \t]
const IcuRegex& task();        // ^([ \t]*[-*+] )\[([ xX])\](.*)$
const IcuRegex& bold();        // (\*\*|__)(?=\S)(.+?)(?<=\S)\1
const IcuRegex& italic();      // (?<![\*\w])([\*_])(?=[^\s\*_])(.+?)(?<=[^\s\*_])\1(?![\*\w])
const IcuRegex& strike();      // (~~)(?=\S)(.+?)(?<=\S)~~
const IcuRegex& mark();        // (==)(?=\S)(.+?)(?<=\S)==
const IcuRegex& link();        // \[([^\]\n]+)\]\(([^)\s]+)\)
const IcuRegex& bareURL();     // (?<![\(<])\bhttps?://[^\s<>\)\]]+

// The editor's list-continuation pattern, compiled with no options:
// ^([ \t]*)([-*+] \[[ xX]\] |[-*+] |\d+\. |> )(.*)$
const IcuRegex& listLine();

} // namespace kelp::Highlighter::Pattern
