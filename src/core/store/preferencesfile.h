#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace kelp {

// A typed key-value file: a JSON object in which strings, numbers and bools keep their types from
// one process to the next. Every assignment writes the whole file atomically; nothing is written
// before the first assignment. Registered defaults live only in memory.
class PreferencesFile {
public:
    // The file in the XDG config folder "Kelp".
    static QString defaultPath();

    explicit PreferencesFile(QString path);

    // The JSON object stored at `path`, read without changing anything on disk; nothing when the
    // file is missing, unreadable or not a JSON object.
    static std::optional<QJsonObject> readOnly(const QString& path);

    const QString& path() const { return m_path; }
    // Why the file on disk could not be read (it was set aside), or empty.
    const QString& loadProblem() const { return m_loadProblem; }

    void registerDefaults(const QJsonObject& defaults);

    // The stored value, else the registered default, else an undefined value.
    QJsonValue value(const QString& key) const;
    bool contains(const QString& key) const { return m_values.contains(key); }

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> numberValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;

    // Stores and writes through. Returns false when the file could not be written.
    bool setValue(const QString& key, const QJsonValue& value);
    bool remove(const QString& key);

private:
    bool save();

    QString m_path;
    QJsonObject m_values;
    QJsonObject m_defaults;
    QString m_loadProblem;
};

} // namespace kelp
