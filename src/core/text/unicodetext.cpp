#include "unicodetext.h"

#include <QHash>

#include "icuregex.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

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

// ASCII text has one multi-unit grapheme cluster: CR LF.
bool isPlainAscii(QStringView text) {
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80 || ch.unicode() == u'\r')
            return false;
    }
    return true;
}

icu::BreakIterator& characterIterator() {
    // BreakIterator instances are not thread-safe; one per thread, cloned from a shared prototype.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made)
            qFatal("Cannot create the grapheme cluster iterator");
        return made;
    }();
    return *iterator;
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

// In prose almost every non-ASCII run is one character between ASCII ones ("é", "ü", "–"): remember
// how each such character folds.
const QString& foldedRun(QStringView run) {
    thread_local QHash<char16_t, QString> single;
    thread_local QString scratch;
    if (run.size() == 1 && !QChar::isSurrogate(run.front().unicode())) {
        const char16_t c = run.front().unicode();
        auto found = single.constFind(c);
        if (found == single.constEnd()) {
            QString folded;
            appendFoldedRun(run, folded);
            found = single.insert(c, std::move(folded));
        }
        return *found;
    }
    scratch.clear();
    appendFoldedRun(run, scratch);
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

qsizetype graphemeCount(QStringView text) {
    if (isPlainAscii(text))
        return text.size();
    icu::BreakIterator& it = characterIterator();
    const icu::UnicodeString alias = icuAlias(text);
    it.setText(alias);
    qsizetype count = 0;
    for (int32_t pos = it.first(); (pos = it.next()) != icu::BreakIterator::DONE;)
        ++count;
    return count;
}

QStringView leftGraphemes(QStringView text, qsizetype count) {
    if (count <= 0)
        return text.first(0);
    if (isPlainAscii(text))
        return text.first(std::min(count, text.size()));
    icu::BreakIterator& it = characterIterator();
    const icu::UnicodeString alias = icuAlias(text);
    it.setText(alias);
    int32_t pos = it.first();
    for (qsizetype taken = 0; taken < count; ++taken) {
        const int32_t next = it.next();
        if (next == icu::BreakIterator::DONE)
            return text;
        pos = next;
    }
    return text.first(pos);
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

QString foldForSearch(QStringView text) {
    // Built in one buffer: ASCII runs (most of any note) are lower-cased in place, and only the
    // non-ASCII runs go through ICU.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    const char16_t* read = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && read[i] < 0x80) {
            const char16_t c = read[i++];
            write[length++] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        if (i == n)
            break;
        // Decomposition and mark removal never cross an ASCII character (combining class 0), so
        // each non-ASCII run can be folded on its own.
        qsizetype runEnd = i + 1;
        while (runEnd < n && read[runEnd] >= 0x80)
            ++runEnd;
        const QString& folded = foldedRun(text.sliced(i, runEnd - i));
        if (length + folded.size() + (n - runEnd) > out.size()) {
            out.resize(length + folded.size() + (n - runEnd));
            write = reinterpret_cast<char16_t*>(out.data());
        }
        std::copy(folded.utf16(), folded.utf16() + folded.size(), write + length);
        length += folded.size();
        i = runEnd;
    }
    out.truncate(length);
    return out;
}

} // namespace kelp::Text
