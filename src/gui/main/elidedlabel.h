#pragma once

#include <QWidget>

namespace kelp {

// One line of text cut at the end with an ellipsis when it does not fit; the full text is its tooltip.
// A shorter wording, when given, is shown before the full text is cut.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // Shown instead of the text when the text does not fit; empty for none.
    void setShortText(const QString& text);
    // The text as it is drawn at the current width.
    QString shownText() const;
    void setTextColor(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_shortText;
    QColor m_colour;
};

} // namespace kelp
