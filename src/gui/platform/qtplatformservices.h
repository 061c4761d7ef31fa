#pragma once

#include "store/platformservices.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <optional>

class QFileDialog;

namespace kelp {

// The desktop services of the store, done with Qt: file dialogs, the clipboard, the file manager
// through QDesktopServices, the window icon and the application's active state.
class QtPlatformServices final : public PlatformServices {
    Q_OBJECT
public:
    explicit QtPlatformServices(QObject* parent = nullptr);

    // The window that dialogs are modal to (the main window); none gives application-modal dialogs.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    std::optional<QString> chooseSaveFile(const QString& suggestedName) override;
    std::optional<QString> chooseFolder(const QString& prompt) override;
    void setClipboardText(const QString& text) override;
    void revealInFileManager(const QString& path) override;
    void setApplicationIcon(const QString& name) override;
    bool isApplicationActive() const override;

    // Answers the next save dialog or folder chooser without showing it (an empty optional stands
    // for "cancelled"), so tests and scripted runs never block on a modal dialog.
    void answerNextSaveDialog(std::optional<QString> answer) { m_nextSaveAnswer = std::move(answer); }
    void answerNextFolderChooser(std::optional<QString> answer) { m_nextFolderAnswer = std::move(answer); }

    // The dialogs as they are shown, for inspection.
    QFileDialog* makeSaveDialog(const QString& suggestedName) const;
    QFileDialog* makeFolderChooser(const QString& prompt) const;

private:
    QPointer<QWidget> m_dialogParent;
    std::optional<std::optional<QString>> m_nextSaveAnswer;
    std::optional<std::optional<QString>> m_nextFolderAnswer;
};

} // namespace kelp
