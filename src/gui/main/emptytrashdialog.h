#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelp {

// The question before the trash is emptied, as a dialog in the window's own look: a warning symbol,
// the question in bold, what it means below it, and "Cancel" (the default, also Escape) beside the
// destructive "Empty Trash", drawn in red. Window-modal; accepted only through "Empty Trash".
class EmptyTrashDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmptyTrashDialog(QWidget* parent = nullptr);

    QString question() const;
    QString explanation() const;
    QPushButton* emptyButton() const { return m_empty; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_question;
    QLabel* m_explanation;
    QPushButton* m_empty;
    QPushButton* m_cancel;
};

} // namespace kelp
