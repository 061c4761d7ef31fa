/*
 * Draws the bundled single-colour SVG symbols in a chosen colour. source reads each resource once
 * into a static cache. render swaps the colour into the markup and draws it, carrying the colour's
 * alpha as painter opacity. SymbolEngine lets QIcon call render or pixmap at any size and mode,
 * and pixmap renders into QPixmapCache under a key built from name, pixel size and colour.
 */
#include "symbols.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace kelp::Symbols {
namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

// The SVG source of a symbol, read once; empty for an unknown name.
const QByteArray& source(const QString& name) {
    // A failed read is cached too, as an empty array, so an unknown name is not reopened on every
    // call.
    static QHash<QString, QByteArray> sources;
    auto found = sources.find(name);
    if (found == sources.end()) {
        QFile file(resourcePath(name));
        found = sources.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return found.value();
}

void render(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour) {
    const QByteArray& svg = source(name);
    if (svg.isEmpty())
        return;
    // The tint goes into a copy, so the cached source keeps its currentColor placeholder for the
    // next colour.
    QByteArray tinted = svg;
    // HexRgb gives "#rrggbb" with no alpha, which is why the alpha is applied as opacity below.
    tinted.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(tinted);
    // save and restore keep the opacity change from leaking into the caller's later drawing.
    painter.save();
    // Multiplied rather than set, so an already faded painter stays faded: opacity 0.5 and alpha
    // 0.35 draw at 0.175.
    painter.setOpacity(painter.opacity() * colour.alphaF());
    renderer.render(&painter, rect);
    painter.restore();
}

// Draws one symbol in the colour of the icon mode; QIcon asks it for any size.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor normal, QColor disabled, QColor selected)
        : m_name(std::move(name)), m_normal(normal), m_disabled(disabled), m_selected(selected) {}

    QIconEngine* clone() const override { return new SymbolEngine(*this); }
    QString key() const override { return QStringLiteral("kelp-symbol"); }
    QString iconName() override { return m_name; }
    // An unknown name makes the QIcon report itself null.
    bool isNull() override { return source(m_name).isEmpty(); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Square, centred: the symbols are drawn on a square canvas.
        const int side = qMin(rect.width(), rect.height());
        // For a 24×16 rect, side is 16 and the square starts 4 pixels in from the left.
        const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side,
                           side);
        render(*painter, square, m_name, colourFor(mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        return Symbols::pixmap(m_name, size, colourFor(mode), scale);
    }

    // The SVG scales to any size, so the requested size is reported unchanged.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

private:
    QColor colourFor(QIcon::Mode mode) const {
        switch (mode) {
        case QIcon::Disabled:
            return m_disabled;
        case QIcon::Selected:
            return m_selected;
        case QIcon::Normal:
        // Normal and Active share the normal colour.
        case QIcon::Active:
            break;
        }
        return m_normal;
    }

    QString m_name;
    QColor m_normal;
    QColor m_disabled;
    QColor m_selected;
};

} // namespace

bool exists(const QString& name) {
    return !source(name).isEmpty();
}

QIcon icon(const QString& name, const QPalette& palette, QPalette::ColorRole role) {
    // The selected colour is HighlightedText whatever the role, so a symbol on a selected row
    // stands out against the highlight.
    return QIcon(new SymbolEngine(name, palette.color(QPalette::Active, role),
                                  palette.color(QPalette::Disabled, role),
                                  palette.color(QPalette::Active, QPalette::HighlightedText)));
}

QIcon icon(const QString& name, const QColor& colour) {
    QColor faded = colour;
    // Disabled is the same colour at 35% of its alpha: a fully opaque colour becomes 0.35.
    faded.setAlphaF(colour.alphaF() * 0.35f);
    return QIcon(new SymbolEngine(name, colour, faded, colour));
}

QPixmap pixmap(const QString& name, QSize size, const QColor& colour, qreal devicePixelRatio) {
    if (!exists(name) || size.isEmpty())
        return {};
    // Size 16×16 at ratio 2 gives 32×32 pixels, and at ratio 1.5 gives 24×24.
    const QSize pixels = size * devicePixelRatio;
    // The rgba value in 8 hex digits includes alpha, so a faded and an opaque rendering of the
    // same symbol are cached apart.
    const QString cacheKey = QStringLiteral("kelp-symbol:%1:%2x%3:%4")
                                 .arg(name)
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(colour.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached))
        return cached;
    QPixmap result(pixels);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), name, colour);
    }
    // With the ratio set, a 32-pixel pixmap at ratio 2 lays out as 16 logical pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

} // namespace kelp::Symbols
