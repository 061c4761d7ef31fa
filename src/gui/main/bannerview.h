#pragma once

#include "presentation/banner.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kelp {

// The strip above the editor saying why the note cannot be edited: the symbol in the accent colour,
// the message, and at most one small button, on a faint wash of the accent colour.
class BannerView : public QWidget {
    Q_OBJECT
public:
    explicit BannerView(QWidget* parent = nullptr);

    void setBanner(const Banner& banner);
    const Banner& banner() const { return m_banner; }
    QString text() const;
    QPushButton* actionButton() const { return m_action; }

Q_SIGNALS:
    void actionTriggered(kelp::Banner::Action action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSymbol();

    Banner m_banner;
    QLabel* m_symbol;
    QLabel* m_text;
    QPushButton* m_action;
};

} // namespace kelp
