/*
 * Checks the app icon choice list. There must be twelve names in a fixed display order, and
 * "Vazir" must be both first and the default. Names are matched by exact spelling. The resource
 * path is built from whatever name is given.
 */
#include "appearance/appiconchoice.h"

#include <gtest/gtest.h>

using namespace kelp;

TEST(AppIconChoice, TwelveNamesInDisplayOrderWithVazirFirst) {
    const QStringList expected{
        QStringLiteral("Vazir"),   QStringLiteral("Cobalt"), QStringLiteral("Berry"),
        QStringLiteral("Blush"),   QStringLiteral("Mango"),  QStringLiteral("Sun"),
        QStringLiteral("Lime"),    QStringLiteral("Jade"),   QStringLiteral("Lagoon"),
        QStringLiteral("Glacier"), QStringLiteral("Grape"),  QStringLiteral("Graphite"),
    };
    // The list is compared as a whole, so a renamed, missing, extra or reordered name fails this
    // check.
    EXPECT_EQ(AppIconChoice::names(), expected);
    EXPECT_EQ(AppIconChoice::defaultName(), QStringLiteral("Vazir"));
}

TEST(AppIconChoice, NamesAreUsedVerbatim) {
    EXPECT_TRUE(AppIconChoice::isKnown(QStringLiteral("Grape")));
    // Lookup is case-sensitive, so "grape" is unknown even though "Grape" is known.
    EXPECT_FALSE(AppIconChoice::isKnown(QStringLiteral("grape")));
    EXPECT_FALSE(AppIconChoice::isKnown(QStringLiteral("Nebula")));
    EXPECT_EQ(AppIconChoice::resourcePath(QStringLiteral("Cobalt")), QStringLiteral(":/Icons/Cobalt.png"));
    // resourcePath does not check the name. An unknown name still yields a path in the same
    // pattern.
    EXPECT_EQ(AppIconChoice::resourcePath(QStringLiteral("Nebula")), QStringLiteral(":/Icons/Nebula.png"));
}
