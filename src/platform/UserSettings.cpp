/*
 * Stores named strings under backslash-separated keys, each key being a folder below the root with
 * one values.json. Reading and writing both turn the key into a folder first, where an empty
 * result means an invalid key, then load the whole JSON object and match names without regard to
 * case. Nothing is cached between calls; only the root override is shared state.
 */
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString g_root;

// Key and value names are case-insensitive, as in the registry, so a key is
// stored under its lower-case path. Empty, "." and ".." parts would name a
// folder outside the key's place and are not keys.
QString keyFolder(const QString& key)
{
    // "Software\Tool" becomes software/tool below the root. A leading, trailing or doubled
    // backslash yields an empty part, so such a key is refused.
    const QStringList parts = key.toLower().split('\\');
    for (const QString& part : parts)
        if (part.isEmpty() || part == "." || part == ".." || part.contains('/'))
            return QString();
    return QDir(UserSettings::root()).filePath(parts.join('/'));
}

QString findName(const QJsonObject& values, const QString& name)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

QString valuesFile(const QString& key)
{
    // Callers check keyFolder first, since an empty folder here would mean the current directory.
    return QDir(keyFolder(key)).filePath("values.json");
}

QJsonObject readValues(const QString& key)
{
    QFile f(valuesFile(key));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

QString UserSettings::root()
{
    if (!g_root.isEmpty())
        return g_root;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("pellmora-user");
}

void UserSettings::setRoot(const QString& folder)
{
    g_root = folder;
}

std::optional<QString> UserSettings::read(const QString& key, const QString& name)
{
    const QString folder = keyFolder(key);
    // A missing key gives nullopt, while an existing key without that name gives an empty string.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QJsonObject values = readValues(key);
    const QString stored = findName(values, name);
    return stored.isEmpty() ? QString() : values.value(stored).toString();
}

bool UserSettings::write(const QString& key, const QString& name, const QString& value)
{
    const QString folder = keyFolder(key);
    if (folder.isEmpty() || name.isEmpty() || !QDir().mkpath(folder))
        return false;
    QJsonObject values = readValues(key);
    const QString stored = findName(values, name);
    // Reusing the stored spelling keeps "Name" and "name" from becoming two entries.
    values.insert(stored.isEmpty() ? name : stored, value);
    QSaveFile f(valuesFile(key));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(values).toJson());
    // commit also fails when the write before it failed, so that result needs no check of its own.
    return f.commit();
}
