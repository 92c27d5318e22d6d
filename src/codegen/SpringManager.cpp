#include "codegen/SpringManager.h"

#include "codegen/CreateCodeGrid.h"
#include "codegen/FieldList.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/UnitCreateCode.h"
#include "mainwindow/main.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/Trim.h"
#include "service/UnitFunction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <stdexcept>

namespace {

QString programFolder()
{
    if (FormMain && !FormMain->gSystemPath.isEmpty())
        return FormMain->gSystemPath;
    return QCoreApplication::applicationDirPath();
}

// The extension as the generators compare it: from the last dot of the name,
// dot included; empty without a dot.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

} // namespace

QString springFileName(const QString& fileName, const QString& tableCode_big)
{
    QString r = fileName;
    return r.replace(QStringLiteral("base"), tableCode_big, Qt::CaseInsensitive);
}

TSpringManager::TSpringManager(SpringKind kind, const QString& folderName)
    : m_kind(kind)
{
    setSystemFilePath(programFolder());
    setModelPath(FSystemFilePath + QStringLiteral("createcode/models/") + folderName);
    setTargetFilePath(FSystemFilePath + QStringLiteral("createcode/code/") + folderName);
    FMarkList.append(springImportMark());
}

void TSpringManager::setFolder(QString& field, const QString& value)
{
    const QString v = Trim(value);
    if (v.isEmpty())
        return;
    field = v.endsWith(QLatin1Char('/')) ? v : v + QLatin1Char('/');
}

QString TSpringManager::GetDBFieldType(const QString& DataType) const
{
    return springDBFieldType(m_kind, DataType);
}

QString TSpringManager::GetModelFieldType(const QString& DataType) const
{
    return springModelFieldType(m_kind, DataType);
}

void TSpringManager::ShowProgress(int percent)
{
    if (!FormCreateCode)
        return;
    FormCreateCode->ProgressBar->setVisible(true);
    FormCreateCode->ProgressBar->setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents();
}

bool TSpringManager::checkModelFolder(const QString& source) const
{
    if (QFileInfo(source).isDir())
        return true;
    Dialogs::information(QStringLiteral("模板路径不存在！"), QStringLiteral("提示"));
    return false;
}

bool TSpringManager::copyTree(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    const QString targetPath = QDir::cleanPath(target);
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    bool ok = true;
    for (const QFileInfo& entry : entries) {
        const QString from = entry.absoluteFilePath();
        // A target inside the source is not copied into itself.
        if (QDir::cleanPath(from) == targetPath)
            continue;
        const QString to = targetPath + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                ok = copyTree(from, to) && ok;
            continue;
        }
        ok = copyTemplate(from, to) && ok;
    }
    return ok;
}

void TSpringManager::CollectFiles(QStringList& list, const QString& folder, const QString& extension)
{
    QString dir = Trim(folder);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (!QFileInfo(dir).isDir())
        return;
    const bool every = extension == QLatin1String(".*");
    const QString wanted = extension.toUpper();
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QCoreApplication::processEvents();
        const QString path = dir + entry.fileName();
        if (entry.isDir()) {
            // A linked folder could lead back into the tree.
            if (!entry.isSymLink())
                CollectFiles(list, path, extension);
        } else if (every || extensionOf(entry.fileName()).toUpper() == wanted) {
            list.append(path);
        }
    }
}

void TSpringManager::renameBaseFiles(QStringList& files) const
{
    for (QString& path : files) {
        const QFileInfo info(path);
        const QString name = springFileName(info.fileName(), FTableCode_big);
        if (name == info.fileName())
            continue;
        const QString renamed = info.path() + QLatin1Char('/') + name;
        // A table of the same code generated before gives way to this one.
        QFile::remove(renamed);
        if (!QFile::rename(path, renamed))
            throw std::runtime_error("cannot rename file " + path.toStdString());
        path = renamed;
    }
}

bool TSpringManager::FillTableFiles()
{
    TFormCreateCode* dialog = FormCreateCode;
    SpringTableValues table;
    table.classPath = FJava_classPath;
    table.createUser = FCreateUser;
    table.createDateTime = FCreateDateTime;
    table.tableCode_real = FTableCode_real;
    table.tableCode_big = FTableCode_big;
    table.tableCode_low = FTableCode_low;
    table.tableName = FTableName;
    std::vector<Replacement> texts
        = buildSpringTexts(m_kind, table, fieldList(dialog ? dialog->jsonFields.get() : nullptr));
    // The marks the templates carry besides the placeholders go empty.
    texts.pop_back();
    for (const QString& mark : FMarkList)
        texts.emplace_back(mark, QString());
    for (const QString& file : FFileList)
        fillFile(file, texts);
    return true;
}

bool TSpringManager::createAllCode()
{
    TFormCreateCode* dialog = FormCreateCode;
    if (!dialog)
        return false;
    ShowProgress(1);
    // The earlier run's output is emptied only when this run has a table to
    // write: a run that writes nothing leaves it as it was.
    int written = 0;
    if (!FMarkList.contains(springImportMark()))
        FMarkList.append(springImportMark());
    FCreateUser = QStringLiteral("岚拓");
    FCreateDateTime = Clock::instance().localNow().toString(QStringLiteral("yyyy-M-dd"));
    FJava_classPath = Trim(dialog->EditClassPath->text());

    const QString loadFailed = QStringLiteral("加载数据表失败！");
    if (!FormHttp || FormHttp->DatabaseListFoCreate(*dialog) != kReplyOk || !dialog->jsonDb
        || !dialog->jsonDb->is_object()) {
        Dialogs::message(loadFailed);
        return false;
    }
    // The walk keeps the reply alive whatever the calls below leave in the dialog.
    const JsonRef db = dialog->jsonDb;
    int k = 0;
    forEachTable(*db, [&](const CreateCodeTable& table) {
        FDatabaseId = table.databaseId;
        FTableId = table.tableId;
        FTableCode_real = table.tableCode_real;
        FTableCode_big = upperFirst(FTableCode_real);
        FTableCode_low = lowerFirst(FTableCode_real);
        FTableName = table.tableName;
        FDetailTableCode = FTableCode_real + QStringLiteral("Detail");
        if (!dialog->isSelectTable(FTableCode_real))
            return;
        ++k;
        if (!isSafeTableCode(FTableCode_real)) {
            Dialogs::message(unsafeTableCodeMessage(FTableCode_real));
        } else if (!isJavaName(FTableCode_big) || !isJavaName(FTableCode_low)) {
            // The code names the table's classes and its service and dao members.
            Dialogs::message(javaTableCodeMessage(FTableCode_real));
        } else if (FormHttp->FieldsListForCreate(FTableId, *dialog) == kReplyOk) {
            const std::vector<FField> fields = fieldList(dialog->jsonFields.get());
            // The entity's members are the codes lower-cased.
            const QString bad = firstNonJavaFieldCode(fields, true);
            if (!bad.isNull()) {
                Dialogs::message(javaFieldCodeMessage(FTableCode_real, bad));
            } else if (!hasPrimaryKeyField(fields)) {
                // The mapper would select, change and delete by an empty
                // condition; nothing of the table is made.
                Dialogs::message(noPrimaryKeyFieldMessage(FTableCode_real));
            } else if (primaryKeyFieldCount(fields) > 1) {
                // The dao, the service and the controller pass one key value,
                // so every statement would match on one key field only and
                // reach the rows of every other key.
                Dialogs::message(severalPrimaryKeyFieldsMessage(FTableCode_real));
            } else {
                if (written++ == 0) {
                    QDir().mkpath(FTargetFilePath);
                    TFormFunction().DeleteDirFile(FTargetFilePath);
                }
                if (dialog->CheckBoxCreateInterface->isChecked())
                    dialog->registerFolder(dialog->InterfacesFolderId, FTableName);
                PrepareTableFiles();
                FillTableFiles();
            }
        } else {
            Dialogs::message(loadFailed + QLatin1Char(' ') + FTableCode_real);
        }
        ShowProgress(int(std::nearbyint(double(k) * 100.0 / double(dialog->iTotleSelect))));
    });
    if (written == 0) {
        // Every chosen table was refused or could not be read: nothing to open.
        Dialogs::message(nothingWrittenMessage());
    } else {
        Shell::showFolder(FTargetFilePath);
    }
    if (FormMain)
        FormMain->readTreeAfterRun(treerules::TreeKind::Interface);
    return true;
}
