#pragma once

#include "presentation/placeholder.h"

#include <QWidget>

class QLabel;

namespace kelp {

// A centred stand-in for missing content: a large symbol, a title and a description.
class PlaceholderView : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderView(QWidget* parent = nullptr);

    void setPlaceholder(const Placeholder& placeholder);
    const Placeholder& placeholder() const { return m_placeholder; }
    QString title() const;
    QString description() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateSymbol();

    Placeholder m_placeholder;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace kelp
