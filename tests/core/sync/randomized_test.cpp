// Seeded random histories: a person edits, creates, trashes, restores and deletes notes in Kelp and in
// the notes service, runs happen now and then and some fail the ways a real service fails (a runner
// that hangs, an answer lost after the batch was applied, listings that leave notes out, deletions
// refused) or are cut short by Kelp quitting; then fault-free runs until quiet. At quiet
// both sides hold the same notes, linked one to one, and no text a person last wrote is gone unless a
// person removed that note. A failing seed is printed with its history and replays with
// KELP_SYNC_SEED=<seed>; KELP_SYNC_SEEDS sets how many seeds run (200 by default).
#include "hostfault.h"
#include "hostservice.h"
#include "htmlrender.h"
#include "noteshtml/noteshtml.h"
#include "sync/notesbridge.h"
#include "syncfixture.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

namespace kelp::test {
namespace {

// Fixed start of the manual clock, so the clock times in a seed's history come out the same on
// every replay.
constexpr Timestamp kStart = 800000000;

// The vocabulary for generated texts mixes plain ASCII with accented, CJK and emoji words, so
// texts pass non-ASCII through the HTML conversion and the plain keys.
const QStringList kWords{QStringLiteral("apple"), QStringLiteral("river"),  QStringLiteral("stone"),
                         QStringLiteral("lamp"),  QStringLiteral("cloud"),  QStringLiteral("forest"),
                         QStringLiteral("paper"), QStringLiteral("garden"), QStringLiteral("tiger"),
                         QStringLiteral("Grüße"), QStringLiteral("日本"),   QStringLiteral("🐘")};

// Fails the next listing or work batch on request, before it reaches the service, answering later on
// the event loop as a failed runner would.
class FailingTransport : public QObject {
public:
    // Wraps the transport that really reaches the service; every batch that is not failed goes on
    // to it unchanged.
    explicit FailingTransport(SyncTransport inner) : m_inner(std::move(inner)) {}
    SyncTransport transport() {
        // The lambda captures this, so the transport is only usable while this object lives;
        // History declares m_failing before m_kelp, so the store that calls it is destroyed first.
        return [this](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
            // A batch counts as a listing when its last op is "list"; any other batch counts as
            // work and is governed by failWork.
            const bool listing = QJsonDocument::fromJson(ops).array().last().toObject().value(
                                     QStringLiteral("op")) == QStringLiteral("list");
            // Binding a reference to the matching flag makes each flag one-shot: clearing it here
            // fails exactly one batch of that kind.
            bool& armed = listing ? failListing : failWork;
            if (armed) {
                armed = false;
                // The failure is delivered from a zero-delay timer instead of inside this call, so
                // the caller sees an answer arriving later on the event loop and never a
                // re-entrant callback; with this as the context, the timer is dropped if the
                // object dies first.
                QTimer::singleShot(0, this, [done = std::move(done)] {
                    done(ScriptError{QStringLiteral("Apple Notes: injected")});
                });
                return;
            }
            m_inner(ops, std::move(done));
        };
    }
    bool failListing = false;
    bool failWork = false;

private:
    SyncTransport m_inner;
};

// One seeded history and its bookkeeping.
class History {
public:
    // Two setups share the checks. Through the process, the host binary is pointed at the same
    // folder that m_host opens directly, and there is no manual clock. In process, HostTransport
    // owns the store, and both sides read one ManualClock.
    History(unsigned seed, bool throughProcess)
        : m_random(seed), m_hostFolder(makeTempFolder(QStringLiteral("host"))) {
        if (throughProcess) {
            qputenv("KELP_NOTES_HOST_DIR", m_hostFolder.toUtf8());
            m_host = std::make_unique<host::HostStore>(m_hostFolder);
            const QString folder = makeTempFolder(QStringLiteral("kelp"));
            m_bridge = std::make_unique<NotesBridge>(QStringLiteral(KELP_NOTES_HOST_PATH));
            m_bridge->setTimeLimit(1000, 0); // a hung runner is stopped soon
            m_failing = std::make_unique<FailingTransport>(hostProcessTransport(*m_bridge, folder));
            m_kelp = std::make_unique<SyncStore>(m_failing->transport(), false, nullptr, nullptr, folder);
        } else {
            m_service = std::make_unique<HostTransport>(m_hostFolder);
            m_host = nullptr;
            m_failing = std::make_unique<FailingTransport>(m_service->transport());
            m_clock = std::make_shared<ManualClock>(kStart);
            // The service stamps modifications from the same manual clock as Kelp, converted to
            // its millisecond form, so both sides follow one timeline that advance() moves.
            m_service->host().setClock([clock = m_clock] { return appleMillisFromTimestamp(clock->now()); });
            m_kelp = std::make_unique<SyncStore>(m_failing->transport(), false, m_clock);
        }
        // The first draw of the seed decides whether the service's render setting is on for the
        // whole history.
        if (pick(2) == 0)
            host().setSetting(QStringLiteral("render"), QStringLiteral("on"));
        while (!store().notes().empty()) // the welcome note
            store().deletePermanently(store().notes().front().id);
        // The ids are kept in m_baseline so that checkQuiet can demand they are never linked, and
        // so that startRound never offers them for editing.
        for (int i = 0; i < 3; ++i) // there before sync was turned on: never imported
            m_baseline.insert(
                host().transaction([&] { return host().add(host::HtmlRender::fromPlainText(text())); }));
        EXPECT_EQ(m_kelp->sync(), QString()); // the first run takes the baseline
    }

    const QStringList& log() const { return m_log; }

    // Each round is a run of random steps followed by fault-free runs until quiet. Links are
    // observed again before checkQuiet, so texts that arrived in those final runs count as
    // delivered. Rounds stop once any gtest failure has been recorded.
    void play(int rounds, int steps) {
        for (int round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
            startRound();
            for (int step = 0; step < steps; ++step) {
                advance();
                act();
            }
            m_log.append(QStringLiteral("-- quiet"));
            // A failing ASSERT here returns from play at once, skipping checkQuiet and the later
            // rounds.
            ASSERT_TRUE(m_kelp->syncUntilQuiet(20)) << "never got quiet";
            observeLinks();
            checkQuiet();
        }
    }

private:
    // In process, the service object owns the host store; through the process, History opens the
    // same folder itself.
    host::HostStore& host() { return m_service ? m_service->host() : *m_host; }
    NoteStore& store() { return *m_kelp->store; }
    // Draws uniformly from 0 to n-1, so n must be at least 1. Every random choice goes through
    // this one generator, which is what ties a history to its seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // Moves time forward 1 to 90 clock units per step. Through the process m_clock is null, so
    // nothing moves.
    void advance() {
        if (m_clock)
            m_clock->advance(1 + pick(90));
    }

    // Builds 1 to 4 lines of 1 to 4 words, then a marker line. For example, with m_counter at 4
    // the last line is "mark5".
    QString text() {
        QStringList lines;
        const int count = 1 + pick(4);
        for (int i = 0; i < count; ++i) {
            QStringList words;
            for (int w = 1 + pick(4); w > 0; --w)
                words.append(kWords[pick(int(kWords.size()))]);
            lines.append(words.join(u' '));
        }
        // Because the marker is unique, a text's plain key can be found by substring search in
        // checkQuiet without matching a different text by chance.
        lines.append(QStringLiteral("mark%1").arg(++m_counter)); // every text is unique
        return lines.join(u'\n');
    }
    // Kelp texts carry some Markdown; what the service is given is typed as plain lines.
    QString localText() {
        QString body = text();
        switch (pick(4)) {
        case 0:
            return QStringLiteral("# ") + body;
        case 1:
            return body.replace(u'\n', QStringLiteral("\n- "));
        case 2:
            return QStringLiteral("**") + body.section(u'\n', 0, 0) + QStringLiteral("**\n") +
                   body.section(u'\n', 1);
        default:
            return body;
        }
    }

    // Texts to preserve are only those written this round. Only notes present at the start of the
    // round, or made by the person during it, can be chosen, so notes a run imports mid-round wait
    // for the next round.
    void startRound() {
        m_localWritten.clear();
        m_hostWritten.clear();
        m_eligibleLocal.clear();
        m_eligibleHost.clear();
        for (const Note& note : store().notes())
            m_eligibleLocal.insert(note.id);
        for (const host::HostNote& note : host().notes()) {
            if (!note.inRecentlyDeleted() && !m_baseline.contains(note.id))
                m_eligibleHost.insert(note.id);
        }
    }

    // Filters the eligible notes by the given predicate. It returns an empty id when nothing
    // qualifies, which makes the caller skip the action without using a draw.
    template <typename Keep> QString chooseLocal(Keep keep) {
        QStringList candidates;
        for (const Note& note : store().notes()) {
            if (m_eligibleLocal.contains(note.id) && keep(note))
                candidates.append(note.id);
        }
        return candidates.isEmpty() ? QString() : candidates[pick(int(candidates.size()))];
    }
    // Same as chooseLocal for service notes, leaving out any note already in Recently Deleted.
    QString chooseHost() {
        QStringList candidates;
        for (const host::HostNote& note : host().notes()) {
            if (m_eligibleHost.contains(note.id) && !note.inRecentlyDeleted())
                candidates.append(note.id);
        }
        return candidates.isEmpty() ? QString() : candidates[pick(int(candidates.size()))];
    }

    // Out of 100 the weights are: Kelp create 14, edit 22, trash 6, restore 4, delete 4; service
    // create 12, edit 16, delete 6, attach 2; and a run 14.
    void act() {
        const int roll = pick(100);
        if (roll < 14) {
            const QString written = localText();
            const QString id = m_kelp->add(written);
            m_eligibleLocal.insert(id);
            m_localWritten.insert(id, written);
            // Every text ever written to a note is kept, so that if the person later removes the
            // note, all its texts are excused in the deletion check.
            m_keysOf[id].insert(NotesHTML::plainKey(written));
            m_log.append(QStringLiteral("kelp create ") + id);
        } else if (roll < 36) {
            const QString id = chooseLocal([](const Note& n) { return !n.trashed && !n.readOnly; });
            if (id.isEmpty())
                return;
            const QString written = localText();
            store().updateText(id, written);
            m_localWritten.insert(id, written);
            m_keysOf[id].insert(NotesHTML::plainKey(written));
            // If the service text for this note's link already showed up here, the person is
            // typing over it, and it no longer has to survive. An unlinked note yields an empty
            // id, which supersede ignores.
            supersede(m_hostWritten, m_hostDelivered, store().note(id)->appleID.value_or(QString()));
            m_log.append(QStringLiteral("kelp edit ") + id);
        } else if (roll < 42) {
            const QString id = chooseLocal([](const Note& n) { return !n.trashed; });
            if (id.isEmpty())
                return;
            // Both the keys the person wrote and the note's current text, which may have come from
            // the service, become removed keys before the trash.
            m_removedKeys += m_keysOf.value(id);
            m_removedKeys.insert(NotesHTML::plainKey(store().note(id)->text()));
            store().trash(id);
            m_trashedByPerson.insert(id);
            m_log.append(QStringLiteral("kelp trash ") + id);
        } else if (roll < 46) {
            const QString id = chooseLocal([](const Note& n) { return n.trashed; });
            if (id.isEmpty())
                return;
            store().restore(id);
            m_log.append(QStringLiteral("kelp restore ") + id);
        } else if (roll < 50) {
            // Only trashed notes can be deleted permanently, so every delete in a history was
            // preceded by a trash.
            const QString id = chooseLocal([](const Note& n) { return n.trashed; });
            if (id.isEmpty())
                return;
            m_removedKeys += m_keysOf.value(id);
            m_removedKeys.insert(NotesHTML::plainKey(store().note(id)->text()));
            store().deletePermanently(id);
            m_deletedByPerson.insert(id);
            m_log.append(QStringLiteral("kelp delete ") + id);
        } else if (roll < 62) {
            const QString written = text();
            const QString id =
                host().transaction([&] { return host().add(host::HtmlRender::fromPlainText(written)); });
            m_eligibleHost.insert(id);
            // Service texts are not added to m_keysOf; only Kelp-side writes feed the removed-key
            // excuse.
            m_hostWritten.insert(id, written);
            m_log.append(QStringLiteral("host create ") + id);
        } else if (roll < 78) {
            const QString id = chooseHost();
            if (id.isEmpty())
                return;
            const QString written = text();
            host().transaction([&] { host().setBody(id, host::HtmlRender::fromPlainText(written)); });
            m_hostWritten.insert(id, written);
            // The mirror of the edit case above: a Kelp text already visible in the service is
            // superseded by this service edit.
            if (const Note* linked = m_kelp->linkedTo(id))
                supersede(m_localWritten, m_localDelivered, linked->id);
            m_log.append(QStringLiteral("host edit ") + id);
        } else if (roll < 84) {
            const QString id = chooseHost();
            if (id.isEmpty())
                return;
            host().transaction([&] { host().remove(id); });
            // Recording the id excuses the local trash of any note that was ever linked to it.
            m_hostDeletedByPerson.insert(id);
            m_log.append(QStringLiteral("host delete ") + id);
        } else if (roll < 86) {
            const QString id = chooseHost();
            if (id.isEmpty())
                return;
            host().transaction([&] { host().addAttachments(id, 1); });
            m_log.append(QStringLiteral("host attach ") + id);
        } else {
            run();
        }
    }

    // One run, fault-free or not.
    void run() {
        // Draws from 0 to 17: 0 and 1 fail the listing or the work batch in FailingTransport, 2 to
        // 6 arm a service fault, and 7 quits mid-run (in process only). Everything else, including
        // 7 through the process, is a fault-free run.
        const int failure = pick(18);
        if (failure == 7 && m_service) {
            quitDuringRun();
            return;
        }
        QString fault;
        if (failure == 2)
            fault = QStringLiteral("hang");
        else if (failure == 3)
            fault = QStringLiteral("lose-reply");
        else if (failure == 4)
            fault = QStringLiteral("lose-reply --work");
        else if (failure == 5 && linkedCount() > 10)
            // Listings that lose too many notes to be trusted (a few missing ones are trashed locally,
            // as a person deleting them in the service would have them).
            fault = pick(2) == 0 || linkedCount() < 14 ? QStringLiteral("empty-list")
                                                       : QStringLiteral("partial-list %1").arg(pick(3));
        else if (failure == 6)
            fault = QStringLiteral("delete-error");
        // The fault is split on spaces into arguments; for example "lose-reply --work" becomes
        // two.
        if (!fault.isEmpty())
            host::HostFault::arm(host(), fault.split(u' '));
        m_failing->failListing = failure == 0;
        m_failing->failWork = failure == 1;
        const QString error = m_kelp->sync();
        // Only failures 0 and 1 or an armed service fault excuse an error; every other run must
        // report none.
        const bool faulty = failure < 2 || !fault.isEmpty();
        m_log.append(QStringLiteral("run") +
                     (faulty ? QStringLiteral(" (failing: %1)").arg(fault) : QString()) +
                     (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        // The flags are cleared even when no batch of that kind was sent, so an unused flag cannot
        // fail a batch in a later run.
        m_failing->failListing = m_failing->failWork = false;
        host().setSetting(QStringLiteral("failNext"), QString()); // a fault no batch fitted
        if (!faulty) {
            EXPECT_EQ(error, QString());
        }
        observeLinks();
    }

    // Kelp quits while a batch is out (after the listing, or before it); the service still applies
    // the batch, and its answer goes nowhere.
    void quitDuringRun() {
        // With holding on, the service keeps batches instead of answering, so the run started by
        // syncNow stays out. Releasing once before the relaunch lets the listing through, so Kelp
        // quits after it.
        m_service->setHolding(true);
        m_kelp->controller->syncNow(true);
        const bool pastListing = pick(2) == 0;
        if (pastListing)
            m_service->release();
        m_log.append(QStringLiteral("quit during a run") +
                     (pastListing ? QStringLiteral(" (after the listing)") : QString()));
        // After the relaunch, holding is turned off and the rest is released, so the service
        // applies what the old instance sent, and no one receives the answer.
        m_kelp->relaunch();
        m_service->setHolding(false);
        m_service->release();
        observeLinks();
    }

    // Counts live notes that carry a service id; each qualifying note adds a bool, which counts as
    // 1.
    qsizetype linkedCount() {
        qsizetype count = 0;
        for (const Note& note : store().notes())
            count += note.appleID && !note.trashed;
        return count;
    }

    // A person who writes over a text that already reached their side replaces it knowingly.
    static void supersede(QHash<QString, QString>& written, QSet<QString>& delivered, const QString& id) {
        if (!id.isEmpty() && delivered.contains(id))
            written.remove(id);
    }

    // Reads the note the way a sync batch would, with a "get" op through HostService, then
    // converts its body to Markdown for comparison with plain keys.
    QString hostMarkdown(const QString& id) {
        host::HostService service(host());
        const QJsonArray results = service.execute(
            {QJsonObject{{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), id}}});
        return NotesHTML::toMarkdown(results.first().toObject().value(QStringLiteral("body")).toString());
    }

    // Records which notes were ever linked, and which written texts have reached the other side.
    void observeLinks() {
        for (const Note& note : store().notes()) {
            m_everSeen.insert(note.id);
            if (!note.appleID)
                continue;
            m_localLinks[note.id].insert(*note.appleID);
            m_hostLinks[*note.appleID].insert(note.id);
            const QString localKey = NotesHTML::plainKey(note.text());
            if (m_hostWritten.contains(*note.appleID) &&
                localKey == NotesHTML::plainKey(m_hostWritten.value(*note.appleID)))
                m_hostDelivered.insert(*note.appleID);
            const std::optional<host::HostNote> remote = host().note(*note.appleID);
            if (m_localWritten.contains(note.id) && remote && !remote->locked &&
                NotesHTML::plainKey(hostMarkdown(*note.appleID)) ==
                    NotesHTML::plainKey(m_localWritten.value(note.id)))
                m_localDelivered.insert(note.id);
        }
    }

    // Runs at quiet. It checks that links are one to one and never point at baseline notes, that
    // each live linked pair matches, and that every live service note has a live local note. It
    // also checks that removals have a person behind them, and that texts written this round
    // survive.
    void checkQuiet() {
        QHash<QString, QString> linkedBy; // service id -> local note
        QStringList liveKeys;
        for (const Note& note : store().notes()) {
            if (!note.trashed)
                liveKeys.append(NotesHTML::plainKey(note.text()));
            if (!note.appleID)
                continue;
            EXPECT_FALSE(linkedBy.contains(*note.appleID))
                << "two notes linked to " << note.appleID->toStdString();
            linkedBy.insert(*note.appleID, note.id);
            EXPECT_FALSE(m_baseline.contains(*note.appleID))
                << "a note from before the baseline was imported";
        }
        for (const Note& note : store().notes()) {
            if (note.trashed)
                continue;
            if (!note.appleID) {
                // A live note may stay unlinked only while it is blank.
                EXPECT_TRUE(note.isBlank()) << "live note not linked: " << note.id.toStdString();
                continue;
            }
            const std::optional<host::HostNote> remote = host().note(*note.appleID);
            // Failing this ASSERT returns from checkQuiet, so the later removal and lost-text
            // checks are skipped for this round.
            ASSERT_TRUE(remote && !remote->inRecentlyDeleted())
                << "linked to a missing note: " << note.id.toStdString();
            EXPECT_EQ(NotesHTML::plainKey(hostMarkdown(remote->id)), NotesHTML::plainKey(note.text()))
                << "contents differ for " << note.id.toStdString() << " (read-only " << note.readOnly
                << ", changed here " << (note.syncHash != Note::syncHashOf(note.text())) << ", seen "
                << qint64(note.appleModified) << ", there " << qint64(remote->modified) << ")";
        }
        for (const host::HostNote& remote : host().notes()) {
            if (remote.inRecentlyDeleted() || m_baseline.contains(remote.id))
                continue;
            // linkedBy includes trashed local notes, so a service note linked only to a trashed
            // note fails here just like an unlinked one.
            const Note* local = store().note(linkedBy.value(remote.id));
            EXPECT_TRUE(local && !local->trashed)
                << "service note without a live local note: " << remote.id.toStdString();
        }

        // Nothing is removed unless a person removed it, on one side or the other.
        for (const Note& note : store().notes()) {
            // A note trashed without the person trashing it in Kelp must at some point have been
            // linked to a service note the person deleted.
            if (!note.trashed || m_trashedByPerson.contains(note.id))
                continue;
            EXPECT_TRUE(m_localLinks.value(note.id).intersects(m_hostDeletedByPerson))
                << "trashed without cause: " << note.id.toStdString();
        }
        // Every local note observed at any point must still exist, in the trash or not, unless the
        // person deleted it permanently.
        for (const QString& id : std::as_const(m_everSeen)) {
            EXPECT_TRUE(store().note(id) || m_deletedByPerson.contains(id))
                << "vanished: " << id.toStdString();
        }
        // A service note in Recently Deleted that the person did not delete needs an excuse: it
        // was once linked to a note the person trashed or deleted, or its text is one the person
        // removed.
        for (const host::HostNote& remote : host().notes()) {
            if (!remote.inRecentlyDeleted() || m_hostDeletedByPerson.contains(remote.id))
                continue;
            const QSet<QString> owners = m_hostLinks.value(remote.id);
            // A copy whose create was answered too late (lost, or after its note was removed here) is
            // deleted as well: its text is one a person removed.
            EXPECT_TRUE(owners.intersects(m_trashedByPerson) || owners.intersects(m_deletedByPerson) ||
                        m_removedKeys.contains(NotesHTML::plainKey(hostMarkdown(remote.id))))
                << "deleted from the service without cause: " << remote.id.toStdString();
        }

        // Every text a person last wrote on either side is still in a live note, unless its note is gone.
        const QString live = liveKeys.join(u'|');
        // Only texts still recorded this round are checked, and only when their note is neither
        // gone nor trashed.
        for (auto it = m_localWritten.cbegin(); it != m_localWritten.cend(); ++it) {
            const Note* note = store().note(it.key());
            if (note && !note->trashed) {
                EXPECT_TRUE(live.contains(NotesHTML::plainKey(it.value())))
                    << "lost Kelp text of " << it.key().toStdString() << ": " << it.value().toStdString();
            }
        }
        // The same check for service texts, skipped when the service note is gone or in Recently
        // Deleted.
        for (auto it = m_hostWritten.cbegin(); it != m_hostWritten.cend(); ++it) {
            const std::optional<host::HostNote> remote = host().note(it.key());
            if (remote && !remote->inRecentlyDeleted()) {
                EXPECT_TRUE(live.contains(NotesHTML::plainKey(it.value())))
                    << "lost service text of " << it.key().toStdString() << ": " << it.value().toStdString();
            }
        }
    }

    // Declared first, so the generator is seeded before anything in the constructor draws from it.
    std::mt19937 m_random;
    QString m_hostFolder;
    // Null through the process; advance() relies on that.
    std::shared_ptr<ManualClock> m_clock;
    // Set only in process; host(), run() and quitDuringRun depend on whether it exists.
    std::unique_ptr<HostTransport> m_service;
    std::unique_ptr<host::HostStore> m_host;
    std::unique_ptr<NotesBridge> m_bridge;
    std::unique_ptr<FailingTransport> m_failing;
    // Declared after m_failing and m_bridge, so it is destroyed before the objects its transport
    // points into.
    std::unique_ptr<SyncStore> m_kelp;
    // Source of the unique marker numbers in text().
    int m_counter = 0;
    QStringList m_log;

    // Service notes made before the first run, which must never be imported.
    QSet<QString> m_baseline;
    // Ids the person may act on this round, rebuilt by startRound.
    QSet<QString> m_eligibleLocal, m_eligibleHost;
    // The text a person last wrote this round, by local id or service id, until it is superseded.
    QHash<QString, QString> m_localWritten, m_hostWritten;
    // Ids whose written text was seen on the other side, which makes it eligible to be superseded.
    QSet<QString> m_localDelivered, m_hostDelivered;
    // What the person removed on each side, and every local id ever observed, for the removal
    // checks.
    QSet<QString> m_trashedByPerson, m_deletedByPerson, m_hostDeletedByPerson, m_everSeen;
    // Plain keys of every text a person wrote in Kelp, per note, and of those of notes a person then
    // trashed or deleted.
    QHash<QString, QSet<QString>> m_keysOf;
    QSet<QString> m_removedKeys;
    // Every link ever observed, by local id and by service id.
    QHash<QString, QSet<QString>> m_localLinks, m_hostLinks;
};

// KELP_SYNC_SEED replays one seed. Otherwise seeds run from offset upward, with KELP_SYNC_SEEDS or
// the fallback as the count; for example, seeds(200, 1) gives 1 to 200.
std::vector<unsigned> seeds(unsigned fallbackCount, unsigned offset) {
    if (const QByteArray one = qgetenv("KELP_SYNC_SEED"); !one.isEmpty())
        return {one.toUInt()};
    bool ok = false;
    const unsigned count = qEnvironmentVariableIntValue("KELP_SYNC_SEEDS", &ok);
    std::vector<unsigned> all;
    for (unsigned i = 0; i < (ok ? count : fallbackCount); ++i)
        all.push_back(offset + i);
    return all;
}

// Every failure carries the seed and the replay hint through SCOPED_TRACE. At the first failing
// seed, its action log is printed and no further seeds run.
void playSeeds(const std::vector<unsigned>& chosen, bool throughProcess, int rounds, int steps) {
    for (const unsigned seed : chosen) {
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << " (replay with KELP_SYNC_SEED=" << seed << ")");
        History history(seed, throughProcess);
        history.play(rounds, steps);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "history of seed " << seed << ":\n" << history.log().join(u'\n').toStdString();
            return;
        }
    }
}

// In process with a manual clock: 3 rounds of 16 steps per seed.
TEST(SyncRandomized, HistoriesAgainstTheServiceInProcessConverge) {
    playSeeds(seeds(200, 1), false, 3, 16);
}

// Through the real host process, with far fewer seeds from a separate range, each 2 rounds of 12
// steps.
TEST(SyncRandomized, HistoriesThroughTheNotesHostProcessConverge) {
    playSeeds(seeds(3, 100001), true, 2, 12);
}

} // namespace
} // namespace kelp::test
