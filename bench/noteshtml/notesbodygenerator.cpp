/*
 * Builds a synthetic Notes HTML body by appending randomly chosen blocks until the text is long
 * enough. phrase makes a run of words with random inline markup and entities. notesHtmlBody opens
 * with a title and a blank line, then on each loop draws one block kind from the generator, builds
 * it around phrases and ends it with a newline. Every choice comes from the passed generator, so
 * the output depends only on its state. The length test compares QString code units (UTF-16) with
 * approxBytes and stops after the block that reaches it, so the body overshoots by up to one
 * block.
 */
#include "notesbodygenerator.h"

namespace kelp::bench {
namespace {

// Joins `words` words with a space, or with &nbsp; when below(12) returns 0. Each word is wrapped
// according to a below(16) draw: 0 to 4 pick bold, italic, link, bold-styled span or trailing
// entities, and any other value leaves it plain. Zero or fewer words give an empty string.
QString phrase(NoteGenerator& g, int words) {
    QString out;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            out += g.below(12) == 0 ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
        const QString w = g.word();
        switch (g.below(16)) {
        case 0:
            out += QStringLiteral("<b>") + w + QStringLiteral("</b>");
            break;
        case 1:
            out += QStringLiteral("<i>") + w + QStringLiteral("</i>");
            break;
        case 2:
            // The href's query escapes its ampersand as &amp;, the way stored HTML does.
            out += QStringLiteral("<a href=\"https://example.com/") + w + QStringLiteral("?a=1&amp;b=2\">") +
                   w + QStringLiteral("</a>");
            break;
        case 3:
            out += QStringLiteral("<span style=\"font-weight: bold\">") + w + QStringLiteral("</span>");
            break;
        case 4:
            out += w + QStringLiteral(" &lt;&amp;&gt; &#8212;");
            break;
        default:
            out += w;
        }
    }
    return out;
}

} // namespace

QString notesHtmlBody(NoteGenerator& g, int approxBytes) {
    QString html = QStringLiteral("<div><b><span style=\"font-size: 24px\">") + phrase(g, 5) +
                   QStringLiteral("</span></b></div><div><br></div>");
    while (html.size() < approxBytes) {
        switch (g.below(11)) {
        case 0:
            html += QStringLiteral("<div><b><span style=\"font-size: 18px\">") + phrase(g, 4) +
                    QStringLiteral("</span></b></div>");
            break;
        case 1:
            html += QStringLiteral("<ul>");
            for (int i = 0, n = 2 + g.below(4); i < n; ++i)
                html +=
                    QStringLiteral("<li style=\"font-size: 19px\">") + phrase(g, 6) + QStringLiteral("</li>");
            html += QStringLiteral("</ul>");
            break;
        case 2: // unclosed, upper-case items in a nested list
            html += QStringLiteral("<OL><LI>") + phrase(g, 5) + QStringLiteral("<UL><LI>") + phrase(g, 4) +
                    QStringLiteral("<LI>") + phrase(g, 3) + QStringLiteral("</UL><LI>") + phrase(g, 5) +
                    QStringLiteral("</OL>");
            break;
        case 3:
            html += QStringLiteral("<div>") +
                    (g.below(2) ? QStringLiteral("\u2610 ") : QStringLiteral("\u2611 ")) + phrase(g, 5) +
                    QStringLiteral("</div>");
            break;
        case 4:
            html += QStringLiteral("<blockquote><div style=\"font-size: 19px\">") + phrase(g, 12) +
                    QStringLiteral("</div></blockquote>");
            break;
        case 5: // unclosed paragraphs
            html += QStringLiteral("<p>") + phrase(g, 10) + QStringLiteral("<p>") + phrase(g, 8);
            break;
        case 6: { // deep nesting; the spans are left for the enclosing end tags to close
            const int depth = 20 + g.below(30);
            for (int i = 0; i < depth; ++i)
                html += i % 2 ? QStringLiteral("<span style=\"font-size: 19px\">") : QStringLiteral("<div>");
            html += phrase(g, 6);
            // Closes only the divs, which were opened at even i and number (depth + 1) / 2. For
            // depth 21 that is 11 divs, leaving the 10 spans open.
            for (int i = 0; i < (depth + 1) / 2; ++i)
                html += QStringLiteral("</div>");
            break;
        }
        case 7:
            // Upper-case tags, an unquoted attribute, and a stray </b></i> with no opener in this
            // block.
            html += QStringLiteral("<DIV><FONT SIZE=3>") + phrase(g, 8) + QStringLiteral("<BR>") +
                    phrase(g, 6) + QStringLiteral("</FONT></DIV></b></i>");
            break;
        case 8:
            html += QStringLiteral("<div><tt>let x = ") + QString::number(g.below(1000)) +
                    QStringLiteral(" &amp;&amp; y &lt; 3;</tt></div>");
            break;
        case 9:
            html += QStringLiteral("<table><tr><td>") + phrase(g, 2) + QStringLiteral("</td><td>") +
                    phrase(g, 2) + QStringLiteral("</td></tr></table>");
            break;
        default:
            html += QStringLiteral("<div style=\"font-size: 19px\">") + phrase(g, 14 + g.below(20)) +
                    QStringLiteral("</div><div><br></div>");
        }
        html += u'\n';
    }
    return html;
}

} // namespace kelp::bench
