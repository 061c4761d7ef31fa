#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelp {

// The editor's find bar: a search field, the match count, previous and next, and a close button.
// Return goes to the next match, Shift+Return to the previous one, Escape closes the bar.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString query() const;
    // Shows the bar with the field focused and its text selected.
    void open(const QString& query = QString());
    // "3 of 12", "No matches", or nothing for an empty query.
    void setMatchCount(int current, int total);
    QString matchCountText() const;
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    void queryChanged(const QString& query);
    void nextRequested(bool forward);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();

    QLineEdit* m_field;
    QLabel* m_count;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_done;
};

} // namespace kelp
