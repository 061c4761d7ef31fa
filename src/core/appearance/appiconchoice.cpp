/*
 * Holds the fixed list of application icon choices, names the default one, checks a name against
 * that list and builds the resource path for any name.
 */
#include "appiconchoice.h"

namespace kelp::AppIconChoice {

const QStringList& names() {
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QStringList list{
        QStringLiteral("Vazir"),   QStringLiteral("Cobalt"), QStringLiteral("Berry"),
        QStringLiteral("Blush"),   QStringLiteral("Mango"),  QStringLiteral("Sun"),
        QStringLiteral("Lime"),    QStringLiteral("Jade"),   QStringLiteral("Lagoon"),
        QStringLiteral("Glacier"), QStringLiteral("Grape"),  QStringLiteral("Graphite"),
    };
    return list;
}

QString defaultName() {
    return QStringLiteral("Vazir");
}

bool isKnown(const QString& name) {
    // The match is exact and case-sensitive: "cobalt" is not known, while "Cobalt" is.
    return names().contains(name);
}

QString resourcePath(const QString& name) {
    return QStringLiteral(":/Icons/") + name + QStringLiteral(".png");
}

} // namespace kelp::AppIconChoice
