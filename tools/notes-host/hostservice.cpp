/*
 * Runs a batch of operation objects against HostStore and builds the JSON results returned for it.
 * `execute` wraps the whole loop in one store transaction and reads the render setting once per
 * batch. `perform` dispatches each operation by its op name. It turns any HostError into a failure
 * record, so one failing operation does not stop the ones after it.
 */
#include "hostservice.h"

#include "htmlrender.h"

#include <QJsonObject>

namespace kelp::host {
namespace {

// The script's view of a missing field: a lookup by an undefined identifier finds nothing.
QString requiredString(const QJsonObject& operation, const QString& key) {
    // Only a JSON string passes; a missing key, a number or null all throw the same message that
    // get gives for an unknown id.
    const QJsonValue value = operation.value(key);
    if (!value.isString())
        throw HostError{QStringLiteral("Can't get object.")};
    return value.toString();
}

} // namespace

QJsonArray HostService::execute(const QJsonArray& operations) {
    return m_store.transaction([&] {
        // This is read inside the transaction, so the whole batch sees one value; only the exact
        // text on turns rendering on.
        m_render = m_store.setting(QStringLiteral("render")) == QStringLiteral("on");
        QJsonArray results;
        for (const QJsonValue& entry : operations) {
            // Non-object entries, and operations with an unknown op that return an empty object,
            // add no result, so result positions need not line up with operation positions.
            if (!entry.isObject())
                continue;
            const QJsonObject result = perform(entry.toObject());
            if (!result.isEmpty())
                results.append(result);
        }
        return results;
    });
}

QJsonObject HostService::perform(const QJsonObject& operation) {
    const QJsonValue op = operation.value(QStringLiteral("op"));
    const QString name = op.toString();
    try {
        if (name == QStringLiteral("list")) {
            QJsonArray pairs;
            // Each pair is a two-element array [id, modified], in the store's listing order.
            for (const auto& [id, modified] : m_store.listing())
                pairs.append(QJsonArray{id, modified});
            return {
                {QStringLiteral("op"), name}, {QStringLiteral("ok"), true}, {QStringLiteral("list"), pairs}};
        }
        if (name == QStringLiteral("get")) {
            const QString id = requiredString(operation, QStringLiteral("id"));
            const std::optional<HostNote> note = m_store.note(id);
            if (!note)
                throw HostError{QStringLiteral("Can't get object.")};
            // A locked note reports an empty body and zero attachments, and its stored body is
            // never read into the result or rendered.
            const QString body = note->locked ? QString()
                                 : m_render   ? HtmlRender::rerender(note->body)
                                              : note->body;
            return {{QStringLiteral("op"), name},
                    {QStringLiteral("ok"), true},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("locked"), note->locked},
                    {QStringLiteral("body"), body},
                    {QStringLiteral("mod"), note->modified},
                    {QStringLiteral("created"), note->created},
                    {QStringLiteral("attachments"), note->locked ? 0 : note->attachments}};
        }
        if (name == QStringLiteral("create") || name == QStringLiteral("update")) {
            const QString html = requiredString(operation, QStringLiteral("html"));
            QString id;
            if (name == QStringLiteral("create")) {
                // For update, setBody throws for a missing or locked note, and the catch below
                // turns that into a failure record.
                id = m_store.add(html);
            } else {
                id = requiredString(operation, QStringLiteral("id"));
                m_store.setBody(id, html);
            }
            // The time is read after the write, as the script does.
            return {{QStringLiteral("op"), name},
                    {QStringLiteral("ok"), true},
                    {QStringLiteral("local"), operation.value(QStringLiteral("local"))},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("mod"), m_store.note(id)->modified}};
        }
        if (name == QStringLiteral("delete")) {
            const QString id = requiredString(operation, QStringLiteral("id"));
            // The id is read first, so a delete without an id fails with the missing-object
            // message even while deletes are refused.
            if (m_refuseDeletes)
                throw HostError{QStringLiteral("The note could not be deleted.")};
            m_store.remove(id);
            return {{QStringLiteral("op"), name}, {QStringLiteral("ok"), true}, {QStringLiteral("id"), id}};
        }
        return {};
    } catch (const HostError& error) {
        // The failure echoes id and local only when the operation carried them, and it prefixes
        // the message, e.g. a missing note gives "Error: Can't get object.".
        QJsonObject failure{{QStringLiteral("op"), op}, {QStringLiteral("ok"), false}};
        for (const QString& key : {QStringLiteral("id"), QStringLiteral("local")}) {
            if (operation.contains(key))
                failure.insert(key, operation.value(key));
        }
        failure.insert(QStringLiteral("error"), QStringLiteral("Error: ") + error.message);
        return failure;
    }
}

} // namespace kelp::host
