#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace {

struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool bom = false;
};

Lines load(const QString& path)
{
    Lines out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        out.bom = true;
        bytes.remove(0, 3);
    }
    if (bytes.contains("\r\n"))
        out.eol = QStringLiteral("\r\n");
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return out;
    out.lines = text.split('\n');
    // A final line break does not start another line.
    if (out.lines.last().isEmpty())
        out.lines.removeLast();
    for (QString& line : out.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return out;
}

// The section name of a header line, or nothing for any other line.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype end = t.indexOf(']');
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<QString> keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty() || key.startsWith(';'))
        return std::nullopt;
    return key;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and one of its keys stand: the header's line, the key's
// line (-1 when absent) and the line after the section's last key.
struct Place {
    int header = -1;
    int keyLine = -1;
    int insertAt = -1;
};

Place locate(const QStringList& lines, const QString& section, const QString& key)
{
    Place p;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i])) {
            if (inside)
                break; // only the first section of that name counts
            if (sameName(*name, section)) {
                inside = true;
                p.header = i;
                p.insertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (const auto k = keyOf(lines[i])) {
            p.insertAt = i + 1;
            if (p.keyLine < 0 && sameName(*k, key))
                p.keyLine = i;
        }
    }
    return p;
}

std::optional<QString> find(const QString& path, const QString& section, const QString& key)
{
    const Lines file = load(path);
    const Place p = locate(file.lines, section, key);
    if (p.keyLine < 0)
        return std::nullopt;
    const QString& line = file.lines[p.keyLine];
    // The value is read raw: a user name typed with blanks around it comes back with them.
    return line.mid(line.indexOf('=') + 1);
}

} // namespace

IniFile::IniFile(const QString& path)
    : m_path(path)
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    return find(m_path, section, key).value_or(def);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const auto value = find(m_path, section, key);
    if (!value)
        return def;
    bool ok = false;
    const int n = value->toInt(&ok, 10);
    return ok ? n : def;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return find(m_path, section, key).has_value();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would turn the rest of it into lines of
    // their own (even a section header), so it is stored as a blank.
    QString flat = value;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\r', ' ').replace('\n', ' ');
    // Names that would read back as something else are refused.
    const QString name = key.trimmed();
    const QString group = section.trimmed();
    if (name.isEmpty() || name.startsWith('[') || name.startsWith(';') || name.contains('=')
        || name.contains('\n') || name.contains('\r') || group.contains(']') || group.contains('\n')
        || group.contains('\r'))
        return false;
    const QString entry = name + '=' + flat;

    Lines file = load(m_path);
    const Place p = locate(file.lines, section, name);
    if (p.keyLine >= 0) {
        file.lines[p.keyLine] = entry;
    } else if (p.header >= 0) {
        file.lines.insert(p.insertAt, entry);
    } else {
        file.lines << '[' + group + ']' << entry;
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = file.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += (file.lines.join(file.eol) + file.eol).toUtf8();
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}
