/*
 * Builds the grouped settings forms. SettingsForm is a scrolling column that ends in a stretch,
 * and addSection inserts each FormSection, with an optional header and spacing, just above that
 * stretch. A FormSection stacks its rows in a vertical layout and paints itself as a rounded box.
 * Each row is wrapped in a padded holder and preceded by a hairline when rows already exist.
 * Labels of checkable buttons are linked through an event filter, so clicking the text clicks the
 * button.
 */
#include "settingsform.h"

#include "sliderrow.h"

#include "settingslook.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

namespace kelp {
namespace {

constexpr int kRadius = 8;
constexpr int kRowMargin = 12;
constexpr int kWideFieldLabelWidth = 140;

class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    // The line starts one row margin in from the leading edge, lining up with the row contents,
    // and runs to the trailing edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect().adjusted(kRowMargin, 0, 0, 0), SettingsLook::primaryColor(palette(), 0.1));
    }
};

} // namespace

FormSection::FormSection(QWidget* parent) : QFrame(parent), m_rows(new QVBoxLayout(this)) {
    m_rows->setContentsMargins(0, 2, 0, 2);
    m_rows->setSpacing(0);
}

void FormSection::addSeparatorIfNeeded() {
    // Only rows after the first get a hairline, so none sits above the first row or below the
    // last.
    if (m_rows->count() > 0)
        m_rows->addWidget(new Hairline(this));
}

QLabel* FormSection::addRow(const QString& label, QWidget* field) {
    auto* text = new QLabel(label);
    // The label names its control for screen readers and gives the keyboard a way to it.
    QWidget* control = field;
    // For a SliderRow the buddy and the accessible name go to the slider inside it, not to the
    // row.
    if (auto* slider = qobject_cast<SliderRow*>(field))
        control = slider->slider();
    text->setBuddy(control);
    // A name the caller has already set, such as makeSwitch's, is kept.
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(label);
    addRow(text, field);
    if (auto* button = qobject_cast<QAbstractButton*>(field); button && button->isCheckable())
        linkLabel(text, button);
    return text;
}

void FormSection::addRow(QWidget* leading, QWidget* field) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(leading, 0, Qt::AlignVCenter);
    // Tested on the expand flag, so Expanding, MinimumExpanding and Ignored policies all count as
    // wide.
    if (field->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
        // A wide field (a slider) fills the row; its label gets a common width so such fields line up.
        leading->setMinimumWidth(kWideFieldLabelWidth);
        layout->addWidget(field, 1);
    } else {
        layout->addStretch(1);
        layout->addWidget(field, 0, Qt::AlignVCenter);
    }
    addRow(row);
}

void FormSection::addRow(QWidget* row) {
    addSeparatorIfNeeded();
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(kRowMargin, 7, kRowMargin, 7);
    layout->addWidget(row);
    holder->setMinimumHeight(34);
    m_rows->addWidget(holder);
}

void FormSection::linkLabel(QWidget* label, QAbstractButton* button) {
    m_linkedButtons.insert(label, button);
    label->installEventFilter(this);
}

bool FormSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Unlinked widgets give null and fall through; a release on the label of a disabled button
        // is left unhandled too.
        QAbstractButton* button = m_linkedButtons.value(watched);
        if (button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FormSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset puts the 1-pixel border on whole pixels inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(box, palette().color(QPalette::Base));
    painter.setPen(QPen(SettingsLook::primaryColor(palette(), 0.12), 1.0));
    painter.drawPath(box);
}

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    auto* content = new QWidget(this);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 16, 20, 20);
    m_column->setSpacing(6);
    m_column->addStretch(1);
    SettingsLook::setUpPane(this, content);
}

FormSection* SettingsForm::addSection(const QString& header) {
    // Sections go in before the closing stretch, which keeps them at the top.
    int at = m_column->count() - 1;
    if (at > 0)
        m_column->insertSpacing(at++, 12);
    if (!header.isEmpty()) {
        auto* title = new QLabel(header, widget());
        title->setFont(SettingsLook::headerFont(font()));
        SettingsLook::makeSecondary(title);
        title->setContentsMargins(kRowMargin, 0, 0, 2);
        m_column->insertWidget(at++, title);
    }
    auto* section = new FormSection(widget());
    m_column->insertWidget(at, section);
    return section;
}

QLabel* makeValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SettingsLook::makeSecondary(label);
    return label;
}

} // namespace kelp
