#pragma once

#include "md.h"
#include "searchkeyarena.h"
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
    // The search key goes into `keys` when given (notes loaded together share one), else into the note.
    Note(QString id, QString text, Timestamp created, Timestamp modified,
         const std::shared_ptr<SearchKeyArena>& keys = nullptr);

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

    const QString& text() const { return body().text; }
    // Re-derives the derived fields, unless the text is unchanged.
    void setText(const QString& text);

    const QString& title() const { return body().derived.title; }
    const QString& preview() const { return body().derived.preview; }
    const QStringList& tags() const { return body().derived.tags; }
    bool hasOpenTodo() const { return body().derived.hasOpenTodo; }
    bool isBlank() const { return body().derived.isBlank; }
    const MD::Derived& derived() const { return body().derived; }

    // The text folded for case- and diacritic-insensitive search, as UTF-8 (half the memory of UTF-16),
    // kept current with the text. Valid while this note, or a copy of it, keeps its current text.
    QByteArrayView searchKey() const { return body().searchKey; }

    // Where the text, derived fields and key live, for a scan over many notes to prefetch ahead.
    const void* bodyAddress() const { return m_body.get(); }

    QString displayTitle() const;
    SyncState syncState() const;

    // The fingerprint of a text: 64-bit FNV-1a over its normalised lines, in lower-case hex.
    static QString syncHashOf(QStringView text);

    // Stored fields only (derived fields, created and trashedDate take no part).
    bool operator==(const Note& other) const;

private:
    // The text and everything derived from it, shared by copies of the note: notes are copied often
    // (the visible list, the views) and change their text rarely, so a copy costs one reference.
    // The key's view comes first: it is what a search reads of every note.
    struct Body {
        QByteArrayView searchKey; // into ownKey or into sharedKeys
        QString text;
        MD::Derived derived;
        QByteArray ownKey; // a key of its own, after an edit
        std::shared_ptr<const SearchKeyArena> sharedKeys;
    };
    static std::shared_ptr<const Body> makeBody(const QString& text,
                                                const std::shared_ptr<SearchKeyArena>& keys = nullptr);
    static const Body& emptyBody();
    const Body& body() const { return m_body ? *m_body : emptyBody(); }

    // Null for a note without text, so making many empty notes (to fill in later) costs nothing.
    std::shared_ptr<const Body> m_body;
};

// A fresh random id in canonical upper-case UUID form.
QString newNoteID();

} // namespace kelp
