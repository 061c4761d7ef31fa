/*
 * Provides the editor's font choice list as a function-local static that is built once on first
 * call and shared by reference after that.
 */
#include "editorstyle.h"

#include <QStringList>

namespace kelp {

const QStringList& EditorStyle::fontChoices() {
    static const QStringList choices{
        QStringLiteral("System"),         QStringLiteral("Rounded"),     QStringLiteral("Serif"),
        QStringLiteral("Monospaced"),     QStringLiteral("Avenir Next"), QStringLiteral("Georgia"),
        QStringLiteral("Helvetica Neue"), QStringLiteral("Charter"),     QStringLiteral("Menlo"),
    };
    return choices;
}

} // namespace kelp
