#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace kelp {

// What the store needs from the desktop: dialogs, the clipboard, the file manager, the application
// icon and the application's active state. The GUI implements it with Qt; tests use a fake.
class PlatformServices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A save dialog proposing `suggestedName`; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString& suggestedName) = 0;
    // A folder chooser whose confirm button reads `prompt`; the chosen folder, or nothing.
    virtual std::optional<QString> chooseFolder(const QString& prompt) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // Shows the folder (or the file inside its folder) in the file manager.
    virtual void revealInFileManager(const QString& path) = 0;
    // Sets the running application's icon to the named choice; "Vazir" is the bundled default.
    virtual void setApplicationIcon(const QString& name) = 0;
    // True while the application is frontmost.
    virtual bool isApplicationActive() const = 0;

Q_SIGNALS:
    // Emitted each time the application becomes active.
    void applicationBecameActive();
};

} // namespace kelp
