/*
 * Reads templates, fills their placeholders and writes the results, and judges whether table
 * codes, names and class paths can stand in file names or Java source. Text goes from getPageFile
 * through fillText to rewriteFile. Reading ends every line with CR LF and writing adds one more,
 * so fillFile and filledTemplate chop two characters in between. The message functions only build
 * the texts that go with a refused run or a skipped table.
 */
#include "codegen/GeneratorFiles.h"

#include "service/UnitFunction.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace {

QChar asciiUpperChar(QChar c)
{
    // The shift works on the code unit: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. A letter such
    // as 'ä' lies outside the range and comes back unchanged, whatever the locale.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

QChar asciiLowerChar(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() - 'A' + 'a') : c;
}

QString withFirst(const QString& s, QChar (*change)(QChar))
{
    // Without this return the access to the first character below would be out of range for an
    // empty text.
    if (s.isEmpty())
        return s;
    QString r = s;
    r[0] = change(r.at(0));
    return r;
}

void writeFile(const QString& sFile, const QString& s, QIODevice::OpenMode mode, const char* what)
{
    QFile file(sFile);
    // A directory takes the same error path as a failed open. The mode comes without
    // QIODevice::Text, so the CR LF pairs in the text reach the disk untranslated on every
    // platform.
    if (QFileInfo(sFile).isDir() || !file.open(mode))
        throw std::runtime_error(std::string("cannot ") + what + " file " + sFile.toStdString());
    QByteArray bytes = s.toUtf8();
    bytes += "\r\n";
    // The count is compared in bytes after the UTF-8 conversion, since one QChar may take several
    // bytes.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // QFile buffers its writes, so a full disk may show only when close flushes them; the error is
    // therefore read after close.
    if (!written || file.error() != QFileDevice::NoError)
        throw std::runtime_error("cannot write file " + sFile.toStdString());
}

} // namespace

QString addStr(QString s, const QString& sNew, const QString& sSeparator)
{
    if (s.isEmpty())
        return sNew;
    s += sSeparator;
    s += sNew;
    return s;
}

void appendItem(QString& s, const QString& sNew, const QString& sSeparator)
{
    // Moving the text in and assigning it back lets a long list grow without copying the whole
    // text for every item.
    s = addStr(std::move(s), sNew, sSeparator);
}

QString upperFirst(const QString& s)
{
    return withFirst(s, asciiUpperChar);
}

QString lowerFirst(const QString& s)
{
    return withFirst(s, asciiLowerChar);
}

QString asciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = asciiLowerChar(c);
    return r;
}

bool getBoolean(const QString& s)
{
    return TFormFunction().getBoolean(s);
}

QString getPageFile(const QString& sFile)
{
    QStringList lines;
    TFormFunction().readFileToList(lines, sFile);
    // Counts each line plus its CR LF, so the reserve fits the result: "ab" and "c" need 4 + 3 = 7
    // characters.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString r;
    r.reserve(size);
    for (const QString& line : lines) {
        r += line;
        r += QLatin1String("\r\n");
    }
    return r;
}

void rewriteFile(const QString& sFile, const QString& s)
{
    // Opening already empties the file, so a caller that needs the old content must have read it
    // before this call, as fillFile does.
    writeFile(sFile, s, QIODevice::WriteOnly | QIODevice::Truncate, "create");
}

void appendFile(const QString& sFile, const QString& s)
{
    // ExistingOnly keeps a missing file missing.
    writeFile(sFile, s, QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly, "open");
}

QString fillText(QString text, const std::vector<Replacement>& replacements)
{
    // With "@a@" giving "x@b@" and then "@b@" giving "y", the text "@a@" ends as "xy"; in the
    // reverse order "@b@" would stay in the output.
    for (const auto& [placeholder, value] : replacements)
        text.replace(placeholder, value, Qt::CaseSensitive);
    return text;
}

void fillFile(const QString& sFile, const std::vector<Replacement>& replacements)
{
    // Without the chop each fill would leave one more empty line at the end, as writeFile adds its
    // own CR LF. An empty file gives an empty text, on which chop does nothing.
    QString text = fillText(getPageFile(sFile), replacements);
    text.chop(2);
    rewriteFile(sFile, text);
}

QString filledTemplate(const QString& model, const std::vector<Replacement>& replacements)
{
    // isFile is false for a directory too, so that also ends here, before any reading.
    if (!QFileInfo(model).isFile())
        throw std::runtime_error((QStringLiteral("模板文件不存在：") + model).toStdString());
    QString text = fillText(getPageFile(model), replacements);
    text.chop(2);
    return text;
}

bool isSafeTableCode(const QString& tableCode)
{
    // An empty code or "." would name the output folder itself, so one such
    // table would overwrite another's files.
    if (tableCode.isEmpty() || tableCode == QLatin1String("."))
        return false;
    for (const QChar c : tableCode)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    // Two dots are refused anywhere, so "a..b" fails as ".." does, while a single dot inside a
    // code such as "a.b" passes.
    return !tableCode.contains(QLatin1Char('/')) && !tableCode.contains(QLatin1Char('\\'))
        && !tableCode.contains(QLatin1String(".."));
}

bool isJavaName(const QString& name)
{
    // The lookup is case-sensitive, as Java is: "class" is refused and "Class" passes. The lone
    // underscore is listed because the character test below would accept it, though it has been a
    // Java keyword since Java 9.
    static const QStringList keywords { QStringLiteral("abstract"), QStringLiteral("assert"),
        QStringLiteral("boolean"), QStringLiteral("break"), QStringLiteral("byte"), QStringLiteral("case"),
        QStringLiteral("catch"), QStringLiteral("char"), QStringLiteral("class"), QStringLiteral("const"),
        QStringLiteral("continue"), QStringLiteral("default"), QStringLiteral("do"), QStringLiteral("double"),
        QStringLiteral("else"), QStringLiteral("enum"), QStringLiteral("extends"), QStringLiteral("final"),
        QStringLiteral("finally"), QStringLiteral("float"), QStringLiteral("for"), QStringLiteral("goto"),
        QStringLiteral("if"), QStringLiteral("implements"), QStringLiteral("import"),
        QStringLiteral("instanceof"), QStringLiteral("int"), QStringLiteral("interface"),
        QStringLiteral("long"), QStringLiteral("native"), QStringLiteral("new"), QStringLiteral("package"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public"),
        QStringLiteral("return"), QStringLiteral("short"), QStringLiteral("static"),
        QStringLiteral("strictfp"), QStringLiteral("super"), QStringLiteral("switch"),
        QStringLiteral("synchronized"), QStringLiteral("this"), QStringLiteral("throw"),
        QStringLiteral("throws"), QStringLiteral("transient"), QStringLiteral("try"), QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"), QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("null"), QStringLiteral("_") };
    if (name.isEmpty() || keywords.contains(name))
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A digit counts only after the first position: "a1" passes and "1a" fails at i = 0.
        // Characters are tested as single UTF-16 units, so a letter outside the basic plane,
        // stored as two surrogates, is refused.
        const bool part
            = c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$') || (i > 0 && c.isDigit());
        if (!part)
            return false;
    }
    return true;
}

bool isJavaClassPath(const QString& classPath)
{
    // The package name the path is appended to ends in a segment that no
    // keyword starts with; a path without a leading dot extends it.
    const QStringList segments = (QStringLiteral("api") + classPath).split(QLatin1Char('.'));
    // An empty path leaves only "api" and passes. ".order" gives "api" and "order"; "x" gives
    // "apix"; ".order." ends in an empty segment, which isJavaName refuses.
    for (const QString& segment : segments)
        if (!isJavaName(segment))
            return false;
    return true;
}

QString javaClassPathMessage(const QString& classPath)
{
    return QStringLiteral("类路径不能用作 Java 包名：") + classPath;
}

QString javaTableCodeMessage(const QString& tableCode)
{
    return QStringLiteral("表代码不能用作 Java 名称：") + tableCode;
}

QString javaFieldCodeMessage(const QString& tableCode, const QString& fieldCode)
{
    // The table code goes first, joined by a dot, because a field code alone would not tell which
    // table to correct.
    return QStringLiteral("字段代码不能用作 Java 名称：") + tableCode + QLatin1Char('.') + fieldCode;
}

QString uncheckableFieldMessage(const QString& tableCode, const QString& fieldCode)
{
    return QStringLiteral("校验重复的字段既不新建也不修改：") + tableCode + QLatin1Char('.') + fieldCode;
}

QString noKeyFieldMessage(const QString& tableCode)
{
    return QStringLiteral("表没有真实主键字段：") + tableCode;
}

QString noPrimaryKeyFieldMessage(const QString& tableCode)
{
    return QStringLiteral("表没有主键字段：") + tableCode;
}

QString severalPrimaryKeyFieldsMessage(const QString& tableCode)
{
    return QStringLiteral("表有多个主键字段：") + tableCode;
}

QString nothingWrittenMessage()
{
    return QStringLiteral("没有生成任何文件，原有文件未改动。");
}

QString unsafeTableCodeMessage(const QString& tableCode)
{
    return QStringLiteral("表代码不能用作文件名：") + tableCode;
}

bool copyTemplate(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so an existing target has to go first. The result of
    // remove is ignored because a missing target is normal, and one that could not be removed
    // makes the copy fail. After a failed copy the earlier file may already be gone.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    // Installed templates may be read-only.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return true;
}
