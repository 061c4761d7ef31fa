#pragma once

#include "applenotes.h"

#include <QByteArray>

#include <functional>

namespace kelp {

// How a sync run reaches the notes service: hand over one serialized batch of operations, and get its
// reply later on the calling thread (never from inside the call). The application uses the bridge;
// tests may serve batches in-process.
using SyncTransport =
    std::function<void(const QByteArray& opsJSON, std::function<void(AppleNotes::Reply reply)> done)>;

} // namespace kelp
