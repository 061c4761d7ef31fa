/*
 * Builds repeatable Markdown notes from a fixed vocabulary and tag list, driven by an xorshift64*
 * state: next advances it, below reduces it to a range, word and sentence pick and decorate words,
 * and note appends random blocks until the text is long enough.
 */
#include "notegenerator.h"

#include <array>

namespace kelp::bench {
namespace {

const std::array<const char16_t*, 48> kWords{
    u"meeting",  u"project", u"alpha",     u"notes",       u"review",   u"garden",  u"recipe",  u"travel",
    u"budget",   u"draft",   u"ideas",     u"weekly",      u"summary",  u"design",  u"kelp",    u"ocean",
    u"river",    u"market",  u"plan",      u"follow",      u"up",       u"with",    u"the",     u"team",
    u"about",    u"release", u"schedule",  u"reading",     u"book",     u"chapter", u"café",    u"naïve",
    u"résumé",   u"Zürich",  u"straße",    u"smörgåsbord", u"jalapeño", u"crème",   u"brûlée",  u"über",
    u"Ångström", u"façade",  u"coöperate", u"piñata",      u"déjà",     u"vu",      u"fiancée", u"soirée"};

// Includes nested tags with '/' and a multi-word tag written between two '#'.
const std::array<const char16_t*, 10> kTags{u"#ideas",         u"#work/projects", u"#work/admin", u"#home",
                                            u"#reading list#", u"#travel/2026",   u"#recipes",    u"#journal",
                                            u"#health",        u"#finance/tax"};

} // namespace

// The state is never zero, since the constructor turns seed 0 into 1, and these shifts keep a
// nonzero state nonzero.
std::uint64_t NoteGenerator::next() {
    // xorshift64*: fast, deterministic, good enough for test data.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 2685821657736338717ULL;
}

QString NoteGenerator::word() {
    return QString::fromUtf16(kWords[std::size_t(below(int(kWords.size())))]);
}

QString NoteGenerator::sentence(int words) {
    QString out;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            out += u' ';
        QString w = word();
        // Decorates about one word in five: cases 0 to 3 each hit with chance 1/20, giving bold,
        // italic, inline code or a link whose target repeats the word.
        switch (below(20)) {
        case 0:
            w = QStringLiteral("**") + w + QStringLiteral("**");
            break;
        case 1:
            w = u'*' + w + u'*';
            break;
        case 2:
            w = u'`' + w + u'`';
            break;
        case 3:
            w = u'[' + w + QStringLiteral("](https://example.com/") + w + u')';
            break;
        default:
            break;
        }
        out += w;
    }
    return out + u'.';
}

QString NoteGenerator::note(int approxBytes) {
    QString text = QStringLiteral("# ") + sentence(3 + below(4)) + QStringLiteral("\n\n");
    // Length is counted in UTF-16 units, not bytes, and checked only between blocks, so the note
    // overshoots approxBytes by up to one block.
    while (text.size() < approxBytes) {
        switch (below(9)) {
        case 0:
            text += QStringLiteral("## ") + sentence(2 + below(3)) + u'\n';
            break;
        case 1:
            for (int i = 0, n = 2 + below(4); i < n; ++i)
                text += QStringLiteral("- ") + sentence(3 + below(6)) + u'\n';
            break;
        case 2:
            for (int i = 0, n = 2 + below(4); i < n; ++i)
                text += (below(2) ? QStringLiteral("- [ ] ") : QStringLiteral("- [x] ")) +
                        sentence(2 + below(5)) + u'\n';
            break;
        case 3:
            text += QStringLiteral("> ") + sentence(8 + below(10)) + u'\n';
            break;
        case 4:
            // The code comment holds '#notatag', a tag-like word that sits inside a fence.
            text += QStringLiteral("```\nlet x = ") + QString::number(below(1000)) +
                    QStringLiteral(";\n// ") + word() + QStringLiteral(" #notatag\n```\n");
            break;
        case 5:
            text += QString::fromUtf16(kTags[std::size_t(below(int(kTags.size())))]) + u' ' +
                    QString::fromUtf16(kTags[std::size_t(below(int(kTags.size())))]) + u'\n';
            break;
        default:
            // Cases 6 to 8 fall here, so a third of blocks are plain two-sentence paragraphs.
            text += sentence(12 + below(20)) + u' ' + sentence(6 + below(10)) + u'\n';
            break;
        }
        text += u'\n';
    }
    return text;
}

} // namespace kelp::bench
