#include "unicodetext.h"

#include <QHash>

#include "icuregex.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelp::Text {
namespace {

template <typename Pred> QStringView trimmed(QStringView text, Pred keep) {
    qsizetype from = 0;
    qsizetype to = text.size();
    int width = 1;
    while (from < to && !keep(codePointAt(text, from, &width)))
        from += width;
    while (to > from && !keep(codePointBefore(text, to, &width)))
        to -= width;
    return text.sliced(from, to - from);
}

const icu::Normalizer2& nfd() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* made = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status) || !made)
            qFatal("Cannot load the NFD normalizer");
        return made;
    }();
    return *instance;
}

// The search folding of one code point, as UTF-8: its canonical decomposition without combining
// marks, case-folded. Folding a text code point by code point gives the same as folding it whole:
// decomposition and case folding work per code point, and canonical reordering only moves
// characters of a non-zero combining class, which are all marks and dropped anyway.
QByteArray foldCodePoint(char32_t c) {
    const icu::UnicodeString single(static_cast<UChar32>(c));
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = nfd().normalize(single, status);
    if (U_FAILURE(status))
        return fromIcu(single).toUtf8();
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 part = decomposed.char32At(i);
        if (!(U_GET_GC_MASK(part) & U_GC_M_MASK))
            stripped.append(part);
        i += U16_LENGTH(part);
    }
    stripped.foldCase(U_FOLD_CASE_DEFAULT);
    return fromIcu(stripped).toUtf8();
}

// Each thread remembers the foldings it has made: a note holds few distinct non-ASCII characters,
// many times over. Those below U+0800 (Latin, Greek, Cyrillic, Hebrew, Arabic...) sit in a table.
class FoldCache {
public:
    QByteArrayView folded(char32_t c) {
        if (c < kTableSize) {
            Entry& entry = m_table[c];
            if (!entry.known) {
                entry.bytes = foldCodePoint(c);
                entry.known = true;
            }
            return entry.bytes;
        }
        auto found = m_other.constFind(c);
        if (found == m_other.constEnd())
            found = m_other.insert(c, foldCodePoint(c));
        return *found;
    }

    static FoldCache& forThisThread() {
        thread_local std::unique_ptr<FoldCache> cache = std::make_unique<FoldCache>();
        return *cache;
    }

private:
    static constexpr char32_t kTableSize = 0x800;
    struct Entry {
        QByteArray bytes;
        bool known = false;
    };
    std::array<Entry, kTableSize> m_table;
    QHash<char32_t, QByteArray> m_other;
};

// Lower-cases the ASCII characters at the start of `in` into bytes at `out`, up to the first
// non-ASCII one, and returns how many. Sixteen at a time where the processor can; a block may then
// write bytes past that count (never past `size`), which the caller overwrites.
qsizetype lowerAsciiRun(const char16_t* in, qsizetype size, char* out) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i highBits = _mm_set1_epi16(short(0xFF80));
    const __m128i beforeA = _mm_set1_epi16('A' - 1);
    const __m128i afterZ = _mm_set1_epi16('Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const auto lower = [&](__m128i v) {
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmpgt_epi16(afterZ, v));
        return _mm_or_si128(v, _mm_and_si128(upper, caseBit));
    };
    const auto isAscii = [&](__m128i v) {
        return _mm_cmpeq_epi16(_mm_and_si128(v, highBits), _mm_setzero_si128());
    };
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lower(a), lower(b)));
        const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_packs_epi16(isAscii(a), isAscii(b))));
        if (ascii != 0xFFFF)
            return i + __builtin_ctz(~ascii);
    }
#endif
    for (char16_t c; i < size && (c = in[i]) < 0x80; ++i)
        out[i] = char(c | (unsigned(c - u'A') < 26U ? 0x20 : 0));
    return i;
}

} // namespace

bool isHorizontalSpace(char32_t c) {
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return u_isblank(static_cast<UChar32>(c));
}

bool isWhiteSpace(char32_t c) {
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

QStringView trimmedHorizontal(QStringView text) {
    return trimmed(text, [](char32_t c) { return !isHorizontalSpace(c); });
}

QStringView trimmedWhiteSpace(QStringView text) {
    return trimmed(text, [](char32_t c) { return !isWhiteSpace(c); });
}

QStringView chompedWhiteSpace(QStringView text) {
    qsizetype to = text.size();
    int width = 1;
    while (to > 0 && isWhiteSpace(codePointBefore(text, to, &width)))
        to -= width;
    return text.first(to);
}

QString toLower(QStringView text) {
    bool ascii = true;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QString out = text.toString();
        for (QChar& ch : out) {
            if (ch.unicode() >= u'A' && ch.unicode() <= u'Z')
                ch = QChar(ch.unicode() + 32);
        }
        return out;
    }
    icu::UnicodeString copy(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
    copy.toLower(icu::Locale::getRoot());
    return fromIcu(copy);
}

QByteArray foldForSearch(QStringView text) {
    QByteArray out;
    foldForSearch(text, out);
    return out;
}

void foldForSearch(QStringView text, QByteArray& out) {
    // Built in one buffer sized for the all-ASCII case: ASCII (most of any note) is lower-cased sixteen
    // characters at a time, and only other characters go through ICU (once per thread and character),
    // growing the buffer when their folding is longer.
    const char16_t* read = text.utf16();
    const qsizetype n = text.size();
    out.resize(n);
    char* write = out.data();
    qsizetype length = 0;
    qsizetype i = 0;
    FoldCache& cache = FoldCache::forThisThread();
    // The buffer always has room for the rest of the text as ASCII: out.size() >= length + (n - i).
    while (i < n) {
        const qsizetype asciiRun = lowerAsciiRun(read + i, n - i, write + length);
        i += asciiRun;
        length += asciiRun;
        if (i == n)
            break;
        int width = 1;
        const char32_t c = codePointAt(text, i, &width);
        const QByteArrayView folded = cache.folded(c);
        i += width;
        const qsizetype needed = length + folded.size() + (n - i);
        if (needed > out.size()) {
            out.resize(needed + needed / 8);
            write = out.data();
        }
        for (const char byte : folded)
            write[length++] = byte;
    }
    out.truncate(length);
}

} // namespace kelp::Text
