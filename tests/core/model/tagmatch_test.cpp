/*
 * Holds the hand-written tag and heading matchers to the ICU patterns they must equal. singleTagAt
 * and multiTagAt are compared with singleTag and multiTag at every position of random texts.
 * withoutHeadingPrefix is compared with removing every headingPrefix match. Fixed seeds make every
 * failing text repeat from run to run.
 */
#include "model/md.h"
#include "model/tagmatch.h"
#include "text/icuregex.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kelp::IcuRegex;
using kelp::MD::TagMatch;

// The length is drawn from 0 to maxLength inclusive, so empty texts occur too.
QString randomText(std::mt19937& random, const std::vector<QString>& alphabet, int maxLength) {
    QString text;
    const int length = int(random() % unsigned(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet[random() % alphabet.size()];
    return text;
}

// lookingAt anchors the match at `at` but need not reach the end of the text. The result carries
// the whole range and group 1 in TagMatch form, so it compares directly with the hand-written
// answer, and nullopt means no match starts there.
std::optional<TagMatch> regexMatchAt(const IcuRegex& regex, QStringView text, qsizetype at) {
    IcuRegex::Matcher matcher(regex, text);
    if (!matcher.lookingAt(at))
        return std::nullopt;
    return TagMatch{matcher.start(), matcher.end(), matcher.start(1), matcher.end(1)};
}

// The hand-written matchers must answer exactly as the patterns do, at every position of texts full
// of the characters that decide a tag: hash signs, every kind of white space and line end, letters
// and digits inside and outside the BMP, marks, symbols, and lone surrogates.
TEST(TagMatch, AgreesWithThePatternsAtEveryPosition) {
    // "#" is listed twice to make hash signs more frequent. An adjacent U+D800 and U+DC00 form a
    // valid pair, so both paired and lone surrogates occur.
    const std::vector<QString> alphabet = {QStringLiteral("#"),      QStringLiteral("#"),
                                           QStringLiteral(" "),      QStringLiteral("\n"),
                                           QStringLiteral("\t"),     QStringLiteral("\r"),
                                           QStringLiteral("a"),      QStringLiteral("Z"),
                                           QStringLiteral("1"),      QStringLiteral("_"),
                                           QStringLiteral("-"),      QStringLiteral("/"),
                                           QStringLiteral("."),      QString::fromUtf16(u"é"),
                                           QString(QChar(0x00A0)),   QString(QChar(0x2028)),
                                           QString(QChar(0x0301)),   QString(QChar(0x0663)),
                                           QString::fromUtf16(u"😀"), QString::fromUtf16(u"\U0001D400"),
                                           QString(QChar(0xD800)),   QString(QChar(0xDC00))};
    std::mt19937 random(2026);
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, alphabet, 24);
        // Every start position is tried, including positions inside a tag and just after a hash
        // sign.
        for (qsizetype at = 0; at < text.size(); ++at) {
            ASSERT_EQ(kelp::MD::singleTagAt(text, at), regexMatchAt(kelp::MD::singleTag(), text, at))
                << "single at " << at << " in '" << text.toStdString() << "'";
            ASSERT_EQ(kelp::MD::multiTagAt(text, at), regexMatchAt(kelp::MD::multiTag(), text, at))
                << "multi at " << at << " in '" << text.toStdString() << "'";
        }
    }
}

// Replacing every headingPrefix match with an empty view is the reference result. The alphabet
// weights "#" three times and adds form feed, line separator and no-break space to probe what
// counts as space.
TEST(TagMatch, HeadingMarkerRemovalAgreesWithThePattern) {
    const std::vector<QString> alphabet = {
        QStringLiteral("#"),    QStringLiteral("#"),  QStringLiteral("#"),   QStringLiteral(" "),
        QStringLiteral("\t"),   QStringLiteral("a"),  QStringLiteral("\r"),  QStringLiteral("\n"),
        QString(QChar(0x2028)), QString(QChar(0x0C)), QString(QChar(0x00A0))};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const QString line = randomText(random, alphabet, 10);
        ASSERT_EQ(kelp::MD::withoutHeadingPrefix(line),
                  kelp::MD::headingPrefix().replaceAll(line, QStringView()))
            << "'" << line.toStdString() << "'";
    }
}

} // namespace
