/*
 * Cleans a link target, parses it strictly and keeps only absolute http or https addresses with a
 * host, or mailto addresses with a path, which go through MailLink::harmless.
 */
#include "safelink.h"

#include "text/maillink.h"

#include <QString>

namespace kelp::SafeLink {

std::optional<QUrl> openable(QStringView target) {
    QString cleaned;
    cleaned.reserve(target.size());
    for (const QChar c : target.trimmed()) {
        if (c.category() != QChar::Other_Control)
            cleaned += c;
    }
    // Dropping a leading control character can expose a space that the first trim did not reach.
    cleaned = cleaned.trimmed();
    const QUrl url(cleaned, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == u"mailto") {
        if (url.path().isEmpty())
            return std::nullopt;
        return MailLink::harmless(url);
    }
    return std::nullopt;
}

} // namespace kelp::SafeLink
