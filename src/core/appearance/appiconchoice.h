#pragma once

#include <QString>
#include <QStringList>

namespace kelp::AppIconChoice {

// The application icon choices, in display order. The first, "Vazir", is the bundled default icon.
const QStringList& names();
// "Vazir": choosing it restores the application's own icon.
QString defaultName();
bool isKnown(const QString& name);
// Where a choice's image lives among the application's resources: ":/Icons/<name>.png". The name
// is used verbatim, known or not. The GUI loads it (appearance/appiconimage.h).
QString resourcePath(const QString& name);

} // namespace kelp::AppIconChoice
