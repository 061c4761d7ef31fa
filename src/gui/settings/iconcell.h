#pragma once

#include <QAbstractButton>
#include <QImage>

#include <optional>

namespace kelp {

// One cell of the app icon grid: the icon at 96 × 96 (a grey rounded square when its image is
// missing) above its name, on a soft highlight when it is the current choice. Clicking it chooses
// the icon.
class IconCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kImageSize = 96;

    explicit IconCell(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    // False when the choice's image could not be loaded and the placeholder is shown.
    bool hasImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;

    QString m_name;
    QImage m_image;
    bool m_current = false;
};

} // namespace kelp
