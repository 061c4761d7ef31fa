#pragma once

#include "settingsform.h"

class QLabel;
class QPushButton;

namespace kelp {

class NoteStore;
class ToggleSwitch;

// The General pane: the app's icon and name, spell checking, the sidebar and list options, and the
// note count with export and the data folder.
class GeneralSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit GeneralSettings(NoteStore& store, QWidget* parent = nullptr);

    ToggleSwitch* spellCheckSwitch() const { return m_spellCheck; }
    ToggleSwitch* showCountsSwitch() const { return m_showCounts; }
    ToggleSwitch* showListTagsSwitch() const { return m_showListTags; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* noteCountLabel() const { return m_noteCount; }
    QPushButton* exportAllButton() const { return m_exportAll; }
    QPushButton* showDataFolderButton() const { return m_showDataFolder; }

    // The notes the count includes: every note outside the Trash, archived ones too.
    static int countedNotes(const NoteStore& store);

private:
    QWidget* makeHeader();
    void refreshIcon();
    void refreshSwitches();
    void refreshCount();

    NoteStore& m_store;
    QLabel* m_icon = nullptr;
    ToggleSwitch* m_spellCheck = nullptr;
    ToggleSwitch* m_showCounts = nullptr;
    ToggleSwitch* m_showListTags = nullptr;
    QLabel* m_noteCount = nullptr;
    QPushButton* m_exportAll = nullptr;
    QPushButton* m_showDataFolder = nullptr;
};

} // namespace kelp
