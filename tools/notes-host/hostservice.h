#pragma once

#include "hoststore.h"

#include <QJsonArray>

namespace kelp::host {

// Answers a batch of operations exactly as the automation script does against the real service:
// operations in order, each in its own error trap, unknown ones without a result, locked notes never
// read, "Recently Deleted" left out of listings. With rendering on, bodies come back re-rendered.
class HostService {
public:
    explicit HostService(HostStore& store) : m_store(store) {}

    // One transaction for the whole batch; a failing operation becomes a failure record.
    QJsonArray execute(const QJsonArray& operations);
    // Every deletion fails as the service would refuse it, leaving the note where it is.
    void setRefuseDeletes(bool refuse) { m_refuseDeletes = refuse; }

private:
    QJsonObject perform(const QJsonObject& operation);

    HostStore& m_store;
    bool m_render = false;
    bool m_refuseDeletes = false;
};

} // namespace kelp::host
