/*
 * Loads app icon images from the bundled resources and turns them into icons. A chosen image that
 * cannot be loaded falls back to the default choice's image, and to an empty icon when even that
 * is missing.
 */
#include "appiconimage.h"

#include "appearance/appiconchoice.h"

#include <QPixmap>

namespace kelp::AppIconImage {

std::optional<QImage> image(const QString& name) {
    QImage loaded(AppIconChoice::resourcePath(name));
    if (loaded.isNull())
        return std::nullopt;
    return loaded;
}

QIcon defaultIcon() {
    const std::optional<QImage> bundled = image(AppIconChoice::defaultName());
    return bundled ? QIcon(QPixmap::fromImage(*bundled)) : QIcon();
}

QIcon icon(const QString& name) {
    if (name == AppIconChoice::defaultName())
        return defaultIcon();
    const std::optional<QImage> chosen = image(name);
    return chosen ? QIcon(QPixmap::fromImage(*chosen)) : defaultIcon();
}

} // namespace kelp::AppIconImage
