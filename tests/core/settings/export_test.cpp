/*
 * Tests the export of notes as Markdown files: NoteExport::safeFileName turns a title into a file
 * name, uniqueFileNames adds " 2", " 3" suffixes for names that clash regardless of case, and
 * NoteStore's exportAll, exportSelected, copyMarkdown and showDataFolder use those names. The
 * fixture's platform object supplies the answers of the folder and save dialogs and records the
 * prompts, the clipboard, revealed folders and applied icons, so each test sets an answer, calls
 * the store and reads back what was recorded and what landed on disk. Written files are checked
 * byte for byte and by modification time.
 */
#include "settingsfixture.h"
#include "store/noteexport.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// A file that cannot be opened reads as "<missing>", so an absent file fails a comparison with a
// readable value instead of matching empty bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden files are listed too, and the sort is by name with upper case before lower, which is why
// "ideas 2.md" follows "Untitled.md" below.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

} // namespace

// Each forbidden character becomes '-' on its own, a title that is empty or only whitespace (the
// ideographic space included) becomes "Untitled", surrounding whitespace is trimmed, a leading dot
// stays, and the result is cut to 80 characters.
TEST(SafeFileName, ReplacesTrimsFallsBackAndCuts) {
    // A hundred characters, so the expected name is the first 80.
    const QString hundred = repeated(QStringLiteral("abcdefghij"), 10);
    const QString thumbs = QStringLiteral("👍🏽"); // one character of four UTF-16 units
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        {QStringLiteral("Q3: plan/budget?"), QStringLiteral("Q3- plan-budget-")},
        {QStringLiteral("/"), QStringLiteral("-")},
        {QStringLiteral("a/\\:?%*|\"<>b"), QStringLiteral("a----------b")},
        {QStringLiteral("//"), QStringLiteral("--")}, // runs are not merged
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral(" \t\u3000 "), QStringLiteral("Untitled")},
        {QStringLiteral("  Groceries \t"), QStringLiteral("Groceries")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {hundred, hundred.left(80)},
        {QStringLiteral("x").repeated(79) + thumbs + QStringLiteral("tail"),
         QStringLiteral("x").repeated(79) + thumbs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteExport::safeFileName(c.title), c.expected) << c.title.toStdString();
}

// The suffix number is the title's position among the clashing ones, so a third "ideas" gets " 3";
// in the numbered case "plan" would become "plan 2", which clashes with "Plan 2" regardless of
// case, so it moves on to "plan 3"; long titles are cut to 80 first and the suffix is added after
// the cut.
TEST(SafeFileName, NamesAreUniqueWithinOneExportRegardlessOfCase) {
    const QString eighty = repeated(QStringLiteral("0123456789"), 8);
    const struct {
        const char* name;
        QStringList titles;
        QStringList expected;
    } cases[] = {
        {"case-insensitive duplicates",
         {QStringLiteral("Ideas"), QStringLiteral("ideas"), QStringLiteral("IDEAS")},
         {QStringLiteral("Ideas.md"), QStringLiteral("ideas 2.md"), QStringLiteral("IDEAS 3.md")}},
        {"empty titles",
         {QString(), QString(), QString()},
         {QStringLiteral("Untitled.md"), QStringLiteral("Untitled 2.md"), QStringLiteral("Untitled 3.md")}},
        {"long titles",
         {eighty + QStringLiteral("tail one"), eighty + QStringLiteral("tail two")},
         {eighty + QStringLiteral(".md"), eighty + QStringLiteral(" 2.md")}},
        {"a numbered title taken first",
         {QStringLiteral("Plan 2"), QStringLiteral("Plan"), QStringLiteral("plan")},
         {QStringLiteral("Plan 2.md"), QStringLiteral("Plan.md"), QStringLiteral("plan 3.md")}},
        {"non-ASCII case",
         {QStringLiteral("Ärger"), QStringLiteral("ärger")},
         {QStringLiteral("Ärger.md"), QStringLiteral("ärger 2.md")}},
        {"same after replacement",
         {QStringLiteral("a/b"), QStringLiteral("a:b")},
         {QStringLiteral("a-b.md"), QStringLiteral("a-b 2.md")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteExport::uniqueFileNames(c.titles), c.expected) << c.name;
}

// Five notes are added; the trashed one is skipped and the archived one is written, so four files
// are expected, the empty note as Untitled.md and "# ideas" as "ideas 2.md" because it clashes
// with "Ideas".
TEST(ExportAll, WritesEveryNoteNotInTheTrashAsItsTextEndedByALineFeed) {
    SettingsFixture f;
    f.launchEmpty();
    const QString plain = QStringLiteral("# Ideas\n\nfirst");
    const QString unicode = QStringLiteral("# ideas\r\nCafé 👍🏽 \u00a0end\n");
    f.addNote(plain);
    f.addNote(unicode);
    const QString archived = f.addNote(QStringLiteral("# Old\nkept"));
    f.store->toggleArchive(archived);
    const QString trashed = f.addNote(QStringLiteral("# Gone"));
    f.store->trash(trashed);
    f.addNote(QString());

    const QString folder = makeTempFolder(QStringLiteral("export"));
    f.platform.nextFolder = folder;
    // A file already there under an exported name is replaced; other files are left alone.
    QFile(folder + QStringLiteral("/Ideas.md")).open(QIODevice::WriteOnly);
    QFile stale(folder + QStringLiteral("/Ideas.md"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The stale text is longer than the note, so a write that did not truncate would leave
    // trailing bytes and fail the comparison below.
    stale.write("stale text that is longer than the note");
    stale.close();
    QFile other(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    QSignalSpy exported(f.store.get(), &NoteStore::notesExported);
    const ExportReport report = f.store->exportAll();

    // The folder chooser is asked exactly once, with the prompt Export Here.
    EXPECT_EQ(f.platform.folderPrompts, QStringList{QStringLiteral("Export Here")});
    ASSERT_EQ(exported.count(), 1); // for the confirmation the window shows
    // The signal's first argument carries the same report that exportAll returns.
    EXPECT_EQ(exported.front().front().value<ExportReport>().written, 4);
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(report.written, 4);
    // Gone is absent because it is in the trash, and notes.txt, which was already there, is
    // untouched.
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("Ideas.md"), QStringLiteral("Old.md"),
                                            QStringLiteral("Untitled.md"), QStringLiteral("ideas 2.md"),
                                            QStringLiteral("notes.txt")}));
    // A line feed ends every file; a text that already ends with one gets no second.
    EXPECT_EQ(contents(folder + QStringLiteral("/Ideas.md")), plain.toUtf8() + '\n');
    // The text already ends with a line feed, so its bytes come back unchanged, the \r\n inside
    // included.
    EXPECT_EQ(contents(folder + QStringLiteral("/ideas 2.md")), unicode.toUtf8());
    EXPECT_EQ(contents(folder + QStringLiteral("/Old.md")), QByteArray("# Old\nkept\n"));
    EXPECT_EQ(contents(folder + QStringLiteral("/Untitled.md")), QByteArray("\n"));
    // Each file carries its note's modification time.
    std::vector<const Note*> kept;
    QStringList titles;
    for (const Note& note : f.store->notes()) {
        if (!note.trashed) {
            kept.push_back(&note);
            titles << note.displayTitle();
        }
    }
    const QStringList names = NoteExport::uniqueFileNames(titles);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(QFileInfo(folder + u'/' + names[qsizetype(i)]).lastModified(),
                  dateTimeFromTimestamp(kept[i]->modified))
            << names[qsizetype(i)].toStdString();
    // After an export with a folder the folder is revealed once.
    EXPECT_EQ(f.platform.revealed, QStringList{folder});
}

// Both no answer and an empty path count as cancelling: no destination, nothing written, nothing
// revealed.
TEST(ExportAll, CancellingTheFolderChooserDoesNothing) {
    SettingsFixture f;
    f.launchEmpty();
    f.addNote(QStringLiteral("# A"));
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(QString())}) {
        f.platform.nextFolder = answer;
        const ExportReport report = f.store->exportAll();
        EXPECT_TRUE(report.destination.isEmpty());
        EXPECT_EQ(report.written, 0);
    }
    EXPECT_TRUE(f.platform.revealed.isEmpty());
}

// Two of four notes fail, and the report lists failures in note order, tooLong before blocked;
// safeFileName keeps all 80 emoji since they count as 80 characters, giving 320 bytes of name
// before ".md".
TEST(ExportAll, NotesThatCannotBeWrittenAreReportedOnceAndTheRestGoOn) {
    SettingsFixture f;
    f.launchEmpty();
    const QString first = f.addNote(QStringLiteral("# First"));
    // 80 four-byte characters make a file name longer than file systems allow.
    const QString tooLong = f.addNote(QStringLiteral("# ") + QStringLiteral("🌊").repeated(80));
    // A folder already holding this name cannot be replaced by a file.
    const QString blocked = f.addNote(QStringLiteral("# Blocked"));
    const QString last = f.addNote(QStringLiteral("# Last"));

    const QString folder = makeTempFolder(QStringLiteral("export"));
    QDir(folder).mkdir(QStringLiteral("Blocked.md"));
    f.platform.nextFolder = folder;
    QSignalSpy failed(f.store.get(), &NoteStore::exportFailed);

    const ExportReport report = f.store->exportAll();

    EXPECT_EQ(report.written, 2);
    ASSERT_EQ(report.failures.size(), 2);
    EXPECT_EQ(report.failures[0].noteID, tooLong);
    EXPECT_EQ(report.failures[1].noteID, blocked);
    EXPECT_EQ(report.failures[1].path, folder + QStringLiteral("/Blocked.md"));
    for (const ExportReport::Failure& failure : report.failures)
        EXPECT_FALSE(failure.reason.isEmpty());
    // exportFailed fires once for the whole export and carries every failure, not once per note.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.front().front().value<ExportReport>().failures, report.failures);
    EXPECT_EQ(contents(folder + QStringLiteral("/First.md")), QByteArray("# First\n"));
    EXPECT_EQ(contents(folder + QStringLiteral("/Last.md")), QByteArray("# Last\n"));
    // The folder is revealed even though some notes failed.
    EXPECT_EQ(f.platform.revealed, QStringList{folder});
    // first and last are checked through their files' contents only.
    Q_UNUSED(first);
    Q_UNUSED(last);
}

TEST(ExportAll, AFolderThatCannotTakeFilesFailsForEveryNote) {
    SettingsFixture f;
    f.launchEmpty();
    f.addNote(QStringLiteral("# One"));
    f.addNote(QStringLiteral("# Two"));
    // A regular file where the folder should be: nothing can be created inside it.
    const QString notAFolder = makeTempFolder(QStringLiteral("export")) + QStringLiteral("/file");
    // Opening the QFile for writing creates an empty regular file at that path.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    f.platform.nextFolder = notAFolder;

    const ExportReport report = f.store->exportAll();
    EXPECT_EQ(report.written, 0);
    // Each note fails on its own, one failure per note, and any failure makes succeeded() false.
    EXPECT_EQ(report.failures.size(), 2);
    EXPECT_FALSE(report.succeeded());
}

// The save dialog is offered the safeFileName of the title plus ".md", but the file is written
// where the dialog answers, and a single-note export reveals nothing.
TEST(ExportSelected, SavesTheSelectedNoteUnderTheChosenPath) {
    SettingsFixture f;
    f.launchEmpty();
    const QString id = f.addNote(QStringLiteral("# Q3: plan/budget?\n\nnumbers"));
    f.store->setSelectedNoteID(id);
    const QString path = makeTempFolder(QStringLiteral("save")) + QStringLiteral("/chosen.md");
    f.platform.nextSaveFile = path;

    const ExportReport report = f.store->exportSelected();

    EXPECT_EQ(f.platform.saveDialogNames, QStringList{QStringLiteral("Q3- plan-budget-.md")});
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(contents(path), QByteArray("# Q3: plan/budget?\n\nnumbers\n"));
    EXPECT_TRUE(f.platform.revealed.isEmpty());
}

// Without a selection no dialog opens and nothing is written; with a selection but no path chosen
// the dialog opens once and the result has no destination yet still counts as succeeded.
TEST(ExportSelected, DoesNothingWithoutASelectionOrAChosenPath) {
    SettingsFixture f;
    f.launchEmpty();
    f.store->setSelectedNoteID(std::nullopt);
    f.platform.nextSaveFile = makeTempFolder(QStringLiteral("save")) + QStringLiteral("/never.md");
    EXPECT_EQ(f.store->exportSelected().written, 0);
    EXPECT_TRUE(f.platform.saveDialogNames.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(*f.platform.nextSaveFile));

    f.store->setSelectedNoteID(f.addNote(QStringLiteral("# Kept")));
    f.platform.nextSaveFile.reset();
    const ExportReport cancelled = f.store->exportSelected();
    EXPECT_EQ(f.platform.saveDialogNames.size(), 1);
    EXPECT_TRUE(cancelled.destination.isEmpty());
    EXPECT_TRUE(cancelled.succeeded());
}

// The missing parent folders are not created, so the write fails; the failure names the note, and
// exportFailed fires once.
TEST(ExportSelected, AFailedWriteIsReported) {
    SettingsFixture f;
    f.launchEmpty();
    const QString id = f.addNote(QStringLiteral("# Note"));
    f.store->setSelectedNoteID(id);
    f.platform.nextSaveFile = makeTempFolder(QStringLiteral("save")) + QStringLiteral("/missing/dir/note.md");
    QSignalSpy failed(f.store.get(), &NoteStore::exportFailed);

    const ExportReport report = f.store->exportSelected();
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures.front().noteID, id);
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(failed.count(), 1);
}

// With no selection the clipboard keeps its earlier text and markdownCopied is not sent; with one
// the raw note text, checklist and emoji unchanged, replaces it and the signal fires once.
TEST(CopyMarkdown, PutsTheSelectedTextOnTheClipboardOnly) {
    SettingsFixture f;
    f.launchEmpty();
    f.store->setSelectedNoteID(std::nullopt);
    f.platform.clipboard = QStringLiteral("earlier");
    QSignalSpy copied(f.store.get(), &NoteStore::markdownCopied);
    f.store->copyMarkdown();
    EXPECT_EQ(f.platform.clipboard, QStringLiteral("earlier"));
    EXPECT_EQ(copied.count(), 0);

    const QString text = QStringLiteral("# Title\n- [ ] task **bold** 👍🏽");
    f.store->setSelectedNoteID(f.addNote(text));
    f.store->copyMarkdown();
    EXPECT_EQ(f.platform.clipboard, text);
    EXPECT_EQ(copied.count(), 1);
}

// The folder revealed is the fixture's data folder.
TEST(ShowDataFolder, RevealsTheDataFolder) {
    SettingsFixture f;
    f.launchEmpty();
    f.store->showDataFolder();
    EXPECT_EQ(f.platform.revealed, QStringList{f.dataFolder});
}
