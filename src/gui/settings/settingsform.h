#pragma once

#include <QFrame>
#include <QHash>
#include <QScrollArea>
#include <QString>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kelp {

// One group of a settings form: a rounded box of rows separated by hairlines.
class FormSection : public QFrame {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);

    // A row with `label` at the leading side and `field` at the trailing side; returns the label.
    QLabel* addRow(const QString& label, QWidget* field);
    // The same with a leading widget of the caller's (a label with a badge, say).
    void addRow(QWidget* leading, QWidget* field);
    // A row made by the caller, across the whole width.
    void addRow(QWidget* row);
    // Clicking `label` clicks `button`, as clicking a check box's own text does.
    void linkLabel(QWidget* label, QAbstractButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addSeparatorIfNeeded();

    QVBoxLayout* m_rows;
    QHash<QObject*, QAbstractButton*> m_linkedButtons;
};

// A grouped form: sections, each with an optional header, in a vertically scrolling column.
class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    FormSection* addSection(const QString& header = QString());

private:
    QVBoxLayout* m_column;
};

// A value shown in a form row: right-aligned, in the secondary colour.
QLabel* makeValueLabel(QWidget* parent = nullptr);

} // namespace kelp
