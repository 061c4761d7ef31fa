#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace kelp {

class NoteStore;

// Turns the store's change signals into one signal per change of the notes, naming the note when
// the change touched exactly one note in place (typing, pinning, trashing), so views can update that
// note alone; `note` is empty when notes were added, removed or changed by the batch.
class NoteChanges : public QObject {
    Q_OBJECT
public:
    explicit NoteChanges(NoteStore& store, QObject* parent = nullptr);

Q_SIGNALS:
    void changed(const std::optional<QString>& note);

private:
    std::optional<QString> m_updated;
    int m_updates = 0;
};

} // namespace kelp
