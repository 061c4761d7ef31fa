#include "syncplanner.h"

#include "noteshtml/noteshtml.h"

#include <QJsonObject>

namespace kelp {
namespace {

QJsonObject operation(QStringView op, std::initializer_list<std::pair<QString, QString>> fields = {}) {
    QJsonObject object{{QStringLiteral("op"), op.toString()}};
    for (const auto& [key, value] : fields)
        object.insert(key, value);
    return object;
}

} // namespace

void RemoteListing::reserve(qsizetype size) {
    m_positions.reserve(size);
    m_order.reserve(size);
    m_times.reserve(size);
}

void RemoteListing::add(const QString& id, double time) {
    qsizetype& slot = m_positions[id]; // one lookup: 0 is a new entry, else position + 1
    if (slot == 0) {
        m_order.append(id);
        m_times.append(time);
        slot = m_order.size();
    } else {
        m_times[slot - 1] = time;
    }
}

std::optional<double> RemoteListing::time(const QString& id) const {
    const qsizetype at = position(id);
    return at < 0 ? std::nullopt : std::optional<double>(m_times[at]);
}

QJsonArray SyncPlanner::listingBatch(const QStringList& deletes) {
    QJsonArray ops;
    for (const QString& id : deletes)
        ops.append(operation(u"delete", {{QStringLiteral("id"), id}}));
    ops.append(operation(u"list"));
    return ops;
}

std::optional<RemoteListing> SyncPlanner::listing(const AppleNotes::Results& results) {
    const QJsonObject* last = nullptr;
    for (const QJsonObject& result : results) {
        if (result.value(QStringLiteral("op")).toString() == QStringLiteral("list"))
            last = &result;
    }
    if (!last)
        return std::nullopt;
    const QJsonValue list = last->value(QStringLiteral("list"));
    if (!list.isArray())
        return std::nullopt;
    const QJsonArray pairs = list.toArray();
    for (const QJsonValue& pair : pairs) {
        if (!pair.isArray())
            return std::nullopt;
    }
    RemoteListing remote;
    remote.reserve(pairs.size());
    for (const QJsonValue& entry : pairs) {
        const QJsonArray pair = entry.toArray();
        if (pair.isEmpty() || !pair.first().isString() || !pair.last().isDouble())
            continue;
        const QString id = pair.first().toString();
        remote.add(id, pair.last().toDouble());
    }
    return remote;
}

ScriptError SyncPlanner::listResult(const AppleNotes::Results& results) {
    if (!results.isEmpty()) {
        const QJsonValue error = results.last().value(QStringLiteral("error"));
        if (error.isString())
            return {QStringLiteral("Apple Notes: ") + error.toString()};
    }
    return {QStringLiteral("Couldn't read Apple Notes")};
}

bool SyncPlanner::isLocallyChanged(const Note& note, const QString& currentHash) {
    return !note.syncHash || *note.syncHash != currentHash;
}

bool SyncPlanner::isLocallyChanged(const Note& note) {
    return !note.syncHash || *note.syncHash != Note::syncHashOf(note.text());
}

WorkBatch SyncPlanner::plan(std::vector<Note>& notes, const RemoteListing& remote, const QSet<QString>& known,
                            QHash<QString, QString>& pushedKeys, Timestamp now, SyncHashCache* hashes) {
    WorkBatch batch;
    std::vector<bool> linked(std::size_t(remote.order().size()), false);
    if (hashes)
        hashes->resize(notes.size());
    for (std::size_t position = 0; position < notes.size(); ++position) {
        Note& note = notes[position];
        if (!note.appleID)
            continue;
        const QString appleID = *note.appleID;
        const qsizetype listed = remote.position(appleID);
        if (listed < 0) {
            // Gone from the service: unlink, and keep the text in the local trash where a person can
            // still restore it.
            note.appleID.reset();
            note.syncHash.reset();
            if (!note.trashed) {
                note.trashed = true;
                note.trashedDate = now;
            }
            batch.changed.append(note.id);
            continue;
        }
        linked[std::size_t(listed)] = true;
        if (note.trashed) {
            // Trashing a linked note deletes it from the service; restoring it later creates it anew.
            batch.ops.append(operation(u"delete", {{QStringLiteral("id"), appleID}}));
            batch.remoteDeletes.append(appleID);
            note.appleID.reset();
            note.syncHash.reset();
            batch.changed.append(note.id);
            continue;
        }
        if (isRemotelyChanged(note, remote.timeAt(listed))) {
            // Whether the local side changed too is decided when the text arrives.
            batch.ops.append(operation(u"get", {{QStringLiteral("id"), appleID}}));
            continue;
        }
        if (note.readOnly)
            continue; // its local edits are never pushed
        const QString hash = hashes ? hashes->hashOf(note.text(), position) : Note::syncHashOf(note.text());
        if (isLocallyChanged(note, hash)) {
            batch.ops.append(
                operation(u"update", {{QStringLiteral("id"), appleID},
                                      {QStringLiteral("local"), note.id},
                                      {QStringLiteral("html"), NotesHTML::fromMarkdown(note.text())}}));
            batch.pendingHashes.insert(note.id, hash);
            pushedKeys.insert(note.id, NotesHTML::plainKey(note.text()));
        }
    }

    qsizetype fetched = 0;
    for (qsizetype i = 0; i < remote.order().size(); ++i) {
        const QString& id = remote.order()[i];
        if (linked[std::size_t(i)] || known.contains(id))
            continue;
        ++batch.newRemoteCount;
        if (fetched < kMaxFetches) {
            batch.ops.append(operation(u"get", {{QStringLiteral("id"), id}}));
            ++fetched;
        }
    }

    for (const Note& note : notes) {
        if (note.appleID || note.trashed || note.isBlank())
            continue;
        batch.ops.append(
            operation(u"create", {{QStringLiteral("local"), note.id},
                                  {QStringLiteral("html"), NotesHTML::fromMarkdown(note.text())}}));
        batch.pendingHashes.insert(note.id, Note::syncHashOf(note.text()));
        pushedKeys.insert(note.id, NotesHTML::plainKey(note.text()));
    }
    return batch;
}

} // namespace kelp
