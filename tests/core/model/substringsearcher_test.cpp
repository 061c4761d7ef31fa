#include "text/substringscan.h"
#include "text/substringsearcher.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>

using kelp::SubstringSearcher;
namespace Scan = kelp::SubstringScan;

namespace {

// Texts from a small alphabet of one-, two- and four-byte characters, so matches, near-misses and
// agreeing probe bytes occur at every position of the needle and of the vector blocks.
QString randomText(std::mt19937& random, int maxLength) {
    static const QString alphabet[] = {QStringLiteral("a"),     QStringLiteral("e"), QStringLiteral("x"),
                                       QStringLiteral(" "),     QStringLiteral("é"), QStringLiteral("š"),
                                       QString::fromUtf16(u"😀")};
    QString text;
    const int length = int(random() % unsigned(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet[random() % std::size(alphabet)];
    return text;
}

} // namespace

// The searcher, and each width of the scan beneath it this processor can run, must agree with a plain
// search of the same strings every time: short haystacks test the tails, long ones the vector blocks.
TEST(SubstringSearcher, EveryWidthAgreesWithAPlainSearchOnRandomTexts) {
    std::mt19937 random(12345);
    for (int round = 0; round < 30000; ++round) {
        const QString needle = randomText(random, round % 3 == 0 ? 12 : 4);
        const QString haystack = randomText(random, round % 2 == 0 ? 30 : 150);
        const bool expected = haystack.contains(needle);
        const SubstringSearcher searcher(needle.toUtf8());
        const QByteArray bytes = haystack.toUtf8();
        ASSERT_EQ(searcher.foundIn(bytes), expected)
            << "needle '" << needle.toStdString() << "' in '" << haystack.toStdString() << "'";

        const QByteArray n = needle.toUtf8();
        if (n.size() < 2 || bytes.size() < n.size())
            continue;
        const qsizetype candidates = bytes.size() - n.size() + 1;
        // Probe positions of every kind: both ends, the same byte twice, neighbours.
        const qsizetype rare = qsizetype(random() % unsigned(n.size()));
        const qsizetype other = qsizetype(random() % unsigned(n.size()));
        const Scan::Probe probe{n.constData(), n.size(), rare, other};
        ASSERT_EQ(Scan::plain(bytes.constData(), candidates, probe), expected);
        if (Scan::hasSse2()) {
            ASSERT_EQ(Scan::sse2(bytes.constData(), candidates, probe), expected)
                << "needle '" << needle.toStdString() << "' in '" << haystack.toStdString() << "'";
        }
        if (Scan::hasAvx2()) {
            ASSERT_EQ(Scan::avx2(bytes.constData(), candidates, probe), expected)
                << "needle '" << needle.toStdString() << "' in '" << haystack.toStdString() << "'";
        }
    }
}

TEST(SubstringSearcher, FindsAtBothEndsAndNotBeyond) {
    const SubstringSearcher milk("milk");
    EXPECT_TRUE(milk.foundIn("milk"));
    EXPECT_TRUE(milk.foundIn("buy milk"));
    EXPECT_TRUE(milk.foundIn("milkshake"));
    EXPECT_FALSE(milk.foundIn("mil"));
    EXPECT_FALSE(milk.foundIn("mi lk"));
    EXPECT_FALSE(milk.foundIn(""));
    EXPECT_TRUE(SubstringSearcher(QByteArray()).foundIn(""));
    // The last position of a long text, after many whole vector blocks, and a match straddling blocks.
    const QByteArray text = QByteArray(200, 'm') + "milk";
    EXPECT_TRUE(milk.foundIn(text));
    EXPECT_FALSE(milk.foundIn(text.chopped(1)));
    EXPECT_TRUE(milk.foundIn(QByteArray(30, ' ') + "milk" + QByteArray(30, ' ')));
}
