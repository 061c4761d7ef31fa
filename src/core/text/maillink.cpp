/*
 * Builds a new mailto URL rather than editing the given one. The path is copied encoded, and each
 * allowed query item is decoded, then re-encoded, in its original order.
 */
#include "maillink.h"

#include <QStringList>
#include <QUrlQuery>

namespace kelp::MailLink {
namespace {

bool isHarmlessField(const QString& name) {
    return name == u"subject" || name == u"body" || name == u"cc" || name == u"bcc";
}

} // namespace

QUrl harmless(const QUrl& mailto) {
    QUrl out;
    out.setScheme(QStringLiteral("mailto"));
    out.setPath(mailto.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    QStringList fields;
    const QUrlQuery query(mailto.query(QUrl::FullyEncoded));
    // Keys are lower-cased and repeats are kept. For example, ?Subject=a%26b&attach=x gives
    // subject=a%26b: the value is decoded to a&b and encoded back.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString name = key.toLower();
        if (isHarmlessField(name))
            fields.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    if (!fields.isEmpty())
        out.setQuery(fields.join(u'&'), QUrl::TolerantMode);
    return out;
}

} // namespace kelp::MailLink
