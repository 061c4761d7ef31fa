#pragma once

#include "store/platformservices.h"

#include <QStringList>

#include <optional>

namespace kelp::test {

// Platform services that answer dialogs from what a test set up, record everything else, and report
// an active state a test can switch (activate() also announces it, as the desktop would).
class FakePlatform final : public PlatformServices {
public:
    std::optional<QString> chooseSaveFile(const QString& suggestedName) override {
        saveDialogNames.append(suggestedName);
        return nextSaveFile;
    }
    std::optional<QString> chooseFolder(const QString& prompt) override {
        folderPrompts.append(prompt);
        return nextFolder;
    }
    void setClipboardText(const QString& text) override { clipboard = text; }
    void revealInFileManager(const QString& path) override { revealed.append(path); }
    void setApplicationIcon(const QString& name) override { appliedIcons.append(name); }
    bool isApplicationActive() const override { return active; }
    void activate() {
        active = true;
        Q_EMIT applicationBecameActive();
    }

    bool active = true;
    std::optional<QString> nextSaveFile;
    std::optional<QString> nextFolder;
    QStringList saveDialogNames;
    QStringList folderPrompts;
    std::optional<QString> clipboard;
    QStringList revealed;
    QStringList appliedIcons;
};

} // namespace kelp::test
