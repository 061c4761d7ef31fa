#pragma once

#include "hoststore.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace kelp::host {

// A failure armed for a coming batch with `kelp-notes-host fail-next`, so that a person or a test can
// make the service misbehave the ways real ones do. Each fault fires once.
struct HostFault {
    enum class Kind {
        none,
        exit,        // exit non-zero with a message, applying nothing
        malformed,   // a result file that is not JSON, applying nothing
        noResult,    // no result file, applying nothing
        notArray,    // a result that is not a list, applying nothing
        hang,        // never finish, applying nothing
        loseReply,   // apply the batch, then write no result
        partialList, // list only the first `count` notes
        emptyList,   // list no notes at all
        deleteError, // every deletion of the batch fails
    };
    Kind kind = Kind::none;
    QString message;       // for exit
    int count = 0;         // for partialList
    bool workOnly = false; // waits for a batch without a listing

    // The modes `fail-next` accepts, in the order the usage lists them.
    static const QStringList& modes();
    // Arms a fault from `fail-next` arguments: the mode, then its message or count, and --work.
    // Throws HostError for an unknown mode or a missing value.
    static void arm(HostStore& store, const QStringList& arguments);
    // Takes the armed fault when it applies to this batch (it is then disarmed); otherwise none.
    static HostFault take(HostStore& store, const QJsonArray& operations);

    // Whether the batch is applied to the store at all.
    bool applies() const;
    // The listing and deletion faults, worked into the results of an applied batch.
    void shape(QJsonArray& results) const;
};

} // namespace kelp::host
