/*
 * Rewrites the inline Markdown of one HTML-escaped line into HTML tags. Each rule, in order, finds
 * its matches either with its linear matcher or with its ICU pattern, and applyRule expands the
 * rule's template at every match, working on the previous rule's output. A link target is taken
 * out into `targets` and replaced by a single "&", so later rules cannot rewrite it.
 * restoreTargets puts the targets back, in order, once all rules have run.
 */
#include "inlinerules.h"

#include "inlinematchers.h"
#include "text/icuregex.h"

#include <QMutex>

#include <memory>
#include <string>
#include <unordered_map>

namespace kelp::NotesHTML {
namespace {

// Adapters that give each doubled-marker rule the plain function-pointer signature InlineRule
// needs.
std::vector<TextMatch> boldAsterisks(QStringView text) {
    return findDoubledMarkerSpans(text, u'*');
}
std::vector<TextMatch> boldUnderscores(QStringView text) {
    return findDoubledMarkerSpans(text, u'_');
}
std::vector<TextMatch> strikes(QStringView text) {
    return findDoubledMarkerSpans(text, u'~');
}
std::vector<TextMatch> highlights(QStringView text) {
    return findDoubledMarkerSpans(text, u'=');
}

// The link target sits inside href="…"; while the later rules run it is held aside and this stands in
// its place. After escaping, a line has no "&" but the ones that begin "&amp;", "&lt;" and "&gt;", and
// no rule writes one, so a "&" right before the closing quote of href can only be the stand-in.
constexpr char16_t kTargetStandIn = u'&';

// Only quotes need escaping: "&", "<" and ">" were already escaped with the rest of the line.
void appendAttributeValue(QString& out, QStringView value) {
    for (const QChar c : value) {
        if (c == u'"')
            out.append(u"&quot;");
        else
            out.append(c);
    }
}

// Each `&"` takes the next target in order, and the loop stops once all targets are used. Example:
// `<a href="&">x</a>` with target "u" gives `<a href="u">x</a>`; done = at + 1 drops the "&" but
// keeps the quote.
QString restoreTargets(const QString& html, const std::vector<QString>& targets) {
    QString out;
    out.reserve(html.size() + 64);
    std::size_t next = 0;
    qsizetype done = 0;
    for (qsizetype at = html.indexOf(u"&\""); at >= 0 && next < targets.size();
         at = html.indexOf(u"&\"", at + 2)) {
        out.append(QStringView(html).sliced(done, at - done));
        out.append(targets[next++]);
        done = at + 1;
    }
    Q_ASSERT(next == targets.size());
    out.append(QStringView(html).sliced(done));
    return out;
}

// A template as pieces: literal text, or a group number (0 for a literal piece).
struct TemplatePiece {
    QStringView literal;
    int group = 0;
};

// Example: "<b>$1</b>" gives the literal "<b>", then group 1, then the literal "</b>". Only
// one-digit groups are recognised, a "$" without a digit 1–9 after it stays literal, and the last
// piece is always a literal, possibly empty. The literals are views into templ.
std::vector<TemplatePiece> splitTemplate(std::u16string_view templ) {
    std::vector<TemplatePiece> pieces;
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i + 1 < templ.size(); ++i) {
        if (templ[i] == u'$' && templ[i + 1] >= u'1' && templ[i + 1] <= u'9') {
            pieces.push_back({QStringView(templ.substr(literalStart, i - literalStart)), 0});
            pieces.push_back({{}, templ[i + 1] - u'0'});
            literalStart = i + 2;
            ++i;
        }
    }
    pieces.push_back({QStringView(templ.substr(literalStart)), 0});
    return pieces;
}

// The matches must be in order and must not overlap: the text between them is copied from `done`
// onwards.
QString applyRule(const InlineRule& rule, QStringView text, const std::vector<TextMatch>& matches,
                  std::vector<QString>& targets) {
    const std::vector<TemplatePiece> pieces = splitTemplate(rule.replacement);
    QString out;
    out.reserve(text.size() + qsizetype(matches.size() * rule.replacement.size()));
    qsizetype done = 0;
    for (const TextMatch& m : matches) {
        out.append(text.sliced(done, m.whole.start - done));
        for (const TemplatePiece& piece : pieces) {
            if (piece.group == 0) {
                out.append(piece.literal);
            } else if (piece.group == rule.attributeGroup) {
                QString target;
                appendAttributeValue(target, m.text(text, piece.group));
                targets.push_back(std::move(target));
                out.append(QChar(kTargetStandIn));
            } else {
                out.append(m.text(text, piece.group));
            }
        }
        done = m.whole.end;
    }
    out.append(text.sliced(done));
    return out;
}

} // namespace

const std::array<InlineRule, 7>& inlineRules() {
    // Applied in this order, each rule on the output of the ones before it; only the link rule has
    // an attribute group.
    static const std::array<InlineRule, 7> rules{{
        {u"`([^`]+)`", u"<tt>$1</tt>", findCodeSpans},
        {uR"re(\[([^\]]+)\]\(([^)\s]+)\))re", u"<a href=\"$2\">$1</a>", findLinks, 2},
        {uR"re(\*\*(?=\S)(.+?)(?<=\S)\*\*)re", u"<b>$1</b>", boldAsterisks},
        {uR"re(__(?=\S)(.+?)(?<=\S)__)re", u"<b>$1</b>", boldUnderscores},
        {uR"re((?<![\*\w])\*(?=[^\s\*])(.+?)(?<=[^\s\*])\*(?![\*\w]))re", u"<i>$1</i>", findItalicSpans},
        {uR"re(~~(?=\S)(.+?)(?<=\S)~~)re", u"<strike>$1</strike>", strikes},
        {uR"re(==(?=\S)(.+?)(?<=\S)==)re", u"<u>$1</u>", highlights},
    }};
    return rules;
}

std::vector<TextMatch> regexMatches(std::u16string_view pattern, QStringView text) {
    // Reference use only (tests, fuzzing): a small cache keeps each pattern compiled once.
    static QMutex mutex;
    static std::unordered_map<std::u16string, std::unique_ptr<IcuRegex>> compiled;
    // The map never erases an entry, so the pointer taken under the lock stays valid after the
    // lock is released.
    const IcuRegex* regex = nullptr;
    {
        QMutexLocker lock(&mutex);
        auto& slot = compiled[std::u16string(pattern)];
        if (!slot)
            slot = std::make_unique<IcuRegex>(pattern);
        regex = slot.get();
    }
    std::vector<TextMatch> found;
    IcuRegex::Matcher matcher(*regex, text);
    // TextMatch holds up to four groups, so any groups beyond those are ignored.
    const int groups = std::min(matcher.groupCount(), 4);
    while (matcher.find()) {
        TextMatch m;
        m.whole = {matcher.start(0), matcher.end(0)};
        for (int g = 1; g <= groups; ++g)
            m.groups[std::size_t(g - 1)] = {matcher.start(g), matcher.end(g)};
        found.push_back(m);
    }
    return found;
}

QString applyInlineRules(QStringView escapedLine, MatchEngine engine) {
    QString current = escapedLine.toString();
    std::vector<QString> targets;
    for (const InlineRule& rule : inlineRules()) {
        const std::vector<TextMatch> matches =
            engine == MatchEngine::Linear ? rule.findAll(current) : regexMatches(rule.pattern, current);
        // Rules with no matches are skipped, which saves rebuilding the line.
        if (!matches.empty())
            current = applyRule(rule, current, matches, targets);
    }
    return targets.empty() ? current : restoreTargets(current, targets);
}

} // namespace kelp::NotesHTML
