/*
 * Keeps the settings as one JSON object in memory, read once at construction, with a separate
 * object of registered defaults that is never saved. Each setValue, and each remove of a key that
 * exists, rewrites the whole file from the stored object. The typed getters return nothing when
 * the value they find has another type, which leaves the choice of fallback to the caller. A file
 * that exists but cannot be opened, does not parse, or parses to something other than an object is
 * renamed aside at construction, and the settings start empty. readOnly shares the same parser but
 * never renames anything.
 */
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

namespace {

enum class ReadStatus { missing, unreadable, corrupt, ok };

ReadStatus readObject(const QString& path, QJsonObject* object, QString* problem) {
    QFile file(path);
    if (!file.exists())
        return ReadStatus::missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return ReadStatus::unreadable;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *problem = parseError.errorString();
        return ReadStatus::corrupt;
    }
    // Valid JSON such as an array or a bare number still counts as damaged, because only an object
    // can hold keys.
    if (!document.isObject()) {
        *problem = QStringLiteral("not a JSON object");
        return ReadStatus::corrupt;
    }
    *object = document.object();
    return ReadStatus::ok;
}

// Renames a damaged file out of the way under a name no earlier set-aside file holds, so a second
// damaged file within the same second is kept as well instead of being overwritten by the next save.
void setAside(const QString& path) {
    // The suffix is the UTC time to the second; when that name is taken, -2, -3 and so on up to
    // -999 are tried in turn.
    const QString stem = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = stem + u'-' + QString::number(n);
    QFile::rename(path, aside);
}

} // namespace

PreferencesFile::PreferencesFile(QString path) : m_path(std::move(path)) {
    // A damaged or unreadable file is kept for a person to look at (the first save would replace it
    // otherwise), and the settings start from the defaults.
    const ReadStatus status = readObject(m_path, &m_values, &m_loadProblem);
    if (status == ReadStatus::corrupt || status == ReadStatus::unreadable)
        setAside(m_path);
}

std::optional<QJsonObject> PreferencesFile::readOnly(const QString& path) {
    QJsonObject object;
    QString ignored;
    if (readObject(path, &object, &ignored) != ReadStatus::ok)
        return std::nullopt;
    return object;
}

void PreferencesFile::registerDefaults(const QJsonObject& defaults) {
    // Registering a key again replaces its earlier default.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QJsonValue PreferencesFile::value(const QString& key) const {
    const auto stored = m_values.constFind(key);
    // A stored value wins even when its type is wrong, so the typed getters then return nothing
    // instead of the default.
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
    // The value stays in memory even when the write below fails, so later reads see it for the
    // rest of the run.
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
    // The folder is made on the first save, since a fresh install has none.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // write leaves the previous file whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace kelp
