#pragma once

#include <QList>
#include <QScrollArea>

namespace kelp {

class IconCell;
class NoteStore;

// The App Icon pane: a grid of the twelve icon choices in display order; clicking one makes it the
// application's icon at once.
class IconSettings : public QScrollArea {
    Q_OBJECT
public:
    explicit IconSettings(NoteStore& store, QWidget* parent = nullptr);

    const QList<IconCell*>& cells() const { return m_cells; }

private:
    void refresh();

    NoteStore& m_store;
    QList<IconCell*> m_cells;
};

} // namespace kelp
