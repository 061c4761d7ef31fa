#pragma once

#include "presentation/syncbarstate.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kelp {

class ElidedLabel;
class SyncController;
class Spinner;

// The strip at the bottom of the sidebar: the sync status as a symbol (a spinner while syncing) and a
// sentence, and a button that syncs at once. It follows the sync status and last sync time.
class SyncBar : public QWidget {
    Q_OBJECT
public:
    explicit SyncBar(SyncController& sync, QWidget* parent = nullptr);

    const SyncBarState& state() const { return m_state; }
    ElidedLabel* textLabel() const { return m_text; }
    QToolButton* syncButton() const { return m_button; }
    Spinner* spinner() const { return m_spinner; }
    QLabel* symbolLabel() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void updateColours();

    SyncController& m_sync;
    SyncBarState m_state;
    QLabel* m_symbol;
    Spinner* m_spinner;
    ElidedLabel* m_text;
    QToolButton* m_button;
};

} // namespace kelp
