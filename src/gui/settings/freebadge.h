#pragma once

#include <QWidget>

namespace kelp {

// The small "FREE" mark beside the app's name and the sync switch: white heavy text on a green
// capsule. A decoration only.
class FreeBadge : public QWidget {
    Q_OBJECT
public:
    explicit FreeBadge(QWidget* parent = nullptr);

    static QString text();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont badgeFont() const;
};

} // namespace kelp
