/*
 * Implements the store's platform services with Qt widgets and desktop services. Each chooser
 * builds a QFileDialog with makeSaveDialog or makeFolderChooser, runs it modally through
 * runForOnePath and returns the first chosen path. A scripted answer set beforehand is used
 * instead, once, and then no dialog is built at all. Both kinds of export dialog open in
 * exportStartFolder().
 */
#include "qtplatformservices.h"

#include "appearance/appiconimage.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace kelp {
namespace {

std::optional<QString> runForOnePath(QFileDialog* dialog) {
    // The dialog is deleted on every return path, a cancel included.
    const std::unique_ptr<QFileDialog> owned(dialog);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    // A cancel, an empty selection or an empty first path all count as no answer.
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

template <typename T> std::optional<T> takeAnswer(std::optional<T>& slot) {
    // Moving the answer out and resetting the slot makes a scripted answer serve one dialog only.
    std::optional<T> answer = std::move(slot);
    slot.reset();
    return answer;
}

// Exports start in the desktop's documents folder (XDG_DOCUMENTS_DIR), or at home while it does not
// exist.
QString exportStartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Empty when Qt knows no documents location, hence the check before isDir.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QtPlatformServices::QtPlatformServices(QObject* parent) : PlatformServices(parent) {
    // Only the switch into Qt::ApplicationActive is forwarded; becoming inactive, hidden or
    // suspended emits nothing.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Q_EMIT applicationBecameActive();
    });
}

QFileDialog* QtPlatformServices::makeSaveDialog(const QString& suggestedName) const {
    auto* dialog = new QFileDialog(m_dialogParent, tr("Export Note"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({tr("Markdown (*.md)"), tr("Plain text (*.txt)")});
    // A name typed without an extension gets .md.
    dialog->setDefaultSuffix(QStringLiteral("md"));
    dialog->setDirectory(exportStartFolder());
    dialog->selectFile(suggestedName);
    return dialog;
}

QFileDialog* QtPlatformServices::makeFolderChooser(const QString& prompt) const {
    auto* dialog = new QFileDialog(m_dialogParent, tr("Export All Notes"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setDirectory(exportStartFolder());
    // New folders can be made from the chooser: it is not read-only.
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    return dialog;
}

std::optional<QString> QtPlatformServices::chooseSaveFile(const QString& suggestedName) {
    // The outer optional says an answer is waiting; the inner one, returned as is, may be empty
    // for a scripted cancel.
    if (m_nextSaveAnswer)
        return *takeAnswer(m_nextSaveAnswer);
    return runForOnePath(makeSaveDialog(suggestedName));
}

std::optional<QString> QtPlatformServices::chooseFolder(const QString& prompt) {
    if (m_nextFolderAnswer)
        return *takeAnswer(m_nextFolderAnswer);
    return runForOnePath(makeFolderChooser(prompt));
}

void QtPlatformServices::setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void QtPlatformServices::revealInFileManager(const QString& path) {
    // Without a portable "select this file" request, a file is shown by opening its folder.
    const QFileInfo info(path);
    // A folder is opened itself, anything else by its parent: /home/me/notes/a.md opens
    // /home/me/notes; relative paths resolve against the current directory.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void QtPlatformServices::setApplicationIcon(const QString& name) {
    QApplication::setWindowIcon(AppIconImage::icon(name));
}

bool QtPlatformServices::isApplicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace kelp
