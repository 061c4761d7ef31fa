#include "syncapplier.h"

#include "noteshtml/noteshtml.h"
#include "syncplanner.h"
#include "syncstatus.h"

#include <QJsonObject>

#include <cmath>

namespace kelp {
namespace {

QString stringField(const QJsonObject& result, const QString& key, bool* present = nullptr) {
    const QJsonValue value = result.value(key);
    if (present)
        *present = value.isString();
    return value.toString();
}

// Finds notes by id and by service identifier; the identifier index follows links made while applying.
class NoteIndex {
public:
    explicit NoteIndex(std::vector<Note>& notes) : m_notes(notes) {}
    Note* byID(const QString& id) {
        if (m_byID.isEmpty() && !m_notes.empty()) { // built on first use: most runs apply nothing
            m_byID.reserve(qsizetype(m_notes.size()));
            for (std::size_t i = 0; i < m_notes.size(); ++i)
                m_byID.insert(m_notes[i].id, i);
        }
        const auto it = m_byID.constFind(id);
        return it == m_byID.constEnd() ? nullptr : &m_notes[*it];
    }
    Note* byAppleID(const QString& appleID) {
        if (!m_builtAppleIndex) {
            for (std::size_t i = 0; i < m_notes.size(); ++i) {
                if (m_notes[i].appleID && !m_byAppleID.contains(*m_notes[i].appleID))
                    m_byAppleID.insert(*m_notes[i].appleID, i);
            }
            m_builtAppleIndex = true;
        }
        const auto it = m_byAppleID.constFind(appleID);
        if (it == m_byAppleID.constEnd())
            return nullptr;
        Note& note = m_notes[*it];
        return note.appleID == appleID ? &note : nullptr;
    }
    void linked(const Note& note) {
        if (m_builtAppleIndex && !byAppleID(*note.appleID))
            m_byAppleID.insert(*note.appleID, std::size_t(&note - m_notes.data()));
    }

private:
    std::vector<Note>& m_notes;
    QHash<QString, std::size_t> m_byID;
    QHash<QString, std::size_t> m_byAppleID;
    bool m_builtAppleIndex = false;
};

std::optional<QString> pendingHash(const QHash<QString, QString>& pendingHashes, const QString& id) {
    const auto it = pendingHashes.constFind(id);
    return it == pendingHashes.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

} // namespace

bool SyncApplier::isReadOnlyResult(const QJsonObject& result) {
    const QJsonValue attachments = result.value(QStringLiteral("attachments"));
    const double count = attachments.toDouble(0);
    if (attachments.isDouble() && count >= 1 && std::trunc(count) == count)
        return true;
    const QString body = result.value(QStringLiteral("body")).toString();
    return body.contains(QStringLiteral("<img")) || body.contains(QStringLiteral("<object"));
}

void SyncApplier::pull(Note& note, const QString& text, double mod, Timestamp date) {
    if (note.text() != text) {
        note.setText(text);
        note.modified = date;
    }
    note.syncHash = Note::syncHashOf(text);
    note.appleModified = mod;
}

Note SyncApplier::conflictCopy(const QString& text, QStringView from, Timestamp now) {
    const QString footer = QStringLiteral("\n\n> Conflict copy from ") + from.toString() +
                           QStringLiteral(", ") + SyncDates::dateAndShortTime(now);
    return Note(newNoteID(), text + footer, now, now);
}

namespace {

// Creates that went out unanswered, found again by the plain key of the text they carried.
class PendingMatcher {
public:
    explicit PendingMatcher(const QHash<QString, PendingCreate>& pending) {
        QStringList locals = pending.keys();
        locals.sort(); // the same answer whatever the hash order
        for (const QString& local : locals)
            m_byKey[pending.value(local).plainKey].append(local);
    }
    // The local note id whose create carried this key, taken so that it matches only once.
    std::optional<QString> take(const QString& plainKey) {
        const auto it = m_byKey.find(plainKey);
        if (it == m_byKey.end() || it->isEmpty())
            return std::nullopt;
        return it->takeFirst();
    }

private:
    QHash<QString, QStringList> m_byKey;
};

// Links a note to the service's copy of what it sent.
void link(Note& note, const QString& id, double mod, const std::optional<QString>& hash) {
    note.appleID = id;
    note.appleModified = mod;
    note.syncHash = hash;
}

} // namespace

AppliedResults SyncApplier::apply(std::vector<Note>& notes, const AppleNotes::Results& results,
                                  const ApplyContext& context) {
    AppliedResults applied;
    SyncStateChange& state = applied.stateChange;
    NoteIndex index(notes);
    PendingMatcher pendingCreates(context.state.pendingCreates);
    // A copy in the service that no local note will own: deleted there, and never imported.
    const auto orphan = [&](const QString& id) {
        state.known.append(id);
        state.queued.append(id);
    };
    for (const QJsonObject& result : results) {
        const bool ok = result.value(QStringLiteral("ok")) == QJsonValue(true);
        const QString op = stringField(result, QStringLiteral("op"));
        const double mod = result.value(QStringLiteral("mod")).toDouble(0);

        if (op == QStringLiteral("create")) {
            bool hasLocal = false;
            bool hasID = false;
            const QString local = stringField(result, QStringLiteral("local"), &hasLocal);
            const QString id = stringField(result, QStringLiteral("id"), &hasID);
            if (!hasLocal)
                continue;
            state.createsEnded.append(local);
            if (!ok || !hasID)
                continue; // refused: the note stays unlinked and is sent again next run
            Note* note = index.byID(local);
            if (!note || note->appleID) {
                orphan(id); // deleted (or linked) meanwhile
                continue;
            }
            link(*note, id, mod, pendingHash(context.pendingHashes, local));
            index.linked(*note);
            state.known.append(id);
            applied.ownWrites.insert(id, mod);
            applied.changed.append(note->id);
        } else if (op == QStringLiteral("update")) {
            bool hasLocal = false;
            const QString local = stringField(result, QStringLiteral("local"), &hasLocal);
            Note* note = hasLocal ? index.byID(local) : nullptr;
            if (!note)
                continue;
            if (!ok) {
                if (note->appleID)
                    applied.failedUpdates.append(*note->appleID);
                continue;
            }
            // An edit made while the batch was out no longer matches this hash, so it goes out next run.
            note->appleModified = mod;
            note->syncHash = pendingHash(context.pendingHashes, local);
            if (note->appleID)
                applied.ownWrites.insert(*note->appleID, mod);
            applied.changed.append(note->id);
        } else if (op == QStringLiteral("delete")) {
            bool hasID = false;
            const QString id = stringField(result, QStringLiteral("id"), &hasID);
            Note* note = hasID ? index.byAppleID(id) : nullptr;
            if (!note)
                continue;
            const int failures = ok ? 0 : context.state.deleteFailures.value(id) + 1;
            if (!ok && failures < SyncPlanner::kMaxDeleteFailures) {
                state.deleteFailures.insert(id, failures); // the link stays: tried again next run
                continue;
            }
            if (!ok)
                applied.gaveUpDeletes.append(id);
            state.dequeued.append(id);
            // Confirmed (or given up): a restored note is created afresh.
            note->appleID.reset();
            note->syncHash.reset();
            applied.changed.append(note->id);
        } else if (op == QStringLiteral("get")) {
            bool hasID = false;
            const QString id = stringField(result, QStringLiteral("id"), &hasID);
            if (!ok || !hasID)
                continue; // a failed fetch is retried by a later run
            applied.fetched.append(id);
            const bool locked = result.value(QStringLiteral("locked")).toBool(false);
            const bool readOnly = isReadOnlyResult(result);
            const QString markdown = NotesHTML::toMarkdown(result.value(QStringLiteral("body")).toString());
            const Timestamp date = timestampFromAppleMillis(mod);
            Note* note = index.byAppleID(id);
            if (!note) {
                // Only notes new to Kelp come in; a linked note deleted here meanwhile stays deleted.
                if (!context.newFetches.contains(id))
                    continue;
                state.known.append(id);
                if (locked)
                    continue; // known from now on, and never imported
                if (const std::optional<QString> local = pendingCreates.take(NotesHTML::plainKey(markdown))) {
                    // The service's copy of a create whose answer was lost: link it instead of
                    // importing it and creating the note a second time.
                    state.createsEnded.append(*local);
                    Note* sender = index.byID(*local);
                    if (!sender || sender->appleID) {
                        state.queued.append(id);
                        continue;
                    }
                    link(*sender, id, mod, context.state.pendingCreates.value(*local).hash);
                    sender->readOnly = readOnly;
                    index.linked(*sender);
                    applied.changed.append(sender->id);
                    continue;
                }
                const QJsonValue created = result.value(QStringLiteral("created"));
                Note imported(newNoteID(), markdown,
                              created.isDouble() ? timestampFromAppleMillis(created.toDouble()) : date, date);
                imported.readOnly = readOnly;
                imported.appleID = id;
                imported.syncHash = Note::syncHashOf(markdown);
                imported.appleModified = mod;
                applied.added.push_back(std::move(imported));
                continue;
            }
            if (locked) {
                // Password-protected in the service: read-only here until it is unlocked there. An edit
                // that had not gone out yet is kept beside it.
                if (!context.state.locked.contains(id))
                    state.lockedAdded.append(id);
                if (SyncPlanner::isLocallyChanged(*note)) {
                    applied.added.push_back(conflictCopy(note->text(), u"Kelp", context.now));
                    note->syncHash = Note::syncHashOf(note->text());
                }
                note->readOnly = true;
                note->appleModified = mod;
                applied.changed.append(note->id);
                continue;
            }
            if (context.state.locked.contains(id))
                state.lockedRemoved.append(id);
            const QString remoteKey = NotesHTML::plainKey(markdown);
            const auto pushed = context.pushedKeys.constFind(note->id);
            // The service still holding what Kelp last sent means nothing changed there, unless the
            // note became read-only while it holds a newer local edit: that edit can never be sent
            // now, so it is kept below as a conflict copy instead of staying behind unseen.
            const bool remoteIsPushed = pushed != context.pushedKeys.constEnd() && remoteKey == *pushed &&
                                        !(readOnly && SyncPlanner::isLocallyChanged(*note));
            if (remoteKey == NotesHTML::plainKey(note->text()) || remoteIsPushed) {
                // The same content under other markup (often the service's rendering of our own text).
                note->appleModified = mod;
                note->readOnly = readOnly;
                // A read-only note never sends its text: a change of markup alone is settled here,
                // or it would wait to be sent for good.
                if (readOnly && remoteKey == NotesHTML::plainKey(note->text()))
                    note->syncHash = Note::syncHashOf(note->text());
            } else if (!SyncPlanner::isLocallyChanged(*note) ||
                       Note::syncHashOf(markdown) == Note::syncHashOf(note->text())) {
                pull(*note, markdown, mod, date);
                note->readOnly = readOnly;
            } else if (!readOnly && note->modified > date) {
                // Both changed and Kelp's edit is newer: keep it (it goes out next run) and save theirs.
                applied.added.push_back(conflictCopy(markdown, u"Apple Notes", context.now));
                note->appleModified = mod;
                note->readOnly = readOnly;
            } else {
                // Both changed and theirs is as new or newer, or the note is read-only: theirs wins.
                applied.added.push_back(conflictCopy(note->text(), u"Kelp", context.now));
                pull(*note, markdown, mod, date);
                note->readOnly = readOnly;
            }
            applied.changed.append(note->id);
        }
    }
    return applied;
}

} // namespace kelp
