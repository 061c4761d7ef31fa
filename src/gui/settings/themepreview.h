#pragma once

#include "appearance/editorstyle.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace kelp {

// A card showing how text looks in an editor style: a title and a short sample paragraph with bold
// and accent-coloured words, on the theme's background. Large cards use the style's own sizes and
// line height (the Typography preview); small ones fixed sizes (the theme grid).
class ThemePreview : public QWidget {
    Q_OBJECT
public:
    explicit ThemePreview(QWidget* parent = nullptr);

    void setEditorStyle(const EditorStyle& style);
    const EditorStyle& editorStyle() const { return m_style; }
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    void setLarge(bool large);

    // The sample paragraph as plain text.
    static QString sampleText();
    // Paints a card into `card`. `pixelsPerPoint` converts the style's point sizes to pixels.
    static void paint(QPainter& painter, const QRectF& card, const EditorStyle& style, const QString& title,
                      bool large, const QPalette& palette, double pixelsPerPoint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorStyle m_style;
    QString m_title;
    bool m_large = true;
};

} // namespace kelp
