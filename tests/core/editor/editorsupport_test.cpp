/*
 * Tests small helpers for the editor. SafeLink passes only web and mail addresses to the desktop.
 * ReadableColumn works out the side inset of a centred column. EditorText turns line endings into
 * line feeds. TextFinder finds matches ignoring case and cycles through them. SpellingWords checks
 * only prose words, using a highlighted line and a word-list checker.
 */
#include "editor/editortext.h"
#include "editor/highlighter.h"
#include "editor/readablecolumn.h"
#include "editor/safelink.h"
#include "editor/spellchecker.h"
#include "editor/spellingwords.h"
#include "editor/textfinder.h"

#include "qtprinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kelp;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

struct LinkCase {
    const char* target;
    // An empty string marks a target that SafeLink::openable must reject.
    const char* opened; // empty: never handed to the desktop
};

class SafeLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SafeLinkTable, OpensOnlyWebAndMailAddresses) {
    const LinkCase& c = GetParam();
    const std::optional<QUrl> url = SafeLink::openable(QString::fromUtf8(c.target));
    // An empty C string has zero as its first character. The streamed message is only built when
    // the check fails, and then the optional holds a value.
    if (*c.opened == 0)
        EXPECT_FALSE(url) << url->toString().toStdString();
    else
        EXPECT_EQ(url.value_or(QUrl()).toString().toStdString(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SafeLinkTable,
    ::testing::Values(LinkCase{"https://kelp.app/a?b=c#d", "https://kelp.app/a?b=c#d"},
                      LinkCase{"http://example.org", "http://example.org"},
                      LinkCase{"  HTTPS://Kelp.app/X  ", "https://kelp.app/X"},
                      LinkCase{"mailto:me@example.org", "mailto:me@example.org"},
                      LinkCase{"MailTo:me@example.org", "mailto:me@example.org"},
                      LinkCase{"ht\ttps://kelp.app", "https://kelp.app"}, LinkCase{"javascript:alert(1)", ""},
                      LinkCase{"JavaScript:alert(1)", ""}, LinkCase{"java\tscript:alert(1)", ""},
                      LinkCase{"\x01javascript:alert(1)", ""}, LinkCase{"file:///etc/passwd", ""},
                      LinkCase{"data:text/html,<b>x</b>", ""}, LinkCase{"kelp://note/1", ""},
                      LinkCase{"vbscript:msgbox", ""}, LinkCase{"page", ""}, LinkCase{"//evil.example", ""},
                      LinkCase{"https://", ""}, LinkCase{"http:no-host", ""}, LinkCase{"mailto:", ""},
                      LinkCase{"https://exa mple.org", ""}, LinkCase{"", ""}));

TEST(ReadableColumn, InsetsCentreTheColumnWithAMinimum) {
    // At 1200 wide, (1200 - 740) / 2 = 230. At 780 the result would be 20, so the minimum of 32
    // applies instead, as it does for any narrower width.
    EXPECT_EQ(ReadableColumn::sideInset(1200, 740), 230);
    EXPECT_EQ(ReadableColumn::sideInset(780, 740), 32);
    EXPECT_EQ(ReadableColumn::sideInset(300, 740), 32);
    // A change of exactly 0.5 is not enough to change the inset. Anything past 0.5 is.
    EXPECT_FALSE(ReadableColumn::shouldChange(230, 230.5));
    EXPECT_TRUE(ReadableColumn::shouldChange(230, 230.51));
}

TEST(EditorText, LineEndingsBecomeLineFeeds) {
    // CR LF, lone CR, the paragraph separator, and U+FDD0 and U+FDD1 each become a line feed. The
    // line separator and the no-break space stay as they are.
    EXPECT_EQ(EditorText::normalized(u"a\r\nb\rc\u2029d\nE\uFDD0\uFDD1\u2028\u00a0"),
              s(u"a\nb\nc\nd\nE\n\n\u2028\u00a0"));
    // The first CR stands alone and the following CR LF counts as one ending, so the result is two
    // line feeds.
    EXPECT_EQ(EditorText::normalized(u"\r\r\n"), s(u"\n\n"));
}

TEST(TextFinder, FindsEveryMatchIgnoringCaseAndCyclesThroughThem) {
    const QString text = s(u"Milk, milk and MILK; milkmilk");
    // Matches are found ignoring case, and "milkmilk" gives two of them, at 21 and 25. That makes
    // five matches, starting at 0, 6, 15, 21 and 25.
    const std::vector<TextSelection> found = TextFinder::matches(text, u"milk");
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[2], (TextSelection{15, 4}));
    EXPECT_EQ(found[4], (TextSelection{25, 4}));
    // An empty search finds nothing.
    EXPECT_TRUE(TextFinder::matches(text, u"").empty());
    // Going forward from a caret at 0 picks the first match. Going forward from the last match
    // wraps to index 0, and going back from the first wraps to index 4.
    EXPECT_EQ(TextFinder::next(found, {0, 0}, true), 0u);
    EXPECT_EQ(TextFinder::next(found, found[0], true), 1u);
    EXPECT_EQ(TextFinder::next(found, found[4], true), 0u); // wraps to the first
    EXPECT_EQ(TextFinder::next(found, found[1], false), 0u);
    EXPECT_EQ(TextFinder::next(found, found[0], false), 4u); // wraps to the last
    // An empty match list gives no index.
    EXPECT_EQ(TextFinder::next({}, {0, 0}, true), std::nullopt);
}

// A checker for the test: a word is correct only if it is in known, and adding to the dictionary
// inserts it there.
class WordList : public SpellChecker {
public:
    bool isAvailable() const override { return true; }
    bool isCorrect(const QString& word) override { return known.contains(word); }
    QStringList suggestions(const QString&) override { return {}; }
    void addToDictionary(const QString& word) override { known.insert(word); }
    QSet<QString> known{s(u"the"), s(u"don't"), s(u"café")};
};

TEST(SpellingWords, ChecksWordsButNotCodeLinksAddressesOrTags) {
    const QString line =
        s(u"the teh don't café 4th x2 `tehh` [linq](https://u.example) https://w.example #tagg cafe Ctrl+N "
          u"Shift+Retrn");
    const DocumentStyle style = Highlighter::highlight(line);
    WordList checker;
    QStringList marked;
    // misspellings uses the line's style from Highlighter to find which parts are prose, so the
    // line is highlighted first.
    for (const TextSelection& word : SpellingWords::misspellings(line, *style.lines[0], checker))
        marked << line.mid(word.location, word.length);
    EXPECT_EQ(marked, (QStringList{s(u"teh"), s(u"cafe")}));
    checker.addToDictionary(s(u"teh"));
    // Once "teh" is added to the checker, only "cafe" is left.
    EXPECT_EQ(SpellingWords::misspellings(line, *style.lines[0], checker).size(), 1u);
}

} // namespace
