// toMarkdown on any text; on short inputs the tokenizer and the attribute and reference matchers must
// agree with the ICU patterns they stand for.
#include "fuzzinput.h"

#include "noteshtml/htmlmatchers.h"
#include "noteshtml/inlinerules.h"
#include "noteshtml/noteshtml.h"

#include "text/unicodetext.h"

namespace {

using namespace kelp;
using namespace kelp::NotesHTML;

// The single-match finders return only the first hit, so the regex's list is cut to its first
// match before comparing.
std::vector<TextMatch> first(std::vector<TextMatch> all) {
    if (all.size() > 1)
        all.resize(1);
    return all;
}
// Zero or one element, so an optional finder result compares with first().
std::vector<TextMatch> asList(const std::optional<TextMatch>& m) {
    return m ? std::vector<TextMatch>{*m} : std::vector<TextMatch>{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString html = fuzz::textFrom(data, size);
    const QString markdown = toMarkdown(html);
    // Checked only when there is output: it must have no blank edges and must open with a title,
    // list item or quote marker.
    if (!markdown.isEmpty()) {
        const QStringList lines = markdown.split(u'\n');
        fuzz::require(!Text::trimmedHorizontal(lines.front()).isEmpty() &&
                          !Text::trimmedHorizontal(lines.back()).isEmpty(),
                      "no blank first or last line");
        fuzz::require(lines.front().startsWith(u"# ") || lines.front().startsWith(u"- ") ||
                          lines.front().startsWith(u"> "),
                      "the first line is a title, an item or a quote");
    }
    // Cross-checks run only on inputs of up to 256 units; longer ones still go through toMarkdown
    // above.
    if (html.size() <= 256) {
        // Each match is a tag (optional slash, name, rest up to ">") or a run of text without "<".
        fuzz::require(findTokens(html) == regexMatches(u"<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>|([^<]+)", html),
                      "tokens agree with the token pattern");
        fuzz::require(asList(findFontSize(html)) ==
                          first(regexMatches(uR"re(font-size:\s*([\d.]+)px)re", html)),
                      "font size agrees with its pattern");
        fuzz::require(asList(findHref(html)) == first(regexMatches(uR"re(href=\"([^\"]*)\")re", html)),
                      "href agrees with its pattern");
        // Decimal and "x"-prefixed hex references, each ending in ";".
        fuzz::require(findNumericReferences(html) == regexMatches(u"&#(x?)([0-9a-fA-F]+);", html),
                      "numeric references agree with their pattern");
    }
    return 0;
}
