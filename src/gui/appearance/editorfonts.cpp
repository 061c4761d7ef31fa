#include "editorfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

namespace kelp::EditorFonts {
namespace {

QFont::Weight qtWeight(FontWeight weight) {
    // Reads FontWeight's integer as a QFont::Weight, so FontWeight's values must lie on Qt's
    // weight scale.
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

// Stand-ins, nearest first, for the named font choices that Linux desktops rarely have.
const QStringList& geometricSansFamilies() {
    static const QStringList families{
        QStringLiteral("Nunito Sans"), QStringLiteral("Montserrat"),  QStringLiteral("Jost"),
        QStringLiteral("Poppins"),     QStringLiteral("Lato"),        QStringLiteral("Cantarell"),
        QStringLiteral("Noto Sans"),   QStringLiteral("DejaVu Sans"),
    };
    return families;
}

const QStringList& neoGroteskFamilies() {
    static const QStringList families{
        QStringLiteral("Nimbus Sans"), QStringLiteral("TeX Gyre Heros"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"),       QStringLiteral("Inter"),          QStringLiteral("Noto Sans"),
        QStringLiteral("DejaVu Sans"),
    };
    return families;
}

const QStringList& georgiaFamilies() {
    // For Georgia, Gelasio is tried before the general serif list.
    static const QStringList families = QStringList{QStringLiteral("Gelasio")} + serifFamilies();
    return families;
}

const QStringList& charterFamilies() {
    static const QStringList families =
        QStringList{QStringLiteral("Bitstream Charter"), QStringLiteral("XCharter"),
                    QStringLiteral("Charis SIL")} +
        serifFamilies();
    return families;
}

const QStringList& monospacedFamilies() {
    static const QStringList families{
        QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Noto Sans Mono"),
        QStringLiteral("Liberation Mono"),
        QStringLiteral("Source Code Pro"),
        QStringLiteral("Hack"),
        QStringLiteral("Cousine"),
        QStringLiteral("Ubuntu Mono"),
        QStringLiteral("FreeMono"),
        QStringLiteral("Nimbus Mono PS"),
    };
    return families;
}

// The families that may stand in for a named font choice; none for other names.
const QStringList* standIns(const QString& choice) {
    if (choice == QStringLiteral("Avenir Next"))
        return &geometricSansFamilies();
    if (choice == QStringLiteral("Georgia"))
        return &georgiaFamilies();
    if (choice == QStringLiteral("Helvetica Neue"))
        return &neoGroteskFamilies();
    if (choice == QStringLiteral("Charter"))
        return &charterFamilies();
    if (choice == QStringLiteral("Menlo"))
        return &monospacedFamilies();
    return nullptr;
}

bool isMonospacedFamily(const QString& family) {
    return isMonospaced(QFont(family));
}

// The first of `families` that is installed (and, for `monospaced`, draws its glyphs equally wide).
std::optional<QString> firstInstalled(const QStringList& families, bool monospaced) {
    for (const QString& candidate : families) {
        std::optional<QString> family = installedFamily(candidate);
        if (family && (!monospaced || isMonospacedFamily(*family)))
            return family;
    }
    return std::nullopt;
}

QFont fixedFont() {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The desktop's fixed font is kept when it measures as monospaced. Otherwise only its family
    // is replaced, by the first monospaced one installed, keeping its size and other settings.
    // When no such family is installed, the unequal font stays.
    if (!isMonospaced(fixed)) {
        if (const std::optional<QString> family = firstInstalled(monospacedFamilies(), true))
            fixed.setFamily(*family);
    }
    return fixed;
}

} // namespace

bool isMonospaced(const QFont& font) {
    const QFontMetricsF metrics(font);
    // Every glyph measured must match the advance of 'i', one of the narrowest in proportional
    // fonts, while 'W' and 'm' are among the widest.
    const qreal width = metrics.horizontalAdvance(QLatin1Char('i'));
    for (const char c : {'W', 'm', '0', '.', ' '}) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(c)), width))
            return false;
    }
    // A font whose glyphs all measure zero wide does not count as monospaced.
    return width > 0;
}

QStringList installedFamilies() {
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        // Families the platform marks private are left out of the choices.
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        // Foundry variants collapse into one entry: "Name [A]" and "Name [B]" both give "Name",
        // listed once.
        const QString bare = family.section(QStringLiteral(" ["), 0, 0);
        if (!families.contains(bare))
            families.append(bare);
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

QString drawnFamily(const QString& fontName) {
    if (fontName == QStringLiteral("Monospaced"))
        return fixedFont().family();
    if (fontName != QStringLiteral("System")) {
        // Rounded and Serif name kinds of font rather than families, so they are looked up through
        // their lists; any other name must itself be installed.
        std::optional<QString> family =
            (fontName == QStringLiteral("Rounded") || fontName == QStringLiteral("Serif"))
                ? designFamily(fontName)
                : installedFamily(fontName);
        // Example: "Georgia" with no Georgia installed tries Gelasio, then Noto Serif and on down
        // the list, and the first one installed is drawn.
        if (!family) {
            if (const QStringList* candidates = standIns(fontName))
                family = firstInstalled(*candidates, fontName == QStringLiteral("Menlo"));
        }
        if (fontName == QStringLiteral("Menlo") && (!family || !isMonospacedFamily(*family)))
            return fixedFont().family();
        if (family)
            return *family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

std::optional<QString> installedFamily(const QString& name) {
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Families of one name from several foundries are listed as "Name [Foundry]".
        const QString bare = family.section(QStringLiteral(" ["), 0, 0);
        // The match ignores case and returns the database's own spelling: "dejavu sans" gives
        // "DejaVu Sans" when that family is installed.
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
        return atSizeAndWeight(fixedFont(), points, weight);

    const QString family = drawnFamily(name);
    // A choice that resolves to the general font's family returns the general font itself, with
    // its exact weight, instead of following the regular-or-bold rule below.
    if (family == base.family())
        return base;
    QFont named(family);
    named.setPointSizeF(points);
    if (name == QStringLiteral("Rounded") || name == QStringLiteral("Serif")) {
        // Rounded and Serif families take the requested weight as it is; only other named families
        // are held to regular or bold.
        named.setWeight(qtWeight(weight));
        return named;
    }
    // A named family comes in its regular face, or its bold face from semibold on.
    named.setWeight(weight >= FontWeight::semibold ? QFont::Bold : QFont::Normal);
    return named;
}

} // namespace kelp::EditorFonts
