/*
 * Converts note bodies between markup forms with three independent functions that share no state.
 * rerender turns sized bold divs into h1–h3 headings, strips font sizes from div and li, then
 * swaps bold, italic, strike and tt tags for other elements. fromPlainText escapes each line into
 * its own div. plainText turns block ends into newlines, drops tags, unescapes entities and trims
 * trailing blank lines.
 */
#include "htmlrender.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelp::host {

QString HtmlRender::rerender(const QString& html) {
    static const QRegularExpression heading(
        QStringLiteral(R"(<div><b><span style="font-size: (\d+)px">(.*?)</span></b></div>)"));
    static const QRegularExpression sizedBlock(QStringLiteral(R"(<(div|li) style="font-size: \d+px">)"));
    QString out;
    qsizetype last = 0;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int size = m.captured(1).toInt();
        // 36px and up gives h1, 27–35px gives h2, smaller gives h3; for example 28px gives h2.
        const QString level = QString::number(size >= 36 ? 1 : size >= 27 ? 2 : 3);
        // Copies the text between the previous heading and this one unchanged.
        out += QStringView(html).sliced(last, m.capturedStart() - last);
        out += QStringLiteral("<h") + level + u'>' + m.captured(2) + QStringLiteral("</h") + level + u'>';
        last = m.capturedEnd();
    }
    out += QStringView(html).sliced(last);
    // \1 keeps the element name, so <li style="font-size: 14px"> becomes <li>.
    out.replace(sizedBlock, QStringLiteral("<\\1>"));
    const std::pair<const char16_t*, const char16_t*> swaps[] = {
        {u"<b>", u"<span style=\"font-weight: bold\">"},
        {u"</b>", u"</span>"},
        {u"<i>", u"<em>"},
        {u"</i>", u"</em>"},
        {u"<strike>", u"<s>"},
        {u"</strike>", u"</s>"},
        {u"<tt>", u"<font face=\"monospace\">"},
        {u"</tt>", u"</font>"},
    };
    // Runs after the heading pass, which has already consumed the headings' own <b> tags.
    for (const auto& [from, to] : swaps)
        out.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    return out;
}

QString HtmlRender::fromPlainText(const QString& text) {
    QString body;
    for (const QString& line : text.split(u'\n')) {
        QString escaped = line;
        // & goes first so the &lt; and &gt; added next are not escaped again.
        escaped.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
        // Whitespace-only lines become <br> so that no div is left empty.
        body += QStringLiteral("<div>") + (escaped.trimmed().isEmpty() ? QStringLiteral("<br>") : escaped) +
                QStringLiteral("</div>");
    }
    return body;
}

QString HtmlRender::plainText(const QString& html) {
    static const QRegularExpression blockEnd(QStringLiteral(R"(</(div|p|li|h\d)>|<br>)"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(blockEnd, QStringLiteral("\n")).remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // &amp; goes last so "&amp;lt;" ends as the text "&lt;" rather than "<".
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList lines = text.split(u'\n');
    // The final </div> leaves an empty piece after the last newline; this loop drops it and any
    // other trailing blank lines.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace kelp::host
