/*
 * Implements Note. Its text lives in an immutable Body that makeBody() builds together with the
 * derived fields and the search key, so copies of a note share one Body until setText() replaces
 * it. The key is written either into a SearchKeyArena shared by notes loaded together or into the
 * Body's own buffer. syncHashOf() fingerprints normalised text with FNV-1a so that syncState() can
 * tell whether the text changed since the last sync. operator== compares strings after NFC
 * normalisation.
 */
#include "note.h"

#include "text/icuregex.h"
#include "text/unicodetext.h"

#include <QUuid>

#include <unicode/normalizer2.h>

namespace kelp {
namespace {

// The standard 64-bit FNV-1a offset basis and prime.
constexpr quint64 kFnvOffsetBasis = 14695981039346656037ULL;
constexpr quint64 kFnvPrime = 1099511628211ULL;

struct Fnv1a {
    quint64 hash = kFnvOffsetBasis;
    // FNV-1a XORs the byte in before multiplying by the prime.
    void mix(quint8 byte) { hash = (hash ^ byte) * kFnvPrime; }
    // Mixes the UTF-8 encoding of UTF-16 text; a lone surrogate is encoded as U+FFFD, as QString does.
    void mixUtf8(QStringView text) {
        Text::forEachCodePoint(text, [this](char32_t c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFFFD;
            // UTF-8 takes one byte below 0x80, two below 0x800, three below 0x10000 and four above
            // that; for example, U+00E9 mixes C3 then A9.
            if (c < 0x80) {
                mix(quint8(c));
            } else if (c < 0x800) {
                mix(quint8(0xC0 | (c >> 6)));
                mix(quint8(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                mix(quint8(0xE0 | (c >> 12)));
                mix(quint8(0x80 | ((c >> 6) & 0x3F)));
                mix(quint8(0x80 | (c & 0x3F)));
            } else {
                mix(quint8(0xF0 | (c >> 18)));
                mix(quint8(0x80 | ((c >> 12) & 0x3F)));
                mix(quint8(0x80 | ((c >> 6) & 0x3F)));
                mix(quint8(0x80 | (c & 0x3F)));
            }
        });
    }
};

// The texts are equal when they match as stored or after NFC normalisation, so a precomposed é
// equals e followed by a combining acute. Any normaliser failure counts as unequal.
bool canonicallyEqual(const QString& a, const QString& b) {
    if (a == b)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString left = nfc->normalize(icuAlias(a), status);
    const icu::UnicodeString right = nfc->normalize(icuAlias(b), status);
    return U_SUCCESS(status) && left == right;
}

// Two absent values are equal; one absent and one present are unequal.
bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || canonicallyEqual(*a, *b);
}

} // namespace

Note::Note(QString id_, QString text, Timestamp created_, Timestamp modified_,
           const std::shared_ptr<SearchKeyArena>& keys)
    : id(std::move(id_)), created(created_), modified(modified_), m_body(makeBody(text, keys)) {}

std::shared_ptr<const Note::Body> Note::makeBody(const QString& text,
                                                 const std::shared_ptr<SearchKeyArena>& keys) {
    // With an arena, the key goes there and sharedKeys keeps the arena alive as long as the view
    // into it, while ownKey stays empty.
    if (keys)
        return std::make_shared<const Body>(Body{keys->addKeyFor(text), text, MD::derive(text), {}, keys});
    // The view is set only once the Body sits in its heap block, so it points at that block's own
    // ownKey, which sharing the pointer never moves.
    auto body = std::make_shared<Body>(Body{{}, text, MD::derive(text), Text::foldForSearch(text), {}});
    body->searchKey = body->ownKey;
    return body;
}

// One empty Body, built on first use, stands in for every note whose m_body is null.
const Note::Body& Note::emptyBody() {
    static const std::shared_ptr<const Body> empty = makeBody(QString());
    return *empty;
}

void Note::setText(const QString& text) {
    if (text == body().text)
        return;
    // No arena is passed here, so an edited note holds a key of its own.
    m_body = makeBody(text);
}

QString Note::displayTitle() const {
    if (!title().isEmpty())
        return title();
    if (!preview().isEmpty())
        return Text::leftGraphemes(preview(), 60).toString();
    return QStringLiteral("Untitled");
}

Note::SyncState Note::syncState() const {
    if (!appleID)
        return SyncState::localOnly;
    // The state is synced only when a hash was recorded and the current text still produces it; a
    // linked note with no hash, or with edited text, is pending.
    if (syncHash && *syncHash == syncHashOf(text()))
        return SyncState::synced;
    return SyncState::pending;
}

// Example: "\nHi  \r\nthere\n\n" mixes the same bytes as "Hi\nthere". An empty or all-blank text
// mixes no bytes at all.
QString Note::syncHashOf(QStringView text) {
    // Lines after CR LF -> LF, each without trailing white space; blank lines trimmed at both ends.
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (true) {
        qsizetype end = text.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = n;
        lines.append(Text::chompedWhiteSpace(text.sliced(start, end - start)));
        if (last)
            break;
        start = end + 1;
    }
    qsizetype first = 0;
    qsizetype count = lines.size();
    while (count > 0 && lines[count - 1].isEmpty())
        --count;
    while (first < count && lines[first].isEmpty())
        ++first;

    Fnv1a fnv;
    for (qsizetype i = first; i < count; ++i) {
        // A line feed separates kept lines, with none after the last.
        if (i != first)
            fnv.mix(10);
        fnv.mixUtf8(lines[i]);
    }
    return QString::number(fnv.hash, 16);
}

bool Note::operator==(const Note& other) const {
    return canonicallyEqual(id, other.id) && modified == other.modified && pinned == other.pinned &&
           archived == other.archived && trashed == other.trashed && readOnly == other.readOnly &&
           appleModified == other.appleModified && canonicallyEqual(appleID, other.appleID) &&
           canonicallyEqual(syncHash, other.syncHash) && canonicallyEqual(text(), other.text());
}

QString newNoteID() {
    // Upper case and without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace kelp
