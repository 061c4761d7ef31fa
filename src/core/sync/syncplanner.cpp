#include "syncplanner.h"

#include "noteshtml/noteshtml.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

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

bool SyncPlanner::isRemotelyChanged(const Note& note, double listedTime,
                                    const QHash<QString, double>& ownWrites) {
    if (listedTime == note.appleModified)
        return false;
    const auto own = note.appleID ? ownWrites.constFind(*note.appleID) : ownWrites.constEnd();
    return own == ownWrites.constEnd() || std::abs(listedTime - *own) > 1;
}

qsizetype SyncPlanner::missingLimit(qsizetype linkedCount) {
    return std::max<qsizetype>(10, linkedCount / 4);
}

SyncPlanner::QueueOutcome SyncPlanner::settleDeletes(const QStringList& sent,
                                                     const AppleNotes::Results& results,
                                                     const RemoteListing& remote, const SyncState& state) {
    QHash<QString, bool> answered; // identifier -> ok
    for (const QJsonObject& result : results) {
        if (result.value(QStringLiteral("op")).toString() == QStringLiteral("delete"))
            answered.insert(result.value(QStringLiteral("id")).toString(),
                            result.value(QStringLiteral("ok")) == QJsonValue(true));
    }
    QueueOutcome outcome;
    for (const QString& id : sent) {
        if (!answered.contains(id))
            continue; // never ran: it goes out again with the next run
        // A refusal for a note the service no longer lists means it is gone already (an earlier
        // deletion whose answer was lost).
        if (answered.value(id) || remote.position(id) < 0) {
            outcome.change.dequeued.append(id);
            continue;
        }
        const int failures = state.deleteFailures.value(id) + 1;
        if (failures >= kMaxDeleteFailures) {
            outcome.change.dequeued.append(id);
            outcome.gaveUp.append(id);
        } else {
            outcome.change.deleteFailures.insert(id, failures);
        }
    }
    return outcome;
}

WorkBatch SyncPlanner::plan(std::vector<Note>& notes, const PlanContext& context,
                            QHash<QString, QString>& pushedKeys, SyncHashCache* hashes) {
    const RemoteListing& remote = context.remote;
    WorkBatch batch;
    std::vector<bool> linked(std::size_t(remote.order().size()), false);
    if (hashes)
        hashes->resize(notes.size());

    // A listing that lost many linked notes at once is more likely a fault of the service (an account
    // offline, a store reset) than a person's deletions: then nothing is unlinked or trashed for it.
    qsizetype linkedCount = 0;
    QStringList missing;
    for (const Note& note : notes) {
        if (!note.appleID || note.trashed)
            continue;
        ++linkedCount;
        if (remote.position(*note.appleID) < 0)
            missing.append(note.id);
    }
    const bool holdMissing = missing.size() > missingLimit(linkedCount);
    if (holdMissing)
        batch.heldMissing = missing;

    for (std::size_t position = 0; position < notes.size(); ++position) {
        Note& note = notes[position];
        if (!note.appleID)
            continue;
        const QString appleID = *note.appleID;
        const qsizetype listed = remote.position(appleID);
        if (listed < 0) {
            if (holdMissing)
                continue; // not even a trashed note: its deletion goes out once a listing can be trusted
            // Gone from the service: unlink, and keep the text in the local trash where a person can
            // still restore it.
            note.appleID.reset();
            note.syncHash.reset();
            if (!note.trashed) {
                note.trashed = true;
                note.trashedDate = context.now;
            }
            batch.changed.append(note.id);
            continue;
        }
        linked[std::size_t(listed)] = true;
        if (note.trashed) {
            // Trashing a linked note deletes it from the service; the link goes once that is confirmed.
            batch.ops.append(operation(u"delete", {{QStringLiteral("id"), appleID}}));
            continue;
        }
        const QString hash = hashes ? hashes->hashOf(note.text(), position) : Note::syncHashOf(note.text());
        const bool locallyChanged = isLocallyChanged(note, hash);
        // A read-only note never sends its text: an edit that reached it anyway is settled against the
        // service's copy (kept when only the markup differs, else saved as a conflict copy).
        if (isRemotelyChanged(note, remote.timeAt(listed), context.ownWrites) ||
            (note.readOnly && locallyChanged)) {
            // Whether the local side changed too is decided when the text arrives.
            batch.ops.append(operation(u"get", {{QStringLiteral("id"), appleID}}));
            continue;
        }
        if (note.readOnly || context.state.locked.contains(appleID))
            continue;
        if (locallyChanged) {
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
        if (linked[std::size_t(i)] || context.state.known.contains(id))
            continue;
        ++batch.newRemoteCount;
        if (fetched < kMaxFetches) {
            batch.ops.append(operation(u"get", {{QStringLiteral("id"), id}}));
            batch.newFetches.insert(id);
            ++fetched;
        }
    }

    for (const Note& note : notes) {
        if (note.appleID || note.trashed || note.isBlank())
            continue;
        if (context.state.pendingCreates.contains(note.id)) {
            // Its last create may have gone through unanswered: wait until every new service note has
            // been compared with it. With none left to compare, the create never happened.
            if (batch.newRemoteCount > 0) {
                ++batch.heldCreates;
                continue;
            }
        }
        const QString hash = Note::syncHashOf(note.text());
        const QString key = NotesHTML::plainKey(note.text());
        batch.ops.append(
            operation(u"create", {{QStringLiteral("local"), note.id},
                                  {QStringLiteral("html"), NotesHTML::fromMarkdown(note.text())}}));
        batch.pendingHashes.insert(note.id, hash);
        pushedKeys.insert(note.id, key);
        batch.stateChange.createsSent.insert(note.id, {hash, key});
    }
    // Creates still remembered for notes that are gone, trashed or linked meanwhile end the same way.
    if (batch.newRemoteCount == 0) {
        for (auto it = context.state.pendingCreates.cbegin(); it != context.state.pendingCreates.cend();
             ++it) {
            if (!batch.stateChange.createsSent.contains(it.key()) &&
                !batch.stateChange.createsEnded.contains(it.key()))
                batch.stateChange.createsEnded.append(it.key());
        }
    }
    return batch;
}

} // namespace kelp
