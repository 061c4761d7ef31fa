#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelp {

class IcuRegex;

// The Markdown derivations that lists, filters and the sidebar rely on, and the shared tag patterns.
namespace MD {

struct Derived {
    QString title;
    QString preview;
    QStringList tags;
    bool hasOpenTodo = false;
    bool isBlank = true;

    bool operator==(const Derived&) const = default;
};

// Longest preview, in user-perceived characters.
inline constexpr qsizetype kPreviewLength = 240;

Derived derive(QStringView text);
// The line without a heading marker: what replacing headingPrefix() with nothing gives.
QString withoutHeadingPrefix(const QString& line);
// Cleans one already-trimmed line for the preview.
QString cleanPreview(QStringView line);
// The tags of a text in order (multi-word tags first), lower case, without duplicates.
QStringList tags(QStringView text);

// "^#{1,6}(?:[ \t]+|$)"
const IcuRegex& headingPrefix();
// A hash sign at the start or after white space, then letters, digits, '_', '-' or '/'.
const IcuRegex& singleTag();
// A hash sign at the start or after white space, words without '#' or line feed, a closing hash sign.
const IcuRegex& multiTag();

} // namespace MD
} // namespace kelp
