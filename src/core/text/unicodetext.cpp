#include "unicodetext.h"

#include <QHash>

#include "icuregex.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>

namespace kelp::Text {
namespace {

char32_t codePointAt(QStringView text, qsizetype i, int* width) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    *width = 1;
    return c;
}

char32_t codePointBefore(QStringView text, qsizetype end, int* width) {
    const char16_t c = text[end - 1].unicode();
    if (QChar::isLowSurrogate(c) && end >= 2 && text[end - 2].isHighSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(text[end - 2].unicode(), c);
    }
    *width = 1;
    return c;
}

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

void appendFoldedRun(QStringView run, QString& out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = nfd().normalize(icuAlias(run), status);
    if (U_FAILURE(status)) {
        out += run;
        return;
    }
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (U_GET_GC_MASK(c) & U_GC_M_MASK) {
            i += U16_LENGTH(c);
            continue;
        }
        stripped.append(c);
        i += U16_LENGTH(c);
    }
    stripped.foldCase(U_FOLD_CASE_DEFAULT);
    out += fromIcu(stripped);
}

// The folding of a non-ASCII run, as UTF-8. In prose almost every such run is one character between
// ASCII ones ("é", "ü", "–"), so each single character's folding is remembered.
const QByteArray& foldedRun(QStringView run) {
    thread_local QHash<char16_t, QByteArray> single;
    thread_local QByteArray scratch;
    const auto fold = [](QStringView text) {
        QString folded;
        appendFoldedRun(text, folded);
        return folded.toUtf8();
    };
    if (run.size() == 1 && !QChar::isSurrogate(run.front().unicode())) {
        const char16_t c = run.front().unicode();
        auto found = single.constFind(c);
        if (found == single.constEnd())
            found = single.insert(c, fold(run));
        return *found;
    }
    scratch = fold(run);
    return scratch;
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
    // Built in one buffer sized for the all-ASCII case: ASCII (most of any note) is lower-cased in a
    // tight loop, and only non-ASCII runs go through ICU, growing the buffer when their folding is longer.
    const char16_t* read = text.utf16();
    const qsizetype n = text.size();
    out.resize(n);
    char* write = out.data();
    qsizetype length = 0;
    qsizetype i = 0;
    while (i < n) {
        for (char16_t c; i < n && (c = read[i]) < 0x80; ++i)
            write[length++] = char(c | (unsigned(c - u'A') < 26U ? 0x20 : 0));
        if (i == n)
            break;
        // Decomposition and mark removal never cross an ASCII character (combining class 0), so
        // each non-ASCII run can be folded on its own.
        qsizetype runEnd = i + 1;
        while (runEnd < n && read[runEnd] >= 0x80)
            ++runEnd;
        const QByteArray& folded = foldedRun(text.sliced(i, runEnd - i));
        const qsizetype needed = length + folded.size() + (n - runEnd);
        if (needed > out.size()) {
            out.resize(needed + needed / 8);
            write = out.data();
        }
        std::memcpy(write + length, folded.constData(), std::size_t(folded.size()));
        length += folded.size();
        i = runEnd;
    }
    out.truncate(length);
}

} // namespace kelp::Text
