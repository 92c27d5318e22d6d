#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString g_root;

QString keyFolder(const QString& key)
{
    QString rel = key;
    rel.replace('\\', '/');
    return QDir(UserSettings::root()).filePath(rel);
}

QString valuesFile(const QString& key) { return QDir(keyFolder(key)).filePath("values.json"); }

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

void UserSettings::setRoot(const QString& folder) { g_root = folder; }

std::optional<QString> UserSettings::read(const QString& key, const QString& name)
{
    if (!QFileInfo(keyFolder(key)).isDir())
        return std::nullopt;
    return readValues(key).value(name).toString();
}

bool UserSettings::write(const QString& key, const QString& name, const QString& value)
{
    if (!QDir().mkpath(keyFolder(key)))
        return false;
    QJsonObject values = readValues(key);
    values.insert(name, value);
    QSaveFile f(valuesFile(key));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(values).toJson());
    return f.commit();
}
