#pragma once

#include "store/finalsave.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kelp {

class NoteStore;

// Stands between a quit and notes that could not be saved. A quit a person asked for (the Quit
// item, closing the last window) first tries once more; when notes still cannot be written it asks:
// try again, keep Kelp open, or quit anyway. Ends nobody is asked about (a signal, the session
// ending, the display going away) try once more and then put the unsaved texts in a recovery file,
// as quitting anyway does.
class UnsavedQuitGuard : public QObject {
    Q_OBJECT
public:
    enum class Choice { tryAgain, keepOpen, quitAnyway };
    // Asks the person; gets the warning and the number of unsaved notes.
    using Ask = std::function<Choice(const QString& warning, int unsavedNotes)>;

    // Watches the application's quit requests from now on. `keepOpen` runs when the person chooses
    // to stay (the window may already be closed).
    UnsavedQuitGuard(NoteStore& store, std::function<void()> keepOpen, QObject* parent = nullptr);

    void setAsk(Ask ask) { m_ask = std::move(ask); }
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // One more try, then the recovery file for whatever is still unsaved.
    FinalSave::Outcome saveOrRecover() { return m_finalSave.run(); }

    // True when the quit may go on: everything is saved, or the person chose to quit anyway.
    bool mayQuit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Choice askWithDialog(const QString& warning, int unsavedNotes);

    NoteStore& m_store;
    FinalSave m_finalSave;
    std::function<void()> m_keepOpen;
    Ask m_ask;
    QWidget* m_dialogParent = nullptr;
    bool m_asking = false;
    bool m_sessionEnding = false;
};

} // namespace kelp
