#pragma once

#include <QStyledItemDelegate>

namespace kelp {

class NoteStore;
struct NoteRowContent;

// Draws one row of the note list: the title with the pin mark, up to two lines of preview, and a meta
// line with the date, the read-only and sync marks and the first tag in the accent colour. All rows
// share one height so a list of thousands lays out at once.
class NoteRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit NoteRowDelegate(NoteStore& store, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The content drawn for a row, for inspection.
    NoteRowContent content(const QModelIndex& index) const;
    static int rowHeight();

private:
    NoteStore& m_store;
};

} // namespace kelp
