/*
 * Tests that the icon pane shows one cell per AppIconChoice name, in the same order, and marks
 * only the current one. Clicking a cell must store the name, write it to preferences and apply it
 * through the platform. A cell whose image is missing must still paint a grey placeholder and emit
 * clicked.
 */
#include "appearance/appiconchoice.h"
#include "settings/iconcell.h"
#include "settings/iconsettings.h"
#include "settingsfixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(IconSettings, OneCellPerChoiceAndClickingOneAppliesAndStoresIt) {
    test::SettingsViewFixture f;
    IconSettings pane(*f.store);
    // Sized and shown so cells are laid out and visible when the mouse click arrives.
    pane.resize(620, 500);
    pane.show();
    QStringList names;
    for (const IconCell* cell : pane.cells()) {
        names.append(cell->name());
        EXPECT_TRUE(cell->hasImage()) << cell->name().toStdString();
        // A fresh store makes Vazir the only current cell.
        EXPECT_EQ(cell->isCurrent(), cell->name() == QStringLiteral("Vazir"));
    }
    EXPECT_EQ(names, AppIconChoice::names());

    IconCell* grape = pane.cells()[10];
    // The index follows the choice order; this guard fails first if that order changes.
    ASSERT_EQ(grape->name(), QStringLiteral("Grape"));
    QTest::mouseClick(grape, Qt::LeftButton);
    EXPECT_EQ(f.store->appIcon(), QStringLiteral("Grape"));
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("appIcon")), QJsonValue(QStringLiteral("Grape")));
    EXPECT_EQ(f.platform.appliedIcons.last(), QStringLiteral("Grape"));
    EXPECT_TRUE(grape->isCurrent());
    EXPECT_FALSE(pane.cells().front()->isCurrent());

    // A stored name that is not a choice highlights no cell.
    f.store->setAppIcon(QStringLiteral("Neon"));
    // After an unknown name, no cell is current, not even the previous one.
    EXPECT_TRUE(
        std::none_of(pane.cells().begin(), pane.cells().end(), [](IconCell* c) { return c->isCurrent(); }));
}

TEST(IconCell, AMissingImageShowsAGreyPlaceholderAndStillChooses) {
    IconCell cell(QStringLiteral("Missing"));
    EXPECT_FALSE(cell.hasImage());
    cell.resize(cell.sizeHint());
    const QImage image = cell.grab().toImage();
    // Samples a point the test takes as the middle of the image area.
    const QColor middle = image.pixelColor(image.width() / 2, 8 + IconCell::kImageSize / 2);
    EXPECT_GT(middle.alpha(), 0);
    // Red and blue within 24 of each other is taken as grey.
    EXPECT_LT(std::abs(middle.red() - middle.blue()), 24) << middle.name().toStdString(); // grey
    bool clicked = false;
    QObject::connect(&cell, &IconCell::clicked, [&] { clicked = true; });
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

} // namespace
} // namespace kelp
