/*
 * Builds the sidebar's tag tree and orders names with an ICU collator. tree() splits each tag at
 * '/' into a path, and build() groups paths by their first component and recurses on the rest, so
 * "a/b" and "a/c" share one node "a" with two children. Each level is sorted with
 * localizedStandardCompare(), which uses a collator made once per thread that ignores case but not
 * accents and compares digit runs by value.
 */
#include "tagnode.h"

#include "text/icuregex.h"

#include <unicode/coll.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelp {
namespace {

icu::Collator& standardCollator() {
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Under LANG=C ICU picks en_US_POSIX, whose tailoring orders 'Z' before 'a' at primary strength;
        // the root order is the sensible one for a person there.
        icu::Locale locale = icu::Locale::getDefault();
        if (qstrcmp(locale.getVariant(), "POSIX") == 0 || qstrlen(locale.getLanguage()) == 0)
            locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
        // If the chosen locale fails, the root locale is tried, and failing both is fatal.
        if (U_FAILURE(status) || !made) {
            status = U_ZERO_ERROR;
            made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (!made)
            qFatal("Cannot create a collator");
        // SECONDARY strength ignores case differences but keeps accent differences; numeric
        // collation puts "item2" before "item10".
        made->setStrength(icu::Collator::SECONDARY);
        made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return made;
    }();
    return *collator;
}

using Path = QList<QStringView>;

QList<TagNode> build(const std::vector<Path>& paths, const QString& prefix) {
    // Group by first component, keeping first-seen order so the later stable sort is deterministic.
    QStringList keys;
    std::vector<std::vector<Path>> groups;
    for (const Path& path : paths) {
        if (path.isEmpty())
            continue;
        const QString key = path.first().toString();
        qsizetype index = keys.indexOf(key);
        if (index < 0) {
            index = keys.size();
            keys.append(key);
            groups.emplace_back();
        }
        // The rest of the path becomes this group's input for the next level; a single-component
        // tag such as "d" adds an empty path, which the recursion skips, so "d" ends up a leaf.
        groups[std::size_t(index)].push_back(path.sliced(1));
    }
    std::vector<qsizetype> order(std::size_t(keys.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Indices are sorted rather than keys so each key stays tied to its group; names the collator
    // counts as equal keep first-seen order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return localizedStandardCompare(keys[a], keys[b]) < 0;
    });

    QList<TagNode> nodes;
    nodes.reserve(keys.size());
    for (const qsizetype index : order) {
        const QString& key = keys[index];
        TagNode node;
        node.path = prefix.isEmpty() ? key : prefix + u'/' + key;
        node.name = key;
        QList<TagNode> children = build(groups[std::size_t(index)], node.path);
        if (!children.isEmpty())
            node.children = std::move(children);
        nodes.append(std::move(node));
    }
    return nodes;
}

} // namespace

int localizedStandardCompare(const QString& a, const QString& b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = standardCollator().compare(icuAlias(a), icuAlias(b), status);
    // On collator failure, a plain case-insensitive comparison decides.
    if (U_FAILURE(status))
        return QString::compare(a, b, Qt::CaseInsensitive);
    return int(result);
}

QList<TagNode> TagNode::tree(const QSet<QString>& tags) {
    // Sort the input first so the result never depends on the set's hash order.
    QStringList sorted(tags.begin(), tags.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Path> paths;
    paths.reserve(std::size_t(sorted.size()));
    for (const QString& tag : sorted) {
        Path components;
        // Empty parts are dropped, so "a//b/" gives "a" and "b", and "/" gives an empty path,
        // which build() skips.
        for (const QStringView part : QStringView(tag).split(u'/', Qt::SkipEmptyParts))
            components.append(part);
        paths.push_back(std::move(components));
    }
    return build(paths, QString());
}

} // namespace kelp
