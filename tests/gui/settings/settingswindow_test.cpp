/*
 * Checks that the Settings window has a fixed size and five labelled tabs with icons. It then
 * walks every pane's sliders, combo boxes and buttons and checks that each one not hidden has a
 * name and takes Tab focus. It also checks that the "Size" label is bound to its slider.
 */
#include "settings/settingswindow.h"
#include "settingsfixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(SettingsWindow, FiveTabsWithSymbolsInAFixedSizeWindow) {
    test::SettingsViewFixture f;
    SettingsWindow window(*f.store, *f.sync, {});
    EXPECT_EQ(window.minimumSize(), QSize(660, 560));
    // Equal minimum and maximum sizes pin the window at 660x560.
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

namespace kelp {
namespace {

TEST(SettingsWindow, EveryControlHasANameAndIsReachableByKeyboard) {
    test::SettingsViewFixture f;
    SettingsWindow window(*f.store, *f.sync, {});
    for (int i = 0; i < window.tabs()->count(); ++i) {
        QWidget* pane = window.tabs()->widget(i);
        SCOPED_TRACE(window.tabs()->tabText(i).toStdString());
        const QList<QWidget*> controls = pane->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* control : controls) {
            // Only sliders, combo boxes and buttons are checked; scroll bars are sliders too but
            // are skipped.
            if ((!qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QComboBox*>(control) &&
                 !qobject_cast<QAbstractButton*>(control)) ||
                qobject_cast<QScrollBar*>(control))
                continue;
            // isHidden, not isVisible: the window is never shown, so isVisible would be false for
            // every control, while isHidden is true only for explicitly hidden ones.
            if (control->isHidden())
                continue;
            ++checked;
            // The accessible name is used first; buttons fall back to their text, so a labelled
            // button needs no separate accessible name.
            const QString name = control->accessibleName().isEmpty()
                                     ? (qobject_cast<QAbstractButton*>(control)
                                            ? qobject_cast<QAbstractButton*>(control)->text()
                                            : QString())
                                     : control->accessibleName();
            EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className();
            // Passes for TabFocus or StrongFocus, as both include the TabFocus bit.
            EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << name.toStdString();
        }
        // A pane where nothing matched fails here, so an empty walk cannot pass.
        EXPECT_GT(checked, 0);
    }
    // Labels are bound to their controls.
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    const auto sizeLabel = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("Size");
    });
    ASSERT_NE(sizeLabel, labels.end());
    // The label must have a buddy, which must be a slider whose accessible name is also "Size".
    ASSERT_NE((*sizeLabel)->buddy(), nullptr);
    EXPECT_TRUE(qobject_cast<QAbstractSlider*>((*sizeLabel)->buddy()));
    EXPECT_EQ((*sizeLabel)->buddy()->accessibleName(), QStringLiteral("Size"));
}

} // namespace
} // namespace kelp
