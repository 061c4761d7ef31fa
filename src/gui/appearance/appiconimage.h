#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

namespace kelp::AppIconImage {

// The image of an app icon choice from the bundled resources (":/Icons/<name>.png"); nothing when
// there is no such resource or it is not a readable image. The name is used verbatim.
std::optional<QImage> image(const QString& name);

// The application's own icon: the image of the default choice.
QIcon defaultIcon();

// The icon to show for a choice: its image, or the default icon for "Vazir" and for a name whose
// image cannot be loaded.
QIcon icon(const QString& name);

} // namespace kelp::AppIconImage
