/*
 * Saves the main window's state into a JSON object and puts it back on a later run. capture stores
 * the geometry and splitter state as Base64 strings, the sidebar selection as a kind name from
 * kKinds plus a tag path, the sorted expanded tags and the selected note's id. apply reads the
 * same keys and skips any part that is missing or no longer applies. kindName and kindNamed map
 * between kinds and their stored names in both directions.
 */
#include "windowstate.h"

#include "mainwindow.h"
#include "sidebarview.h"
#include "store/notestore.h"

#include <QJsonArray>
#include <QSplitter>

#include <array>
#include <utility>

namespace kelp::WindowState {
namespace {

constexpr std::array<std::pair<SidebarItem::Kind, const char16_t*>, 8> kKinds{{
    {SidebarItem::Kind::all, u"all"},
    {SidebarItem::Kind::untagged, u"untagged"},
    {SidebarItem::Kind::todo, u"todo"},
    {SidebarItem::Kind::today, u"today"},
    {SidebarItem::Kind::pinned, u"pinned"},
    {SidebarItem::Kind::archive, u"archive"},
    {SidebarItem::Kind::trash, u"trash"},
    {SidebarItem::Kind::tag, u"tag"},
}};

// A kind not in kKinds is stored as "all".
QString kindName(SidebarItem::Kind kind) {
    for (const auto& [k, name] : kKinds) {
        if (k == kind)
            return QString::fromUtf16(name);
    }
    return QStringLiteral("all");
}

// An unknown or missing name gives nullopt, and apply then leaves the sidebar selection as it is.
std::optional<SidebarItem::Kind> kindNamed(const QString& name) {
    for (const auto& [k, kindName] : kKinds) {
        if (name == QStringView(kindName))
            return k;
    }
    return std::nullopt;
}

// Depth-first search through the whole tag tree; a node whose children pointer is empty is a leaf.
bool hasTag(const QList<TagNode>& nodes, const QString& path) {
    for (const TagNode& node : nodes) {
        if (node.path == path || (node.children && hasTag(*node.children, path)))
            return true;
    }
    return false;
}

// A missing key gives an empty string and so empty bytes; Qt's restoreGeometry and restoreState
// return false on data they cannot read and leave the window unchanged.
QByteArray decoded(const QJsonValue& value) {
    return QByteArray::fromBase64(value.toString().toLatin1());
}

QString encoded(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

QJsonObject capture(const MainWindow& window, const NoteStore& store) {
    QJsonObject state;
    state.insert(QStringLiteral("geometry"), encoded(window.saveGeometry()));
    state.insert(QStringLiteral("columns"), encoded(window.splitter()->saveState()));
    state.insert(QStringLiteral("sidebarShown"), window.isSidebarShown());
    // With no selection in the store, "all" is saved.
    const SidebarItem item = store.sidebarSelection().value_or(SidebarItem::all());
    state.insert(QStringLiteral("list"), kindName(item.kind));
    if (item.isTag())
        state.insert(QStringLiteral("tag"), item.path);
    state.insert(QStringLiteral("expandedTags"),
                 QJsonArray::fromStringList(window.sidebar()->expandedTags()));
    if (const std::optional<QString> id = store.selectedNoteID())
        state.insert(QStringLiteral("note"), *id);
    return state;
}

void apply(const QJsonObject& state, MainWindow& window, NoteStore& store) {
    // An empty object, as on a first run, changes nothing.
    if (state.isEmpty())
        return;
    window.restoreGeometry(decoded(state.value(QStringLiteral("geometry"))));
    window.splitter()->restoreState(decoded(state.value(QStringLiteral("columns"))));
    // A missing key reads as shown; the sidebar is toggled only when it was saved hidden and is
    // shown now.
    if (!state.value(QStringLiteral("sidebarShown")).toBool(true) && window.isSidebarShown())
        window.toggleSidebar();

    QStringList expanded;
    for (const QJsonValue& tag : state.value(QStringLiteral("expandedTags")).toArray())
        expanded.append(tag.toString());
    window.sidebar()->setExpandedTags(expanded);

    if (const std::optional<SidebarItem::Kind> kind =
            kindNamed(state.value(QStringLiteral("list")).toString())) {
        const QString tag = state.value(QStringLiteral("tag")).toString();
        // Other kinds need no path; a tag is selected only while the store's tag tree still holds
        // it, and otherwise the selection is left unchanged.
        if (*kind != SidebarItem::Kind::tag)
            store.setSidebarSelection(SidebarItem{*kind, {}});
        else if (hasTag(store.tagTree(), tag))
            store.setSidebarSelection(SidebarItem::tag(tag));
    }
    const QString note = state.value(QStringLiteral("note")).toString();
    if (!note.isEmpty()) {
        // A note that has gone or is not in the list leaves the list's first note selected.
        store.setSelectedNoteID(note);
        store.ensureSelectionVisible();
    }
}

} // namespace kelp::WindowState
