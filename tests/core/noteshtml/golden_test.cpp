// Golden cases: tests/data/noteshtml/md2html/<case>/input.md -> expected.html and
// html2md/<case>/input.html -> expected.md, each case named after what it shows.
// Run with KELP_UPDATE_GOLDEN=1 to write the current output over the expected files for review in git.
#include "noteshtml/noteshtml.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One folder of golden data: direction selects both the file names read and the conversion run,
// and folder holds the full path to the case.
struct GoldenCase {
    QString direction; // "md2html" or "html2md"
    QString name;
    QString folder;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing parameter
// as direction/name rather than as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.direction.toStdString() << "/" << c.name.toStdString();
}

QString readAll(const QString& path) {
    QFile file(path);
    // An unreadable file yields a marker naming its path instead of an empty string, so a missing
    // expected file cannot match an empty conversion result.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

std::vector<GoldenCase> loadCases() {
    std::vector<GoldenCase> cases;
    for (const QString& direction : {QStringLiteral("md2html"), QStringLiteral("html2md")}) {
        const QDir root(QStringLiteral(KELP_TEST_DATA_DIR "/noteshtml/") + direction);
        // Only subfolders count, sorted by name so the cases keep a stable order; a missing root
        // gives no entries at all.
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            cases.push_back({direction, name, root.filePath(name)});
    }
    return cases;
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ConvertsToExpected) {
    const GoldenCase& c = GetParam();
    const bool toHtml = c.direction == u"md2html";
    const QString input =
        readAll(c.folder + (toHtml ? QStringLiteral("/input.md") : QStringLiteral("/input.html")));
    const QString expectedPath =
        c.folder + (toHtml ? QStringLiteral("/expected.html") : QStringLiteral("/expected.md"));
    const QString actual = toHtml ? kelp::NotesHTML::fromMarkdown(input) : kelp::NotesHTML::toMarkdown(input);
    // In update mode the result overwrites the expected file as UTF-8 and the test returns before
    // comparing, so it passes whatever the output was.
    if (qEnvironmentVariableIsSet("KELP_UPDATE_GOLDEN")) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        return;
    }
    EXPECT_EQ(actual.toStdString(), readAll(expectedPath).toStdString()) << c.folder.toStdString();
}

// Test names may hold only letters, digits and underscores, so hyphens in folder names become
// underscores: md2html with case folder lists-nested gives md2html_lists_nested.
INSTANTIATE_TEST_SUITE_P(NotesHTML, Golden, testing::ValuesIn(loadCases()),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                             QString name = param.param.direction + u'_' + param.param.name;
                             name.replace(u'-', u'_');
                             return name.toStdString();
                         });

// With no case folders the parameterised suite has no tests that could fail, so this test checks
// that loading found at least two cases.
TEST(GoldenData, IsPresent) {
    EXPECT_GE(loadCases().size(), 2u) << "no golden cases found under " KELP_TEST_DATA_DIR "/noteshtml";
}

} // namespace
