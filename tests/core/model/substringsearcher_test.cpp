#include "text/substringsearcher.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>

using kelp::SubstringSearcher;

// Needles and texts from a small alphabet of one-, two- and four-byte characters, so matches,
// near-misses and anchors at every position of the needle all occur: the searcher must agree with a
// plain search of the same strings every time.
TEST(SubstringSearcher, AgreesWithAPlainSearchOnRandomTexts) {
    const QString alphabet[] = {QStringLiteral("a"),     QStringLiteral("e"), QStringLiteral("x"),
                                QStringLiteral(" "),     QStringLiteral("é"), QStringLiteral("š"),
                                QString::fromUtf16(u"😀")};
    std::mt19937 random(12345);
    auto randomText = [&](int maxLength) {
        QString text;
        const int length = int(random() % unsigned(maxLength + 1));
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % std::size(alphabet)];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString needle = randomText(4);
        const QString haystack = randomText(30);
        ASSERT_EQ(SubstringSearcher(needle.toUtf8()).foundIn(haystack.toUtf8()), haystack.contains(needle))
            << "needle '" << needle.toStdString() << "' in '" << haystack.toStdString() << "'";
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
}
