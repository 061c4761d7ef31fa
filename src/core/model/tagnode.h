#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelp {

// One node of the sidebar's tag tree. `children` is absent (not empty) for a leaf.
struct TagNode {
    QString path;
    QString name;
    std::optional<QList<TagNode>> children;

    bool operator==(const TagNode&) const = default;

    // The root nodes for a set of tags, each level sorted the way file managers sort names.
    static QList<TagNode> tree(const QSet<QString>& tags);
};

// Case-insensitive comparison with digit runs compared by value ('item2' before 'item10'), in the
// user's locale. Returns <0, 0 or >0.
int localizedStandardCompare(const QString& a, const QString& b);

} // namespace kelp
