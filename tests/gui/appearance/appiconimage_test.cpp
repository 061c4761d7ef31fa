/*
 * Checks the application icon images for every name that AppIconChoice offers. Each image must be
 * square, at least 512 pixels wide, transparent at its corner, opaque at its centre and different
 * from every other image. Names that are not offered have no image, and icon() falls back to the
 * default icon. iconImage renders icons at one size and pixel format so they can be compared pixel
 * by pixel.
 */
#include "appearance/appiconchoice.h"
#include "appearance/appiconimage.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace kelp;

namespace {

QImage iconImage(const QIcon& icon) {
    // Converting to ARGB32 keeps the comparison from depending on whatever format the pixmap
    // happened to use.
    return icon.pixmap(QSize(96, 96)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(AppIconImage, EveryChoiceHasItsOwnCrispImage) {
    QList<QImage> seen;
    for (const QString& name : AppIconChoice::names()) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<QImage> image = AppIconImage::image(name);
        ASSERT_TRUE(image.has_value());
        EXPECT_GE(image->width(), 512);
        EXPECT_EQ(image->width(), image->height());
        EXPECT_TRUE(image->hasAlphaChannel());
        // Transparent outside the rounded tile, opaque at its centre.
        EXPECT_EQ(qAlpha(image->pixel(0, 0)), 0);
        // The corner and centre probes together show the tile's rounded corners are cut out while
        // its body is opaque.
        EXPECT_EQ(qAlpha(image->pixel(image->width() / 2, image->height() / 2)), 255);
        // Each image is compared with every earlier one, so any two identical choices fail.
        for (const QImage& other : seen)
            EXPECT_NE(*image, other); // twelve colourways, not one picture twelve times
        seen.append(*image);
    }
}

TEST(AppIconImage, UnknownOrMisspelledNamesHaveNoImage) {
    // Lookups are case sensitive: "grape" gets no image while "Grape" below gets its own icon. An
    // empty name behaves like an unknown one.
    for (const QString& name : {QStringLiteral("Nebula"), QStringLiteral("grape"), QString()}) {
        EXPECT_FALSE(AppIconImage::image(name).has_value()) << name.toStdString();
        EXPECT_EQ(iconImage(AppIconImage::icon(name)), iconImage(AppIconImage::defaultIcon()));
    }
    EXPECT_NE(iconImage(AppIconImage::icon(QStringLiteral("Grape"))), iconImage(AppIconImage::defaultIcon()));
    EXPECT_EQ(iconImage(AppIconImage::icon(QStringLiteral("Vazir"))), iconImage(AppIconImage::defaultIcon()));
}
