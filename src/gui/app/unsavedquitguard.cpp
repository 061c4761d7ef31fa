/*
 * Decides whether a quit may go ahead while the note store still holds unsaved notes. The
 * constructor filters every event sent to the application object, and a Quit event passes only
 * when mayQuit() agrees. mayQuit() flushes the store and checks its dirty notes; if some remain,
 * it asks through m_ask, which is a modal dialog by default. When the desktop session is ending,
 * nobody is asked: saveOrRecover() runs and the quit goes on.
 */
#include "unsavedquitguard.h"

#include "store/notestore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kelp {

UnsavedQuitGuard::UnsavedQuitGuard(NoteStore& store, std::function<void()> keepOpen, QObject* parent)
    : QObject(parent), m_store(store), m_finalSave(store), m_keepOpen(std::move(keepOpen)),
      m_ask(
          [this](const QString& warning, int unsavedNotes) { return askWithDialog(warning, unsavedNotes); }) {
    // Filtering the application object itself is what lets eventFilter see QEvent::Quit before the
    // quit takes effect.
    QCoreApplication::instance()->installEventFilter(this);
    // The session is ending: nobody is there to answer, and the quit that follows must not wait.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] { m_sessionEnding = true; });
}

bool UnsavedQuitGuard::mayQuit() {
    // m_ask usually runs a modal dialog with its own event loop, so another Quit can arrive and
    // re-enter here. It is refused rather than opening a second question.
    if (m_asking)
        return false; // a second quit while the question is open waits for its answer
    if (m_sessionEnding) {
        saveOrRecover();
        return true;
    }
    // Each pass flushes before it checks, so Try Again really writes again. The loop ends only
    // when no notes are dirty or the choice is something other than tryAgain.
    for (;;) {
        m_store.flush();
        if (m_store.dirtyIDs().isEmpty())
            return true;
        m_asking = true;
        const Choice choice = m_ask(m_store.saveHealth().message(), int(m_store.dirtyIDs().size()));
        m_asking = false;
        switch (choice) {
        case Choice::tryAgain:
            continue;
        case Choice::keepOpen:
            if (m_keepOpen)
                m_keepOpen();
            return false;
        case Choice::quitAnyway:
            saveOrRecover();
            return true;
        }
    }
}

bool UnsavedQuitGuard::eventFilter(QObject* watched, QEvent* event) {
    // Only Quit events addressed to the application are judged. Ignoring the event and returning
    // true keeps it from the application, so the process keeps running.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !mayQuit()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

UnsavedQuitGuard::Choice UnsavedQuitGuard::askWithDialog(const QString& warning, int unsavedNotes) {
    QMessageBox box(m_dialogParent);
    box.setObjectName(QStringLiteral("unsavedQuitDialog"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Kelp"));
    box.setText(unsavedNotes == 1
                    ? QStringLiteral("1 note has changes Kelp could not save.")
                    : QStringLiteral("%1 notes have changes Kelp could not save.").arg(unsavedNotes));
    box.setInformativeText(
        warning + QStringLiteral("\n\nIf you quit anyway, Kelp writes their texts to a file of unsaved notes "
                                 "beside its database, or in your home folder when there is no room there."));
    QPushButton* tryAgain = box.addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    QPushButton* keepOpen = box.addButton(QStringLiteral("Keep Kelp Open"), QMessageBox::RejectRole);
    QPushButton* quitAnyway = box.addButton(QStringLiteral("Quit Anyway"), QMessageBox::DestructiveRole);
    // Stable object names let the box and each of its buttons be found by name.
    tryAgain->setObjectName(QStringLiteral("tryAgain"));
    keepOpen->setObjectName(QStringLiteral("keepOpen"));
    quitAnyway->setObjectName(QStringLiteral("quitAnyway"));
    // Enter retries and Escape keeps Kelp open, so neither key picks the destructive Quit Anyway.
    box.setDefaultButton(tryAgain);
    box.setEscapeButton(keepOpen);
    box.exec();
    if (box.clickedButton() == tryAgain)
        return Choice::tryAgain;
    if (box.clickedButton() == quitAnyway)
        return Choice::quitAnyway;
    return Choice::keepOpen; // also when the dialog was ended from outside (a signal quits anyway)
}

} // namespace kelp
