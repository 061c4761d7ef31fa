/*
 * Tests TagNode::tree, which turns slash-separated tag paths into a tree sorted level by level,
 * and localizedStandardCompare, which sets that order.
 */
#include "model/tagnode.h"

#include <gtest/gtest.h>

using kelp::TagNode;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Collects only the names of one level, not of the children.
QStringList names(const QList<TagNode>& nodes) {
    QStringList out;
    for (const TagNode& node : nodes)
        out.append(node.name);
    return out;
}

// A leaf carries no children list, not an empty one. A child's path is the full path from the
// root.
TEST(TagTree, NestsAndSortsLevels) {
    const QList<TagNode> roots = TagNode::tree({s(u"work/projects"), s(u"work/admin"), s(u"home")});
    ASSERT_EQ(names(roots), (QStringList{s(u"home"), s(u"work")}));
    EXPECT_FALSE(roots[0].children.has_value()) << "a leaf has no children list at all";
    ASSERT_TRUE(roots[1].children.has_value());
    EXPECT_EQ(names(*roots[1].children), (QStringList{s(u"admin"), s(u"projects")}));
    EXPECT_EQ((*roots[1].children)[1].path, s(u"work/projects"));
}

// Digit runs compare by value, so item2 comes before item10. Case is ignored: "ABC" and "abc"
// compare as 0.
TEST(TagTree, OrdersDigitRunsByValueAndIgnoresCase) {
    EXPECT_EQ(names(TagNode::tree({s(u"item10"), s(u"item2"), s(u"item1")})),
              (QStringList{s(u"item1"), s(u"item2"), s(u"item10")}));
    EXPECT_LT(kelp::localizedStandardCompare(s(u"Apple"), s(u"banana")), 0);
    EXPECT_EQ(kelp::localizedStandardCompare(s(u"ABC"), s(u"abc")), 0);
}

// The empty part of "a//b" is dropped, giving path "a/b". The lone "a" merges with the "a" of the
// other paths instead of forming a second root.
TEST(TagTree, EmptyComponentsAreDroppedAndSharedPrefixesMerge) {
    const QList<TagNode> roots = TagNode::tree({s(u"a//b"), s(u"a/c"), s(u"a")});
    ASSERT_EQ(names(roots), QStringList{s(u"a")});
    ASSERT_TRUE(roots[0].children.has_value());
    EXPECT_EQ(names(*roots[0].children), (QStringList{s(u"b"), s(u"c")}));
    EXPECT_EQ((*roots[0].children)[0].path, s(u"a/b"));
}

} // namespace
