#pragma once

#include <QJsonObject>
#include <QString>

namespace kelp {

class MainWindow;
class NoteStore;

// The main window's state from one run to the next, kept as one object under `key` in the
// preferences: geometry (size, position, maximised), the column splitter, whether the sidebar shows,
// the selected list or tag, the expanded tags and the open note.
namespace WindowState {

inline const QString key = QStringLiteral("mainWindow");

QJsonObject capture(const MainWindow& window, const NoteStore& store);
// Puts back what `state` holds; parts that no longer apply (a tag or a note that has gone) are left
// as they are.
void apply(const QJsonObject& state, MainWindow& window, NoteStore& store);

} // namespace WindowState
} // namespace kelp
