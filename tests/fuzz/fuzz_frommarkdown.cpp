// fromMarkdown on any text; on short lines the hand-written inline matchers must agree with the ICU
// patterns they stand for.
#include "fuzzinput.h"

#include "noteshtml/inlinerules.h"
#include "noteshtml/noteshtml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelp;
    const QString text = fuzz::textFrom(data, size);
    const QString html = NotesHTML::fromMarkdown(text);
    // One block per line at most, each opening with "<": nothing else may reach the output.
    fuzz::require(html.isEmpty() || html.startsWith(u'<'), "the body is made of elements");
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() > 160)
            continue; // the regex chain is quadratic on long lines; short ones find the disagreements
        QString escaped = line.toString();
        escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
        escaped.replace(u'>', QStringLiteral("&gt;"));
        fuzz::require(NotesHTML::applyInlineRules(escaped, NotesHTML::MatchEngine::Linear) ==
                          NotesHTML::applyInlineRules(escaped, NotesHTML::MatchEngine::Regex),
                      "inline matchers agree with the ICU patterns");
    }
    return 0;
}
