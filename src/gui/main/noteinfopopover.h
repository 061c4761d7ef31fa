#pragma once

#include "presentation/noteinfo.h"

#include <QFrame>

class QGridLayout;

namespace kelp {

// The note info popover: words, characters, read time, dates, sync state and tags in a two-column
// grid whose values can be selected and copied. It closes like a popup; `closed` says so.
class NoteInfoPopover : public QFrame {
    Q_OBJECT
public:
    explicit NoteInfoPopover(QWidget* parent = nullptr);

    void setNote(const Note& note);
    const QList<NoteInfo::Row>& rows() const { return m_rows; }
    // The value shown for a label, or an empty string.
    QString value(const QString& label) const;
    // Shows the popover below `anchor`, right edges aligned where it fits.
    void showBelow(QWidget* anchor);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void fitHeight();

    QList<NoteInfo::Row> m_rows;
    QGridLayout* m_grid;
};

} // namespace kelp
