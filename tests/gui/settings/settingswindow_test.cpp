#include "settings/settingswindow.h"
#include "settingsfixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(SettingsWindow, FiveTabsWithSymbolsInAFixedSizeWindow) {
    test::SettingsViewFixture f;
    SettingsWindow window(*f.store, *f.sync, {});
    EXPECT_EQ(window.minimumSize(), QSize(660, 560));
    EXPECT_EQ(window.maximumSize(), QSize(660, 560));
    QStringList labels;
    for (int i = 0; i < window.tabs()->count(); ++i) {
        labels.append(window.tabs()->tabText(i));
        EXPECT_FALSE(window.tabs()->tabIcon(i).pixmap(16, 16).isNull()) << i;
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("General"), QStringLiteral("Typography"), QStringLiteral("Themes"),
                           QStringLiteral("App Icon"), QStringLiteral("Sync")}));
}

} // namespace
} // namespace kelp
