/*
 * Builds the General settings pane and keeps it in step with the NoteStore in both directions. The
 * switches write straight to the store's setters. The store's change signals call refreshSwitches,
 * refreshCount and refreshIcon, which read the store again. The icon and name header sits alone in
 * a first, untitled section, followed by the Editor, Sidebar and List, and Your Notes sections.
 * The three refresh calls at the end of the constructor fill the widgets before any signal
 * arrives.
 */
#include "generalsettings.h"

#include "appearance/appiconimage.h"
#include "editor/spellinglanguage.h"
#include "settingslook.h"
#include "store/notestore.h"
#include "toggleswitch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace kelp {
namespace {

constexpr int kIconSize = 56;
// A line under the app's name; empty for now, so it takes no room.
const QString kTagline;

ToggleSwitch* makeSwitch(const QString& name) {
    auto* toggle = new ToggleSwitch;
    toggle->setAccessibleName(name);
    return toggle;
}

} // namespace

GeneralSettings::GeneralSettings(NoteStore& store, QWidget* parent) : SettingsForm(parent), m_store(store) {
    // An untitled section whose only row is the header.
    addSection()->addRow(makeHeader());

    const QString spellCheck = tr("Check spelling while typing");
    m_spellCheck = makeSwitch(spellCheck);
    FormSection* editor = addSection(tr("Editor"));
    editor->addRow(spellCheck, m_spellCheck);
    // The dictionary: a choice among the installed ones, or a word that there are none.
    editor->addRow(tr("Spelling language"),
                   SpellingLanguage::makeChooser(store.preferences(), SpellingLanguage::installed()));

    FormSection* sidebar = addSection(tr("Sidebar and List"));
    const QString showCounts = tr("Show note counts in the sidebar");
    const QString showListTags = tr("Show the first tag on each note");
    m_showCounts = makeSwitch(showCounts);
    m_showListTags = makeSwitch(showListTags);
    sidebar->addRow(showCounts, m_showCounts);
    sidebar->addRow(showListTags, m_showListTags);

    FormSection* notes = addSection(tr("Your Notes"));
    m_noteCount = makeValueLabel();
    notes->addRow(tr("Notes"), m_noteCount);
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_exportAll = new QPushButton(tr("Export All as Markdown…"), buttons);
    m_showDataFolder = new QPushButton(tr("Show Data Folder"), buttons);
    buttonRow->addWidget(m_exportAll);
    buttonRow->addWidget(m_showDataFolder);
    buttonRow->addStretch(1);
    notes->addRow(buttons);

    // User toggles go to the store's setters; any of the three change signals coming back
    // refreshes all three switches together.
    connect(m_spellCheck, &ToggleSwitch::toggled, &m_store, &NoteStore::setSpellCheck);
    connect(m_showCounts, &ToggleSwitch::toggled, &m_store, &NoteStore::setShowCounts);
    connect(m_showListTags, &ToggleSwitch::toggled, &m_store, &NoteStore::setShowListTags);
    connect(m_exportAll, &QPushButton::clicked, &m_store, [this] { m_store.exportAll(); });
    connect(m_showDataFolder, &QPushButton::clicked, &m_store, &NoteStore::showDataFolder);

    connect(&m_store, &NoteStore::spellCheckChanged, this, &GeneralSettings::refreshSwitches);
    connect(&m_store, &NoteStore::showCountsChanged, this, &GeneralSettings::refreshSwitches);
    connect(&m_store, &NoteStore::showListTagsChanged, this, &GeneralSettings::refreshSwitches);
    connect(&m_store, &NoteStore::notesChanged, this, &GeneralSettings::refreshCount);
    connect(&m_store, &NoteStore::appIconChanged, this, &GeneralSettings::refreshIcon);
    // These run after every widget and connection exists, so the pane shows the store's current
    // state from the start.
    refreshIcon();
    refreshSwitches();
    refreshCount();
}

QWidget* GeneralSettings::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    m_icon = new QLabel(header);
    m_icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    auto* name = new QLabel(QStringLiteral("Kelp"), header);
    name->setFont(SettingsLook::titleFont(font()));
    nameLine->addWidget(name, 0, Qt::AlignVCenter);
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    auto* tagline = new QLabel(kTagline, header);
    tagline->setFont(SettingsLook::calloutFont(font()));
    SettingsLook::makeSecondary(tagline);
    tagline->setVisible(!kTagline.isEmpty());
    texts->addWidget(tagline);
    row->addLayout(texts, 1);
    return header;
}

int GeneralSettings::countedNotes(const NoteStore& store) {
    const std::vector<Note>& notes = store.notes();
    // Counts notes whose trashed flag is clear; a store with no notes gives 0.
    return int(std::count_if(notes.begin(), notes.end(), [](const Note& note) { return !note.trashed; }));
}

void GeneralSettings::refreshIcon() {
    // The chosen icon's image; without one, the running application's icon; without that, nothing.
    QPixmap pixmap;
    // Scaling to 56 × ratio device pixels and tagging the pixmap with the ratio keeps it sharp: at
    // ratio 2 the image becomes at most 112 × 112 pixels shown in 56 × 56 logical ones, shorter on
    // one side if it is not square.
    const double ratio = devicePixelRatioF();
    if (const std::optional<QImage> image = AppIconImage::image(m_store.appIcon())) {
        pixmap = QPixmap::fromImage(image->scaled(QSize(kIconSize, kIconSize) * ratio, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
    } else if (!QApplication::windowIcon().isNull()) {
        // QIcon picks or scales its best image for 56 × 56 at this ratio.
        pixmap = QApplication::windowIcon().pixmap(QSize(kIconSize, kIconSize), ratio);
    }
    // With neither source the pixmap stays null and the label is cleared.
    m_icon->setPixmap(pixmap);
}

void GeneralSettings::refreshSwitches() {
    // Blocking the switches' signals keeps these setChecked calls from emitting toggled and
    // writing the same values back into the store.
    const QSignalBlocker a(m_spellCheck), b(m_showCounts), c(m_showListTags);
    m_spellCheck->setChecked(m_store.spellCheck());
    m_showCounts->setChecked(m_store.showCounts());
    m_showListTags->setChecked(m_store.showListTags());
}

void GeneralSettings::refreshCount() {
    m_noteCount->setText(QString::number(countedNotes(m_store)));
}

} // namespace kelp
