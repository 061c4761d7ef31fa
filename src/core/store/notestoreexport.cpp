// NoteStore's export and copy operations, through the platform's dialogs, clipboard and file manager.
#include "notestore.h"

#include "noteexport.h"
#include "platformservices.h"

namespace kelp {

// Any early return hands back a report with no destination, nothing written and no failures, and
// emits no signal.
ExportReport NoteStore::exportSelected() {
    ExportReport report;
    const std::optional<Note> selected = selectedNote();
    if (!selected || !m_platform)
        return report;
    // The suggested name is the note's display title made safe by NoteExport::safeFileName, with
    // ".md" added.
    const std::optional<QString> path = m_platform->chooseSaveFile(
        NoteExport::safeFileName(selected->displayTitle()) + QStringLiteral(".md"));
    // A missing or empty path stops here, before anything is written.
    if (!path || path->isEmpty())
        return report;
    report.destination = *path;
    // An empty problem string means the write worked; otherwise it becomes the report's only
    // failure, keyed by note id and path.
    const QString problem = NoteExport::writeNote(*path, *selected);
    if (problem.isEmpty())
        report.written = 1;
    else
        report.failures.append({selected->id, *path, problem});
    if (!report.succeeded())
        Q_EMIT exportFailed(report);
    return report;
}

ExportReport NoteStore::exportAll() {
    if (!m_platform)
        return {};
    // The one folder receives every note in notes(), whatever the sidebar or search shows.
    const std::optional<QString> folder = m_platform->chooseFolder(QStringLiteral("Export Here"));
    if (!folder || folder->isEmpty())
        return {};
    const ExportReport report = NoteExport::exportNotes(m_notes, *folder);
    // The folder is revealed even when some notes failed, so a partly failed export still opens
    // it.
    m_platform->revealInFileManager(*folder);
    // A partial export can emit both exportFailed and notesExported for the same run.
    if (!report.succeeded())
        Q_EMIT exportFailed(report);
    if (report.written > 0)
        Q_EMIT notesExported(report);
    return report;
}

void NoteStore::copyMarkdown() {
    const std::optional<Note> selected = selectedNote();
    if (!selected || !m_platform)
        return;
    // The clipboard gets the note's raw text, not its display title.
    m_platform->setClipboardText(selected->text());
    Q_EMIT markdownCopied();
}

void NoteStore::showDataFolder() {
    if (m_platform)
        m_platform->revealInFileManager(m_dataFolder);
}

} // namespace kelp
