// The editor pane driven through its widgets: placeholder, banners and their buttons, the editor bound
// to the selected note, Pin, the info popover, the More menu and an export that falls short.
#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "main/bannerview.h"
#include "main/editorpane.h"
#include "main/noteinfopopover.h"
#include "main/notemenus.h"
#include "main/noticetoast.h"
#include "main/placeholderview.h"
#include "presentation/notesapplication.h"
#include "samplenotes.h"
#include "testenvironment.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kelp;
using namespace kelp::test;

namespace {

// Builds the window over the sample notes and records each Show in Notes request in shownInNotes
// instead of acting on it.
struct PaneFixture : WindowFixture {
    PaneFixture() : WindowFixture(sampleNotes()) {
        pane().setShowInNotes([this](const QString& appleID) { shownInNotes << appleID; });
    }
    EditorPane& pane() const { return *window->editorPane(); }
    KelpTextView& text() const { return *pane().editor()->textView(); }
    // Changes the store's selection and then settles, so the pane has caught up before a test
    // asserts on it.
    void select(const char* id) {
        store().setSelectedNoteID(QString::fromUtf8(id));
        settle();
    }
    QStringList shownInNotes;
};

// Flattens a menu into its action texts, with "---" for each separator, so a menu's whole order
// compares in one expectation.
QStringList menuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Looks actions up by the object name NoteMenus gives each NoteAction, so the lookup does not hang
// on the visible wording.
QAction* actionFor(const QMenu& menu, NoteAction what) {
    return menu.findChild<QAction*>(NoteMenus::objectName(what));
}

} // namespace

TEST(EditorPane, PlaceholderWithoutANote) {
    PaneFixture f;
    // With no selection the pane shows its placeholder, hides the Pin, Info and More buttons, and
    // has no More menu to offer.
    f.store().setSelectedNoteID(std::nullopt);
    WindowFixture::settle();
    EXPECT_TRUE(f.pane().isShowingPlaceholder());
    EXPECT_EQ(f.pane().placeholder()->title(), QStringLiteral("No Note Selected"));
    EXPECT_EQ(f.pane().placeholder()->description(), QStringLiteral("Pick a note or press Ctrl+N."));
    EXPECT_FALSE(f.pane().pinButton()->isVisible());
    EXPECT_FALSE(f.pane().infoButton()->isVisible());
    EXPECT_FALSE(f.pane().moreButton()->isVisible());
    EXPECT_EQ(f.pane().makeMoreMenu(), nullptr);

    // An identifier that names no note is treated like no selection.
    f.store().setSelectedNoteID(QStringLiteral("no such note"));
    WindowFixture::settle();
    EXPECT_TRUE(f.pane().isShowingPlaceholder());

    // A real note replaces the placeholder, and the editor holds exactly the stored text.
    f.select("S2");
    EXPECT_FALSE(f.pane().isShowingPlaceholder());
    EXPECT_TRUE(f.pane().pinButton()->isVisible());
    EXPECT_EQ(f.text().text(), f.store().note(QStringLiteral("S2"))->text());
}

TEST(EditorPane, BannersAndEditability) {
    PaneFixture f;
    // The attachment wording depends on whether the notes application is available on this
    // machine, so the expected text is chosen at run time.
    const QString attachments =
        NotesApplication::available()
            ? QStringLiteral("This note has images or attachments. Edit it in Apple Notes to keep them safe.")
            : QStringLiteral("This note has images or attachments that Kelp cannot show. It stays read-only "
                             "to keep them safe.");
    f.setReadOnly(QStringLiteral("S3")); // read-only, never linked
    f.setReadOnly(QStringLiteral("S7")); // read-only and linked
    f.setReadOnly(QStringLiteral("S9")); // read-only and in the Trash
    // Each case pairs a note with its expected banner. An empty text means no banner and an
    // editable note.
    struct Case {
        const char* id;
        QString text; // empty: no banner
        QString button;
    };
    const std::vector<Case> cases = {
        {"S2", {}, {}},
        {"S9", QStringLiteral("This note is in the Trash."), QStringLiteral("Restore")},
        {"S3", attachments, {}},
        {"S7", attachments, {}}, // linked, but the notes service has no application to open here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        f.select(c.id);
        BannerView& banner = *f.pane().banner();
        // In every case the banner shows exactly when the note is read-only.
        EXPECT_EQ(banner.isVisible(), !c.text.isEmpty());
        EXPECT_EQ(f.text().isReadOnly(), !c.text.isEmpty());
        if (c.text.isEmpty())
            continue;
        EXPECT_EQ(banner.text(), c.text);
        // Only the Trash banner carries a button, Restore. Both read-only banners have none.
        EXPECT_EQ(banner.actionButton()->isVisible(), !c.button.isEmpty());
        if (!c.button.isEmpty()) {
            EXPECT_EQ(banner.actionButton()->text(), c.button);
        }
    }

    // Typing into a read-only note changes nothing.
    f.select("S3");
    // The keystrokes go to the read-only view, and the stored text must not gain them.
    f.text().setFocus();
    QTest::keyClicks(&f.text(), QStringLiteral("xyz"));
    EXPECT_FALSE(f.store().note(QStringLiteral("S3"))->text().contains(QStringLiteral("xyz")));

    f.select("S9");
    // Restore is clicked through the banner's own button. The settle lets the pane rebuild its
    // banner after the store changes.
    QTest::mouseClick(f.pane().banner()->actionButton(), Qt::LeftButton);
    WindowFixture::settle();
    EXPECT_FALSE(f.store().note(QStringLiteral("S9"))->trashed);
    // Restored yet still read-only: the attachment banner takes over.
    EXPECT_EQ(f.pane().banner()->text(), attachments);
    EXPECT_TRUE(f.text().isReadOnly());
}

TEST(EditorPane, EditorFollowsTheSelectedNote) {
    PaneFixture f;
    f.select("S2");
    f.text().setFocus();
    // Ctrl+End puts the caret at the end of the text, so the typed words follow "#home" and the
    // new tag is parsed into tags().
    QTest::keyClick(&f.text(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&f.text(), QStringLiteral(" #errands"));
    EXPECT_TRUE(f.store().note(QStringLiteral("S2"))->text().endsWith(QStringLiteral("#home #errands")));
    EXPECT_TRUE(f.store().note(QStringLiteral("S2"))->tags().contains(QStringLiteral("errands")));

    // A change made elsewhere (a sync, say) reaches the open editor.
    f.store().updateText(QStringLiteral("S2"), QStringLiteral("# Groceries\nchanged elsewhere"));
    WindowFixture::settle();
    EXPECT_EQ(f.text().text(), QStringLiteral("# Groceries\nchanged elsewhere"));

    // Switching notes loads the other note's text, and S4 is editable.
    f.select("S4");
    EXPECT_EQ(f.text().text(), f.store().note(QStringLiteral("S4"))->text());
    EXPECT_FALSE(f.text().isReadOnly());
}

// The Pin button's text and tooltip both track the selected note's pinned state, and switch back
// to Pin for an unpinned note.
TEST(EditorPane, PinButtonFollowsTheNote) {
    PaneFixture f;
    f.select("S2");
    QToolButton& pin = *f.pane().pinButton();
    EXPECT_EQ(pin.text(), QStringLiteral("Pin"));
    EXPECT_EQ(pin.toolTip(), QStringLiteral("Pin"));
    QTest::mouseClick(&pin, Qt::LeftButton);
    EXPECT_TRUE(f.store().note(QStringLiteral("S2"))->pinned);
    EXPECT_EQ(pin.text(), QStringLiteral("Unpin"));
    EXPECT_EQ(pin.toolTip(), QStringLiteral("Unpin"));
    f.select("S4");
    EXPECT_EQ(pin.text(), QStringLiteral("Pin"));
    EXPECT_EQ(f.pane().infoButton()->toolTip(), QStringLiteral("Note info"));
}

TEST(EditorPane, InfoPopoverStaysOpenAcrossNotes) {
    PaneFixture f;
    f.select("S2");
    NoteInfoPopover& popover = *f.pane().infoPopover();
    // Clicking Info sets showInfo and shows the popover, which has a fixed width of 280.
    QTest::mouseClick(f.pane().infoButton(), Qt::LeftButton);
    WindowFixture::settle();
    EXPECT_TRUE(f.pane().showInfo());
    ASSERT_TRUE(popover.isVisible());
    EXPECT_EQ(popover.width(), 280);
    // The word count is compared with NoteInfo::wordCount of the editor's text, so the expectation
    // follows the sample note's wording.
    EXPECT_EQ(popover.value(QStringLiteral("Words")), QString::number(NoteInfo::wordCount(f.text().text())));
    // S2 has no service link, so the Apple Notes row reads "Only in Kelp".
    EXPECT_EQ(popover.value(QStringLiteral("Apple Notes")), QStringLiteral("Only in Kelp"));
    EXPECT_EQ(popover.value(QStringLiteral("Tags")), QStringLiteral("#home"));

    // The popover stays open when the selection moves, and its rows are refilled for the new note.
    // S7 has no tags, so its Tags row is empty.
    f.select("S7"); // linked, never synced: no stored fingerprint
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(popover.value(QStringLiteral("Apple Notes")), QStringLiteral("Waiting to sync"));
    EXPECT_EQ(popover.value(QStringLiteral("Tags")), QString());

    // The figures follow typing.
    f.store().updateText(QStringLiteral("S7"), QStringLiteral("one two three"));
    EXPECT_EQ(popover.value(QStringLiteral("Words")), QStringLiteral("3"));

    // Hiding the popover from outside must also clear showInfo and uncheck the button, keeping the
    // three in step.
    popover.hide(); // as a click elsewhere closes it
    WindowFixture::settle();
    EXPECT_FALSE(f.pane().showInfo());
    EXPECT_FALSE(f.pane().infoButton()->isChecked());
}

// Export All confirms what it did in a short notice that blocks nothing; the home folder reads "~".
TEST(EditorPane, ExportAllSaysHowManyNotesWentWhere) {
    PaneFixture f;
    const QString folder = makeTempFolder(QStringLiteral("all"));
    // The fixture's platform answers the folder prompt with this temporary folder.
    f.platform.nextFolder = folder;
    const ExportReport report = f.store().exportAll();
    // More than one note is required, so the notice uses the plural wording.
    ASSERT_GT(report.written, 1);
    const NoticeToast* notice = NoticeToast::of(f.pane().window());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), NoticeToast::exportedText(report.written, folder));
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Exported %1 notes to ").arg(report.written)));
    // No modal widget is active, so the notice is not a dialog.
    EXPECT_FALSE(QApplication::activeModalWidget());

    // Worked examples. The home folder followed by "/Notes" reads "~/Notes", and a count of 1
    // takes the singular "note". "/srv/notes/" loses its trailing slash.
    EXPECT_EQ(NoticeToast::exportedText(1, QDir::homePath() + QStringLiteral("/Notes")),
              QStringLiteral("Exported 1 note to ~/Notes"));
    EXPECT_EQ(NoticeToast::exportedText(312, QStringLiteral("/srv/notes/")),
              QStringLiteral("Exported 312 notes to /srv/notes"));
}

TEST(EditorPane, MoreMenuInBothShapes) {
    PaneFixture f;
    // S7 is neither trashed nor pinned, so its More menu has the normal shape, beginning with Pin.
    f.select("S7");
    std::unique_ptr<QMenu> menu = f.pane().makeMoreMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(*menu),
              QStringList({QStringLiteral("Pin"), QStringLiteral("Archive"), QStringLiteral("Duplicate"),
                           QStringLiteral("---"), QStringLiteral("Move to Trash"), QStringLiteral("---"),
                           QStringLiteral("Copy Markdown"), QStringLiteral("Export as Markdown…")}));
    // Copy Markdown puts the stored text on the fixture's clipboard.
    actionFor(*menu, NoteAction::copyMarkdown)->trigger();
    EXPECT_EQ(f.platform.clipboard, f.store().note(QStringLiteral("S7"))->text());
    // It says so, briefly, over the window.
    const NoticeToast* copied = NoticeToast::of(f.pane().window());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isVisible());
    EXPECT_EQ(copied->text(), QStringLiteral("Copied"));

    const QString target =
        QDir(makeTempFolder(QStringLiteral("export"))).filePath(QStringLiteral("receipt.md"));
    // The platform answers the save dialog with this path. saveDialogNames records the file name
    // the dialog was offered.
    f.platform.nextSaveFile = target;
    actionFor(*menu, NoteAction::exportMarkdown)->trigger();
    EXPECT_EQ(f.platform.saveDialogNames, QStringList({QStringLiteral("Scanned receipt.md")}));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the note's text followed by one newline.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), f.store().note(QStringLiteral("S7"))->text() + u'\n');

    actionFor(*menu, NoteAction::trash)->trigger();
    EXPECT_TRUE(f.store().note(QStringLiteral("S7"))->trashed);

    // A trashed note's menu swaps the note actions for Restore and Delete Permanently, and keeps
    // Copy and Export after a separator.
    f.select("S9");
    menu = f.pane().makeMoreMenu();
    EXPECT_EQ(menuTexts(*menu), QStringList({QStringLiteral("Restore"), QStringLiteral("Delete Permanently"),
                                             QStringLiteral("---"), QStringLiteral("Copy Markdown"),
                                             QStringLiteral("Export as Markdown…")}));
    // Deleting permanently removes the note, so the store returns null for it.
    actionFor(*menu, NoteAction::deletePermanently)->trigger();
    EXPECT_EQ(f.store().note(QStringLiteral("S9")), nullptr);
}

TEST(EditorPane, AnExportThatFailsSaysSo) {
    PaneFixture f;
    f.select("S2");
    // A path under folders that do not exist, so the write fails.
    f.platform.nextSaveFile = QStringLiteral("/nonexistent-folder/for-sure/groceries.md");
    std::unique_ptr<QMenu> menu = f.pane().makeMoreMenu();
    actionFor(*menu, NoteAction::exportMarkdown)->trigger();
    WindowFixture::settle();
    QMessageBox* alert = nullptr;
    // Of all the message boxes under the window, the last visible one is taken as the alert.
    for (QMessageBox* box : f.window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            alert = box;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("A note could not be exported."));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Nothing was written."));
    // The details begin with the file name alone, then a colon and the error.
    EXPECT_TRUE(alert->detailedText().startsWith(QStringLiteral("groceries.md: ")));
    alert->accept();

    // A full export with one file that cannot be written names it and counts the rest.
    ExportReport report;
    report.destination = QStringLiteral("/tmp/out");
    report.written = 5;
    report.failures = {
        {QStringLiteral("S1"), QStringLiteral("/tmp/out/Weekly plan.md"), QStringLiteral("Disk full")},
        {QStringLiteral("S2"), QStringLiteral("/tmp/out/Groceries.md"), QStringLiteral("Disk full")}};
    QMessageBox* summary = f.window->reportExportFailure(report);
    EXPECT_EQ(summary->text(), QStringLiteral("2 notes could not be exported."));
    EXPECT_EQ(summary->informativeText(),
              QStringLiteral("5 files were written; the rest are missing from the destination."));
    // Each failure takes one line in the details, with the file name stripped of its folder and
    // followed by its error.
    EXPECT_EQ(summary->detailedText(), QStringLiteral("Weekly plan.md: Disk full\nGroceries.md: Disk full"));
    summary->accept();
}
