/*
 * Builds the Typography form: a font picker and a size slider, sliders for line height, paragraph
 * spacing and line width, a live preview and a reset button. Each control writes its value
 * straight to the NoteStore. The store's editorStyleChanged signal calls refresh, which reads
 * every value back from the store into the controls and the preview. Controls therefore always
 * show what the store holds, including after resetTypography.
 */
#include "typographysettings.h"

#include "appearance/editorfonts.h"
#include "sliderrow.h"
#include "store/notestore.h"
#include "themepreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace kelp {
namespace {

constexpr int kPreviewHeight = 150;

} // namespace

TypographySettings::TypographySettings(NoteStore& store, QWidget* parent)
    : SettingsForm(parent), m_store(store) {
    FormSection* fontSection = addSection(tr("Font"));
    m_font = new QComboBox;
    m_font->setObjectName(QStringLiteral("fontPicker"));
    // The font choices first, each saying which installed family draws it when that is another; then
    // every installed family. The item's data is what is stored.
    for (const QString& choice : EditorStyle::fontChoices()) {
        const QString drawn = EditorFonts::drawnFamily(choice);
        // Only choices from the fifth one onward may get the "(as …)" label. The first four always
        // show their bare name.
        const bool named = EditorStyle::fontChoices().indexOf(choice) >= 4;
        // The label may change, but the item data stays the bare choice name. The store receives
        // that name, and refresh looks it up.
        m_font->addItem(named && drawn != choice ? tr("%1 (as %2)").arg(choice, drawn) : choice, choice);
    }
    // A separator at the current end divides the built-in choices from the installed families. An
    // installed family with the same name as a choice therefore appears twice. findData in refresh
    // finds the first match, so the choice item is the one selected.
    m_font->insertSeparator(m_font->count());
    for (const QString& family : EditorFonts::installedFamilies())
        m_font->addItem(family, family);
    m_font->setMinimumWidth(180);
    m_font->setMaxVisibleItems(16);
    fontSection->addRow(tr("Font"), m_font);
    m_size = new SliderRow({11, 26, 1, SliderText::points});
    fontSection->addRow(tr("Size"), m_size);

    FormSection* layout = addSection(tr("Layout"));
    m_lineHeight = new SliderRow({1.0, 2.2, 0.05, SliderText::multiple});
    m_paragraphSpacing = new SliderRow({0, 20, 1, SliderText::points});
    m_lineWidth = new SliderRow({480, 1400, 20, SliderText::points});
    layout->addRow(tr("Line height"), m_lineHeight);
    layout->addRow(tr("Paragraph spacing"), m_paragraphSpacing);
    layout->addRow(tr("Line width"), m_lineWidth);

    m_preview = new ThemePreview;
    m_preview->setTitle(tr("The quick elephant"));
    m_preview->setLarge(true);
    m_preview->setFixedHeight(kPreviewHeight);
    addSection(tr("Preview"))->addRow(m_preview);

    auto* resetRow = new QWidget;
    auto* resetLayout = new QHBoxLayout(resetRow);
    resetLayout->setContentsMargins(0, 0, 0, 0);
    m_reset = new QPushButton(tr("Reset to Defaults"), resetRow);
    resetLayout->addWidget(m_reset);
    resetLayout->addStretch(1);
    addSection()->addRow(resetRow);

    // activated fires only when the user picks an item, so the index that refresh sets does not
    // write back to the store.
    connect(m_font, &QComboBox::activated, this,
            [this](int index) { m_store.setFontName(m_font->itemData(index).toString()); });
    connect(m_size, &SliderRow::valueChanged, &m_store, &NoteStore::setFontSize);
    connect(m_lineHeight, &SliderRow::valueChanged, &m_store, &NoteStore::setLineHeight);
    connect(m_paragraphSpacing, &SliderRow::valueChanged, &m_store, &NoteStore::setParagraphSpacing);
    connect(m_lineWidth, &SliderRow::valueChanged, &m_store, &NoteStore::setLineWidth);
    // Reset only changes the store. The controls take the new values through editorStyleChanged
    // and refresh.
    connect(m_reset, &QPushButton::clicked, &m_store, &NoteStore::resetTypography);
    connect(&m_store, &NoteStore::editorStyleChanged, this, &TypographySettings::refresh);
    // Called after the connections are made, so the controls start from the stored values.
    refresh();
}

void TypographySettings::refresh() {
    {
        // A family that is no longer installed shows as no choice.
        const QSignalBlocker blocker(m_font);
        m_font->setCurrentIndex(m_font->findData(m_store.fontName(), Qt::UserRole, Qt::MatchExactly));
    }
    m_size->setValue(m_store.fontSize());
    m_lineHeight->setValue(m_store.lineHeight());
    m_paragraphSpacing->setValue(m_store.paragraphSpacing());
    m_lineWidth->setValue(m_store.lineWidth());
    m_preview->setEditorStyle(m_store.editorStyle());
}

} // namespace kelp
