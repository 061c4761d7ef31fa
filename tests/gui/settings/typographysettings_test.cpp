/*
 * Tests the typography settings pane against a fixture store. Each slider row is checked for its
 * number of steps and its end values, then moved to one position; the value there must reach the
 * store, the persisted preferences and the row's value label. Other tests check that labels follow
 * the store even outside a slider's range, and that the font picker lists the fixed choices first
 * and binds to the font name in both directions. A last test checks that reset restores only the
 * typography fields and that the preview's style follows the store.
 */
#include "appearance/editorfonts.h"
#include "settings/sliderrow.h"
#include "settings/themepreview.h"
#include "settings/typographysettings.h"
#include "settingsfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace kelp {
namespace {

// One parameter row. The key is the preferences key, and the two member pointers pick the slider
// row and the store getter, so one test body serves every row.
struct SliderCase {
    const char* key;
    SliderRow* (TypographySettings::*row)() const;
    double (NoteStore::*value)() const;
    double minimum;
    double maximum;
    int steps; // positions after the first
    int index; // a position to move to
    double expected;
    const char* text;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const SliderCase& c, std::ostream* out) {
    *out << c.key << "@" << c.index;
}

class TypographySlider : public ::testing::TestWithParam<SliderCase> {};

// The cases count positions from 0. For example, font size runs from 11 to 26 in 15 steps, 1 pt a
// step, so position 9 gives 20. Line width runs from 480 to 1400 in 46 steps of 20, so position 14
// gives 760.
TEST_P(TypographySlider, MovesInItsStepsAndWritesThrough) {
    const SliderCase& c = GetParam();
    test::SettingsViewFixture f;
    TypographySettings pane(*f.store);
    SliderRow* row = (pane.*c.row)();
    QSlider* slider = row->slider();
    // Steps is maximum minus minimum, so a row with 15 steps has 16 positions.
    EXPECT_EQ(slider->maximum() - slider->minimum(), c.steps);
    EXPECT_DOUBLE_EQ(row->valueAt(slider->minimum()), c.minimum);
    EXPECT_DOUBLE_EQ(row->valueAt(slider->maximum()), c.maximum);

    slider->setValue(c.index);
    EXPECT_EQ((f.store.get()->*c.value)(), c.expected); // exactly: the stored number is the step's
    // Reading the saved preferences proves the value was written through to storage, not only held
    // by the store.
    EXPECT_EQ(f.storedPreferences().value(QLatin1String(c.key)), QJsonValue(c.expected));
    EXPECT_EQ(row->valueLabel()->text(), QLatin1String(c.text));
}

// Line height is tested twice, at 7 (1.0 + 7 × 0.05 = 1.35) and at 17 (1.85). The name generator
// therefore appends the index, giving distinct names such as lineHeight7 and lineHeight17.
INSTANTIATE_TEST_SUITE_P(
    Sliders, TypographySlider,
    ::testing::Values(SliderCase{"fontSize", &TypographySettings::sizeRow, &NoteStore::fontSize, 11, 26, 15,
                                 9, 20, "20 pt"},
                      SliderCase{"lineHeight", &TypographySettings::lineHeightRow, &NoteStore::lineHeight,
                                 1.0, 2.2, 24, 7, 1.35, "1.35"},
                      SliderCase{"lineHeight", &TypographySettings::lineHeightRow, &NoteStore::lineHeight,
                                 1.0, 2.2, 24, 17, 1.85, "1.85"},
                      SliderCase{"paragraphSpacing", &TypographySettings::paragraphSpacingRow,
                                 &NoteStore::paragraphSpacing, 0, 20, 20, 20, 20, "20 pt"},
                      SliderCase{"lineWidth", &TypographySettings::lineWidthRow, &NoteStore::lineWidth, 480,
                                 1400, 46, 14, 760, "760 pt"}),
    [](const auto& param) { return param.param.key + std::to_string(param.param.index); });

// The defaults are 15 pt and a line height of 1.45, which sits at position 9 (1.0 + 9 × 0.05).
TEST(TypographySettings, ValueTextsFollowTheStoreEvenOutsideTheRange) {
    test::SettingsViewFixture f;
    TypographySettings pane(*f.store);
    EXPECT_EQ(pane.sizeRow()->valueLabel()->text(), QStringLiteral("15 pt"));
    EXPECT_EQ(pane.lineHeightRow()->valueLabel()->text(), QStringLiteral("1.45"));
    EXPECT_EQ(pane.lineHeightRow()->slider()->value(), 9);
    EXPECT_EQ(pane.lineHeightRow()->valueAt(9), 1.45); // exactly the default, not 1.4500000000000002

    f.store->setFontSize(15.9); // truncated, not rounded
    EXPECT_EQ(pane.sizeRow()->valueLabel()->text(), QStringLiteral("15 pt"));
    f.store->setFontSize(40); // beyond the slider: the slider rests at its end, the text tells the truth
    EXPECT_EQ(pane.sizeRow()->valueLabel()->text(), QStringLiteral("40 pt"));
    EXPECT_EQ(pane.sizeRow()->slider()->value(), pane.sizeRow()->slider()->maximum());
    // Moving the slider to its end to show 40 must not emit a write of the slider's maximum back
    // into the store.
    EXPECT_EQ(f.store->fontSize(), 40); // showing a value never writes it back
}

TEST(TypographySettings, FontPickerListsTheChoicesAndBindsTheFontName) {
    test::SettingsViewFixture f;
    TypographySettings pane(*f.store);
    QComboBox* picker = pane.fontPicker();
    // The choices first, then every installed family to choose from.
    const QStringList& choices = EditorStyle::fontChoices();
    // Reads item data, the family key, rather than the item text, because a shown text may carry
    // an "(as …)" suffix.
    QStringList items;
    for (int i = 0; i < choices.size(); ++i)
        items.append(picker->itemData(i).toString());
    EXPECT_EQ(items, choices);
    EXPECT_EQ(picker->currentText(), QStringLiteral("System"));
    // A choice drawn with another family says which.
    const int menlo = picker->findData(QStringLiteral("Menlo"));
    // The suffix naming the drawn family appears only when Menlo itself isn't installed, so the
    // check runs only then.
    if (!EditorFonts::installedFamily(QStringLiteral("Menlo"))) {
        EXPECT_EQ(picker->itemText(menlo),
                  QStringLiteral("Menlo (as %1)").arg(EditorFonts::drawnFamily(QStringLiteral("Menlo"))));
    }

    const int dejavu = picker->findData(QStringLiteral("DejaVu Serif"));
    // The test needs DejaVu Serif installed: otherwise findData returns -1 and the assert stops
    // the test. It must also sit after the fixed choices.
    ASSERT_GT(dejavu, int(choices.size()));
    // Emitting activated stands in for a user's pick; the pane writes the font name on activation.
    Q_EMIT picker->activated(dejavu);
    EXPECT_EQ(f.store->fontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(picker->currentIndex(), dejavu);

    const int georgia = picker->findData(QStringLiteral("Georgia"));
    picker->setCurrentIndex(georgia);
    Q_EMIT picker->activated(georgia);
    EXPECT_EQ(f.store->fontName(), QStringLiteral("Georgia"));
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("fontName")), QJsonValue(QStringLiteral("Georgia")));

    // The reverse direction: a store change moves the picker. An unknown family leaves no item
    // selected, so the index is -1.
    f.store->setFontName(QStringLiteral("Menlo"));
    EXPECT_EQ(picker->currentIndex(), menlo);
    f.store->setFontName(QStringLiteral("Some Uninstalled Family"));
    EXPECT_EQ(picker->currentIndex(), -1);
}

TEST(TypographySettings, ResetRestoresTypographyOnlyAndThePreviewFollows) {
    test::SettingsViewFixture f;
    TypographySettings pane(*f.store);
    // Theme and spell check are changed too, so the test can show that reset leaves them alone.
    f.store->setThemeID(QStringLiteral("cobalt"));
    f.store->setSpellCheck(false);
    f.store->setFontName(QStringLiteral("Georgia"));
    f.store->setFontSize(20);
    f.store->setLineHeight(2.0);
    f.store->setParagraphSpacing(12);
    f.store->setLineWidth(1000);
    // The preview already follows store changes before any reset.
    EXPECT_EQ(pane.preview()->editorStyle(), f.store->editorStyle());
    EXPECT_EQ(pane.preview()->editorStyle().fontSize, 20);

    pane.resetButton()->click();
    const EditorStyle defaults;
    EXPECT_EQ(f.store->fontName(), defaults.fontName);
    EXPECT_EQ(f.store->fontSize(), defaults.fontSize);
    EXPECT_EQ(f.store->lineHeight(), defaults.lineHeight);
    EXPECT_EQ(f.store->paragraphSpacing(), defaults.paragraphSpacing);
    EXPECT_EQ(f.store->lineWidth(), defaults.lineWidth);
    EXPECT_EQ(f.store->themeID(), QStringLiteral("cobalt"));
    EXPECT_FALSE(f.store->spellCheck());
    // The default size is persisted as the number 15.0.
    EXPECT_EQ(f.storedPreferences().value(QStringLiteral("fontSize")), QJsonValue(15.0));
    EXPECT_EQ(pane.sizeRow()->valueLabel()->text(), QStringLiteral("15 pt"));
    EXPECT_EQ(pane.fontPicker()->currentData(), QStringLiteral("System"));
    EXPECT_EQ(pane.preview()->editorStyle(), f.store->editorStyle());
    EXPECT_EQ(pane.preview()->title(), QStringLiteral("The quick elephant"));
}

} // namespace
} // namespace kelp
