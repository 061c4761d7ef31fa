#include "editorfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace kelp::EditorFonts {
namespace {

QFont::Weight qtWeight(FontWeight weight) {
    return static_cast<QFont::Weight>(static_cast<int>(weight));
}

QFont atSizeAndWeight(QFont font, double size, FontWeight weight) {
    font.setPointSizeF(size);
    font.setWeight(qtWeight(weight));
    return font;
}

// Families common on Linux desktops, nearest to the intended design first.
const QStringList& roundedFamilies() {
    static const QStringList families{
        QStringLiteral("Nunito"),
        QStringLiteral("Varela Round"),
        QStringLiteral("M PLUS Rounded 1c"),
        QStringLiteral("Rounded Mplus 1c"),
        QStringLiteral("Quicksand"),
        QStringLiteral("Comfortaa"),
    };
    return families;
}

const QStringList& serifFamilies() {
    static const QStringList families{
        QStringLiteral("Noto Serif"),       QStringLiteral("Source Serif 4"),
        QStringLiteral("Source Serif Pro"), QStringLiteral("DejaVu Serif"),
        QStringLiteral("Liberation Serif"), QStringLiteral("Bitstream Charter"),
        QStringLiteral("Charis SIL"),       QStringLiteral("Gelasio"),
        QStringLiteral("FreeSerif"),        QStringLiteral("Nimbus Roman"),
        QStringLiteral("TeX Gyre Termes"),
    };
    return families;
}

} // namespace

std::optional<QString> installedFamily(const QString& name) {
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Families of one name from several foundries are listed as "Name [Foundry]".
        const QString bare = family.section(QStringLiteral(" ["), 0, 0);
        if (bare.compare(name, Qt::CaseInsensitive) == 0)
            return bare;
    }
    return std::nullopt;
}

std::optional<QString> designFamily(const QString& choice) {
    const QStringList* candidates = nullptr;
    if (choice == QStringLiteral("Rounded"))
        candidates = &roundedFamilies();
    else if (choice == QStringLiteral("Serif"))
        candidates = &serifFamilies();
    if (!candidates)
        return std::nullopt;
    for (const QString& candidate : *candidates) {
        if (std::optional<QString> family = installedFamily(candidate))
            return family;
    }
    return std::nullopt;
}

QFont font(const EditorStyle& style, std::optional<double> size, FontWeight weight) {
    double points = size.value_or(style.fontSize);
    // QFont refuses sizes that are not positive (and warns); a stored nonsense size gets the default.
    if (!(points > 0))
        points = EditorStyle{}.fontSize;
    const QFont base = atSizeAndWeight(QFontDatabase::systemFont(QFontDatabase::GeneralFont), points, weight);

    const QString& name = style.fontName;
    if (name == QStringLiteral("System"))
        return base;
    if (name == QStringLiteral("Monospaced"))
        return atSizeAndWeight(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, weight);

    std::optional<QString> family = (name == QStringLiteral("Rounded") || name == QStringLiteral("Serif"))
                                        ? designFamily(name)
                                        : installedFamily(name);
    if (!family)
        return base;
    QFont named(*family);
    named.setPointSizeF(points);
    if (name == QStringLiteral("Rounded") || name == QStringLiteral("Serif")) {
        named.setWeight(qtWeight(weight));
        return named;
    }
    // A named family comes in its regular face, or its bold face from semibold on.
    named.setWeight(weight >= FontWeight::semibold ? QFont::Bold : QFont::Normal);
    return named;
}

} // namespace kelp::EditorFonts
