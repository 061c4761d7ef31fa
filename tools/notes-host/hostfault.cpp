/*
 * Keeps a one-shot failure in the store's settings between runs. `arm` checks the `fail-next`
 * arguments and writes four setting keys. `take` reads them back when a batch arrives and decides
 * whether the armed fault matches that batch's operations. It clears the mode only when the fault
 * matches. The returned HostFault tells the caller through `applies` whether to run the batch, and
 * `shape` trims listing results afterwards. A single table maps mode names to kinds, and the same
 * table yields the list that `modes` returns.
 */
#include "hostfault.h"

#include <QJsonObject>

namespace kelp::host {
namespace {

// These are the setting keys under which the armed fault persists; an empty mode key means nothing
// is armed.
const QString kFailNext = QStringLiteral("failNext");
const QString kFailNextMessage = QStringLiteral("failNextMessage");
const QString kFailNextCount = QStringLiteral("failNextCount");
const QString kFailNextWork = QStringLiteral("failNextWork");

// The order of this table fixes the order of modes(), and take maps a stored name back to its kind
// by scanning it.
const QList<std::pair<QString, HostFault::Kind>>& kinds() {
    static const QList<std::pair<QString, HostFault::Kind>> all{
        {QStringLiteral("exit"), HostFault::Kind::exit},
        {QStringLiteral("malformed"), HostFault::Kind::malformed},
        {QStringLiteral("no-result"), HostFault::Kind::noResult},
        {QStringLiteral("not-array"), HostFault::Kind::notArray},
        {QStringLiteral("hang"), HostFault::Kind::hang},
        {QStringLiteral("lose-reply"), HostFault::Kind::loseReply},
        {QStringLiteral("partial-list"), HostFault::Kind::partialList},
        {QStringLiteral("empty-list"), HostFault::Kind::emptyList},
        {QStringLiteral("delete-error"), HostFault::Kind::deleteError},
    };
    return all;
}

// Non-object entries read as having an empty op, so they never match the names passed here.
bool has(const QJsonArray& operations, const QString& op) {
    for (const QJsonValue& value : operations) {
        if (value.toObject().value(QStringLiteral("op")).toString() == op)
            return true;
    }
    return false;
}

} // namespace

const QStringList& HostFault::modes() {
    static const QStringList names = [] {
        QStringList list;
        for (const auto& [name, kind] : kinds())
            list.append(name);
        return list;
    }();
    return names;
}

void HostFault::arm(HostStore& store, const QStringList& arguments) {
    QStringList rest = arguments;
    // --work may stand anywhere and is removed before the mode is read, so `hang --work` and
    // `--work hang` arm the same fault.
    const bool workOnly = rest.removeAll(QStringLiteral("--work")) > 0;
    const QString mode = rest.value(0);
    if (!modes().contains(mode))
        throw HostError{QStringLiteral("unknown failure ") + mode};
    QString value;
    if (mode == QStringLiteral("exit") || mode == QStringLiteral("partial-list")) {
        if (rest.size() < 2)
            throw HostError{mode + QStringLiteral(" needs a value")};
        value = rest[1];
    }
    // For modes that take no value, value stays empty and toInt fails; only partial-list checks
    // the result, so `partial-list 3` keeps 3 while `partial-list x` or `partial-list -1` throws.
    bool isNumber = true;
    const int count = value.toInt(&isNumber);
    if (mode == QStringLiteral("partial-list") && (!isNumber || count < 0))
        throw HostError{QStringLiteral("partial-list needs a count of notes")};
    // All four keys are rewritten, so a new arm replaces any earlier fault and clears the fields
    // the new mode does not use.
    store.setSetting(kFailNext, mode);
    store.setSetting(kFailNextMessage, mode == QStringLiteral("exit") ? value : QString());
    store.setSetting(kFailNextCount, mode == QStringLiteral("partial-list") ? value : QString());
    store.setSetting(kFailNextWork, workOnly ? QStringLiteral("1") : QString());
}

HostFault HostFault::take(HostStore& store, const QJsonArray& operations) {
    const QString mode = store.setting(kFailNext);
    if (mode.isEmpty())
        return {};
    HostFault fault;
    for (const auto& [name, kind] : kinds()) {
        if (name == mode)
            fault.kind = kind;
    }
    fault.message = store.setting(kFailNextMessage);
    fault.count = store.setting(kFailNextCount).toInt();
    fault.workOnly = store.setting(kFailNextWork) == QStringLiteral("1");
    // A workOnly fault waits for a batch with no list operation. The listing faults instead
    // require a list operation, and delete-error requires a delete; both override workOnly. For
    // example, partial-list armed with --work still fires on a listing batch.
    const bool listing = has(operations, QStringLiteral("list"));
    bool fits = !fault.workOnly || !listing;
    if (fault.kind == Kind::partialList || fault.kind == Kind::emptyList)
        fits = listing;
    else if (fault.kind == Kind::deleteError)
        fits = has(operations, QStringLiteral("delete"));
    if (!fits)
        return {};
    // Only the mode is cleared; the other keys keep stale values, which are ignored until arm
    // rewrites them.
    store.setSetting(kFailNext, QString());
    return fault;
}

// Exit, malformed, no-result, not-array and hang fall to the default branch, so those batches are
// not applied at all.
bool HostFault::applies() const {
    switch (kind) {
    case Kind::none:
    case Kind::loseReply:
    case Kind::partialList:
    case Kind::emptyList:
    case Kind::deleteError:
        return true;
    default:
        return false;
    }
}

void HostFault::shape(QJsonArray& results) const {
    if (kind != Kind::partialList && kind != Kind::emptyList)
        return;
    // With partial-list and count 2, a list result of five [id, modified] pairs keeps its first
    // two. A count at or above the length leaves the list unchanged. Every list result in the
    // batch is trimmed, each edited on a copy and written back.
    const int keep = kind == Kind::emptyList ? 0 : count;
    for (qsizetype i = 0; i < results.size(); ++i) {
        QJsonObject result = results[i].toObject();
        if (result.value(QStringLiteral("op")).toString() != QStringLiteral("list"))
            continue;
        QJsonArray pairs = result.value(QStringLiteral("list")).toArray();
        while (pairs.size() > keep)
            pairs.removeLast();
        result.insert(QStringLiteral("list"), pairs);
        results[i] = result;
    }
}

} // namespace kelp::host
