#pragma once

#include <QTreeView>

namespace kelp {

class SidebarModel;

// The sidebar's outline: rows drawn as the sidebar shows them (symbol in the accent colour, title,
// count with digits of equal width, a rounded selection in the accent colour), tags indented under a
// "Tags" header with their own disclosure arrows.
class SidebarTree : public QTreeView {
    Q_OBJECT
public:
    explicit SidebarTree(QWidget* parent = nullptr);

    // Where the disclosure arrow of a row with children is drawn, in viewport coordinates.
    QRect arrowRect(const QModelIndex& index) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    // The selection is drawn in the accent colour only while the sidebar has focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int depth(const QModelIndex& index) const;
    void paintCount(QPainter* painter, const QRect& area, const QString& count, const QColor& colour) const;
};

} // namespace kelp
