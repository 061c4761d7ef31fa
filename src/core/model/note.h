#pragma once

#include "md.h"
#include "timestamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelp {

// One note: its Markdown text with identity, timestamps, flags and the link to the notes service,
// plus the fields derived from the text. A plain value, copied freely; the store owns the real list.
class Note {
public:
    enum class SyncState { synced, pending, localOnly };

    Note() = default;
    Note(QString id, QString text, Timestamp created, Timestamp modified);

    QString id;
    Timestamp created = 0;
    Timestamp modified = 0;
    bool pinned = false;
    bool archived = false;
    bool trashed = false;
    std::optional<Timestamp> trashedDate;
    bool readOnly = false;
    std::optional<QString> appleID;
    // Fingerprint of the text as it stood at this note's last successful sync.
    std::optional<QString> syncHash;
    // Milliseconds since 1970 of the linked note's last seen modification; 0 before the first sync.
    double appleModified = 0;

    const QString& text() const { return m_body->text; }
    // Re-derives the derived fields, unless the text is unchanged.
    void setText(const QString& text);

    const QString& title() const { return m_body->derived.title; }
    const QString& preview() const { return m_body->derived.preview; }
    const QStringList& tags() const { return m_body->derived.tags; }
    bool hasOpenTodo() const { return m_body->derived.hasOpenTodo; }
    bool isBlank() const { return m_body->derived.isBlank; }
    const MD::Derived& derived() const { return m_body->derived; }

    // The text folded for case- and diacritic-insensitive search, as UTF-8 (half the memory of UTF-16
    // and searched with the C library's memmem), kept current with the text.
    const QByteArray& searchKey() const { return m_body->searchKey; }

    QString displayTitle() const;
    SyncState syncState() const;

    // The fingerprint of a text: 64-bit FNV-1a over its normalised lines, in lower-case hex.
    static QString syncHashOf(QStringView text);

    // Stored fields only (derived fields, created and trashedDate take no part).
    bool operator==(const Note& other) const;

private:
    // The text and everything derived from it, shared by copies of the note: notes are copied often
    // (the visible list, the views) and change their text rarely, so a copy costs one reference.
    struct Body {
        QString text;
        MD::Derived derived;
        QByteArray searchKey;
    };
    static std::shared_ptr<const Body> makeBody(const QString& text);
    static const std::shared_ptr<const Body>& emptyBody();

    std::shared_ptr<const Body> m_body = emptyBody();
};

// A fresh random id in canonical upper-case UUID form.
QString newNoteID();

} // namespace kelp
