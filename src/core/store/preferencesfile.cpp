#include "preferencesfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace kelp {

QString PreferencesFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kelp/preferences.json");
}

PreferencesFile::PreferencesFile(QString path) : m_path(std::move(path)) {
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadProblem = file.errorString();
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    file.close();
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }
    // Keep the damaged file for a person to look at, and start from the defaults.
    m_loadProblem = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not a JSON object");
    const QString aside =
        m_path + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(m_path, aside);
}

void PreferencesFile::registerDefaults(const QJsonObject& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QJsonValue PreferencesFile::value(const QString& key) const {
    const auto stored = m_values.constFind(key);
    if (stored != m_values.constEnd())
        return *stored;
    return m_defaults.value(key);
}

std::optional<bool> PreferencesFile::boolValue(const QString& key) const {
    const QJsonValue v = value(key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<double> PreferencesFile::numberValue(const QString& key) const {
    const QJsonValue v = value(key);
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<QString> PreferencesFile::stringValue(const QString& key) const {
    const QJsonValue v = value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

bool PreferencesFile::setValue(const QString& key, const QJsonValue& value) {
    m_values.insert(key, value);
    return save();
}

bool PreferencesFile::remove(const QString& key) {
    if (!m_values.contains(key))
        return true;
    m_values.remove(key);
    return save();
}

bool PreferencesFile::save() {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace kelp
