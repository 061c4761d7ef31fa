#pragma once

// Readable GoogleTest output for Qt values (otherwise a QString prints as a byte dump).

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList& value, std::ostream* out) {
    *out << "{ ";
    for (const QString& item : value)
        *out << '"' << item.toStdString() << "\" ";
    *out << '}';
}
