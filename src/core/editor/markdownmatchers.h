#pragma once

#include <QStringView>

#include <optional>
#include <vector>

// Linear-time matchers that give exactly the matches of a find loop (leftmost match, then the next
// search from its end) of some highlighter patterns. The regular expressions backtrack: the link
// pattern takes seconds on a line of many "[" and the lazy emphasis patterns go quadratic on lines such
// as "**a **a **a ...", because every failed start scans to the end of the line again. These matchers
// find the one possible end of a start directly; the emphasis rules share their engine with the
// converter's (text/lazyspans.h). Character classes are ICU's, from text/textscan.h.
namespace kelp::MarkdownMatchers {

struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// A match with a marker of `markerLength` characters at each end (group 1 and the closing marker),
// the marked text between them (group 2).
struct Delimited {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype markerLength = 0;
    friend bool operator==(const Delimited&, const Delimited&) = default;
};

struct Link {
    Range whole;
    Range text;   // group 1
    Range target; // group 2
    friend bool operator==(const Link&, const Link&) = default;
};

enum class Pair {
    bold,   // (\*\*|__)(?=\S)(.+?)(?<=\S)\1
    strike, // (~~)(?=\S)(.+?)(?<=\S)~~
    mark,   // (==)(?=\S)(.+?)(?<=\S)==
};

// \A---\n[\s\S]*?\n---[ \t]*$ with line anchors: front matter, only at the very start.
std::optional<Range> findFrontMatter(QStringView text);
// ^```[^\n]*\n[\s\S]*?^```[ \t]*$ with line anchors.
void findFences(QStringView text, std::vector<Range>& out);
void findPairs(QStringView text, Pair pair, std::vector<Delimited>& out);
// (?<![\*\w])([\*_])(?=[^\s\*_])(.+?)(?<=[^\s\*_])\1(?![\*\w])
void findItalics(QStringView text, std::vector<Delimited>& out);
// \[([^\]\n]+)\]\(([^)\s]+)\)
void findLinks(QStringView text, std::vector<Link>& out);

} // namespace kelp::MarkdownMatchers
