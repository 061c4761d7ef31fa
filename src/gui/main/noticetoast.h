#pragma once

#include <QLabel>
#include <QTimer>

namespace kelp {

// A short message that confirms something done out of sight ("Copied", "Exported 312 notes to …"):
// a rounded label floating at the bottom of a window for a few seconds. It blocks nothing and takes
// no focus; a newer message replaces the one showing.
class NoticeToast : public QLabel {
    Q_OBJECT
public:
    // Shows `text` over `window` (the application's active window when there is one).
    static NoticeToast* show(QWidget* window, const QString& text);
    // The toast of a window, when one was ever shown there.
    static NoticeToast* of(QWidget* window);

    // "Exported 1 note to ~/Notes", "Exported 312 notes to /srv/notes": the home folder as "~".
    static QString exportedText(int count, const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NoticeToast(QWidget* window);
    void place();

    QTimer m_hide;
};

} // namespace kelp
