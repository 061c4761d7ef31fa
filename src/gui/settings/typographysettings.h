#pragma once

#include "settingsform.h"

class QComboBox;
class QPushButton;

namespace kelp {

class NoteStore;
class SliderRow;
class ThemePreview;

// The Typography pane: the editor font, its size, line height, paragraph spacing and line width, a
// preview of the editor style, and "Reset to Defaults".
class TypographySettings : public SettingsForm {
    Q_OBJECT
public:
    explicit TypographySettings(NoteStore& store, QWidget* parent = nullptr);

    QComboBox* fontPicker() const { return m_font; }
    SliderRow* sizeRow() const { return m_size; }
    SliderRow* lineHeightRow() const { return m_lineHeight; }
    SliderRow* paragraphSpacingRow() const { return m_paragraphSpacing; }
    SliderRow* lineWidthRow() const { return m_lineWidth; }
    ThemePreview* preview() const { return m_preview; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void refresh();

    NoteStore& m_store;
    QComboBox* m_font = nullptr;
    SliderRow* m_size = nullptr;
    SliderRow* m_lineHeight = nullptr;
    SliderRow* m_paragraphSpacing = nullptr;
    SliderRow* m_lineWidth = nullptr;
    ThemePreview* m_preview = nullptr;
    QPushButton* m_reset = nullptr;
};

} // namespace kelp
