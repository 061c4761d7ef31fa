/*
 * Tests kelp::MD::derive, tags and cleanPreview by comparing them with fixed expected values.
 * derive is checked on every field of Derived, through a table of DeriveCase rows run as a
 * parameterized suite. tags is checked through a second table of TagCase rows. Separate tests
 * cover the 240-character preview limit, tag order in a realistic note, and the single-prefix rule
 * of cleanPreview. Each row's name becomes its test name through the generator lambdas, so names
 * must be unique and hold only letters, digits and underscores.
 */
#include "model/md.h"

#include <gtest/gtest.h>

using kelp::MD::derive;

namespace {

// One row of the derive table: the input text and what each field of Derived must be for it. name
// only labels the generated test.
struct DeriveCase {
    const char* name;
    QString text;
    QString title;
    QString preview;
    QStringList tags;
    bool hasOpenTodo;
    bool isBlank;
};

// Builds a QString from a char16_t literal, so expectations with non-ASCII spaces, flags or
// accents are written exactly as UTF-16 code units.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

class DeriveTable : public ::testing::TestWithParam<DeriveCase> {};

// Each field is compared on its own, so a failing row reports which field differs rather than a
// single mismatch.
TEST_P(DeriveTable, DerivesEveryField) {
    const DeriveCase& c = GetParam();
    const kelp::MD::Derived d = derive(c.text);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.preview, c.preview);
    EXPECT_EQ(d.tags, c.tags);
    EXPECT_EQ(d.hasOpenTodo, c.hasOpenTodo);
    EXPECT_EQ(d.isBlank, c.isBlank);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DeriveTable,
    ::testing::Values(
        DeriveCase{"empty", s(u""), s(u""), s(u""), {}, false, true},
        DeriveCase{"leadingBlankLines", s(u"\n\n   \n# Groceries\n- [ ] milk"), s(u"Groceries"), s(u"milk"), {}, true,
                   false},
        DeriveCase{"tagInTitleKeepsHash", s(u"#ideas for later"), s(u"#ideas for later"), s(u""), {s(u"ideas")},
                   false, false},
        DeriveCase{"lonelyHashTitle", s(u"#\nsecond line"), s(u""), s(u"second line"), {}, false, false},
        DeriveCase{"fenceHidesTagsNotPreview", s(u"Title\n```\n- [ ] inside\n#code\n```"), s(u"Title"),
                   s(u"inside #code"), {}, true, false},
        DeriveCase{"nestedHeadingMarks", s(u"# # Notes"), s(u"Notes"), s(u""), {}, false, false},
        DeriveCase{"boldTitle", s(u"## **Big** day"), s(u"Big day"), s(u""), {}, false, false},
        DeriveCase{"tickedTodoDoesNotCount", s(u"T\n- [x] done\n* [X] also"), s(u"T"), s(u"done [X] also"), {},
                   false, false},
        DeriveCase{"previewCleaning", s(u"T\n> quote\n---\n***\n___\n- [ ] **bold** ==mark==\n+ [ ] plus"), s(u"T"),
                   s(u"quote ___ bold mark [ ] plus"), {}, true, false},
        DeriveCase{"onlyHeadingMark", s(u"# \n\n#ideas"), s(u""), s(u"#ideas"), {s(u"ideas")}, false, true},
        DeriveCase{"multiWordTagNotBlank", s(u"# \n\n#reading list#"), s(u""), s(u"#reading list#"),
                   {s(u"reading list")}, false, false},
        // Windows line endings read line by line, like line feeds.
        DeriveCase{"crlfLines", s(u"# Shopping\r\n- [ ] eggs\r\n#home\r\n"), s(u"Shopping"), s(u"eggs #home"),
                   {s(u"home")}, true, false},
        DeriveCase{"loneCarriageReturnStays", s(u"a\rb"), s(u"a\rb"), s(u""), {}, false, false},
        DeriveCase{"unicodeSpacesTrimmed", s(u"\u3000\u00a0Title\u2003\nbody"), s(u"Title"), s(u"body"), {}, false,
                   false}),
    [](const ::testing::TestParamInfo<DeriveCase>& param) { return std::string(param.param.name); });

// One hundred lines of at least 15 characters each, joined by single spaces, run far past 240, so
// the preview must be cut. The prefix check shows line breaks become single spaces.
TEST(Derive, PreviewStopsAtTwoHundredFortyCharacters) {
    QString text = QStringLiteral("Title");
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("\nline %1 of text").arg(i);
    const kelp::MD::Derived d = derive(text);
    EXPECT_EQ(d.preview.size(), 240);
    EXPECT_TRUE(d.preview.startsWith(QStringLiteral("line 0 of text line 1 of text")));
}

TEST(Derive, PreviewCountsGraphemeClustersNotCodeUnits) {
    // Each flag is four UTF-16 code units but one character.
    QString flags;
    // Three hundred flags exceed the limit, so the cut falls after 240 clusters.
    for (int i = 0; i < 300; ++i)
        flags += s(u"🇫🇷");
    const kelp::MD::Derived d = derive(QStringLiteral("T\n") + flags);
    // 240 clusters of 4 code units each make 960 units. A cut by code units would give 240
    // instead.
    EXPECT_EQ(d.preview.size(), 240 * 4);
}

// One row of the tag table: the input text and the exact ordered list tags must return.
struct TagCase {
    const char* name;
    QString text;
    QStringList tags;
};

class TagTable : public ::testing::TestWithParam<TagCase> {};

// The lists are compared in order. The rows show that multi-word tags come before single-word
// ones, and that tags equal after lower-casing and trimming slashes appear once.
TEST_P(TagTable, FindsTags) {
    EXPECT_EQ(kelp::MD::tags(GetParam().text), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TagTable,
    ::testing::Values(TagCase{"caseAndSlashesCollapse", s(u"Plan #Work and #work/"), {s(u"work")}},
                      TagCase{"multiWordFirst", s(u"#ideas then #reading list# and #ideas"),
                              {s(u"reading list"), s(u"ideas")}},
                      TagCase{"multiWordHidesItsFirstWord", s(u"#reading list# and #ideas"),
                              {s(u"reading list"), s(u"ideas")}},
                      TagCase{"closedSingleWord", s(u"#solo#"), {s(u"solo")}},
                      TagCase{"hashInsideWord", s(u"email me at a#b, C# is fun"), {}},
                      TagCase{"headingsAreNotTags", s(u"# Heading\n## Heading"), {}},
                      TagCase{"digits", s(u"#1"), {s(u"1")}},
                      TagCase{"slashesTrimmed", s(u"#/a/b/ and #//"), {s(u"a/b")}},
                      TagCase{"notAcrossLines", s(u"#two\nlines#"), {s(u"two")}},
                      TagCase{"unicodeLetters", s(u"#Çafé #ΣΟΦΙΑ #日本"), {s(u"çafé"), s(u"σοφια"), s(u"日本")}},
                      TagCase{"innerSpacingKept", s(u"#big   idea#"), {s(u"big   idea")}},
                      TagCase{"afterTabAndNewline", s(u"x\t#a\n#b"), {s(u"a"), s(u"b")}}),
    [](const ::testing::TestParamInfo<TagCase>& param) { return std::string(param.param.name); });

// Tags keep their order of first appearance. The full stop after "#tags" is left out, the inner
// slash of "#work/projects" is kept, and the unticked box sets hasOpenTodo.
TEST(Derive, WelcomeStyleTextDerivesTagsInOrder) {
    const QString text = s(u"# Welcome\n\nOrganize with #tags.\n- [ ] Add #ideas or #work/projects\n- [x] done");
    const kelp::MD::Derived d = derive(text);
    EXPECT_EQ(d.tags, (QStringList{s(u"tags"), s(u"ideas"), s(u"work/projects")}));
    EXPECT_TRUE(d.hasOpenTodo);
}

// Only one leading marker is removed. In "* [X] upper" the bullet goes but the upper-case box
// stays, and inline markup such as underscores, strikes, code and links is left as written.
TEST(CleanPreview, RemovesOnlyTheFirstMatchingPrefix) {
    EXPECT_EQ(kelp::MD::cleanPreview(s(u"- - item")), s(u"- item"));
    EXPECT_EQ(kelp::MD::cleanPreview(s(u"> ## quoted heading")), s(u"quoted heading"));
    EXPECT_EQ(kelp::MD::cleanPreview(s(u"* [X] upper")), s(u"[X] upper"));
    EXPECT_EQ(kelp::MD::cleanPreview(s(u"_under_ ~~strike~~ `code` [l](u)")), s(u"_under_ ~~strike~~ `code` [l](u)"));
}

} // namespace
