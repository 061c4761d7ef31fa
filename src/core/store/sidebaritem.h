#pragma once

#include <QHashFunctions>
#include <QString>

namespace kelp {

// What the sidebar has selected: a tag (with its path) or one of the smart lists.
struct SidebarItem {
    enum class Kind { tag, all, untagged, todo, today, pinned, archive, trash };

    Kind kind = Kind::all;
    QString path; // only for Kind::tag

    static SidebarItem tag(const QString& path) { return {Kind::tag, path}; }
    static SidebarItem all() { return {Kind::all, {}}; }
    static SidebarItem untagged() { return {Kind::untagged, {}}; }
    static SidebarItem todo() { return {Kind::todo, {}}; }
    static SidebarItem today() { return {Kind::today, {}}; }
    static SidebarItem pinned() { return {Kind::pinned, {}}; }
    static SidebarItem archive() { return {Kind::archive, {}}; }
    static SidebarItem trash() { return {Kind::trash, {}}; }

    bool isTag() const { return kind == Kind::tag; }
    bool operator==(const SidebarItem&) const = default;
};

inline size_t qHash(const SidebarItem& item, size_t seed = 0) {
    return qHashMulti(seed, int(item.kind), item.path);
}

} // namespace kelp
