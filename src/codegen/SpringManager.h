#pragma once

#include "codegen/SpringTexts.h"

#include <QString>
#include <QStringList>

// What the Spring Cloud and Spring Boot generators share: for every ticked
// table of the code generation dialog, copy a template tree, give the files
// named after the template ("base") the table's name, and fill their
// placeholders with texts built from the table's fields. The generators reach
// the dialog through FormCreateCode during a run.
//
// The file routines throw std::runtime_error naming a file that cannot be
// read, written or renamed; the dialog's run catches it.
class TSpringManager {
public:
    virtual ~TSpringManager() = default;
    TSpringManager(const TSpringManager&) = delete;
    TSpringManager& operator=(const TSpringManager&) = delete;

    // Generates every ticked table. False only when the table list could not
    // be read (the dialog then stays open, as after a failed servlet run).
    bool createAllCode();
    QString GetDBFieldType(const QString& DataType) const;
    QString GetModelFieldType(const QString& DataType) const;
    // Shows the dialog's progress bar at `percent` (clamped to 0..100) and
    // lets pending messages through.
    void ShowProgress(int percent);
    // Copies the files and folders inside `source` into `target`, replacing
    // files of the same name. A missing source is reported and gives false.
    virtual bool CopyModelFolder(const QString& source, const QString& target) = 0;
    // Appends the full path of every file below `folder` whose extension
    // (".java"; ASCII case ignored) is `extension`, or of every file for ".*".
    void CollectFiles(QStringList& list, const QString& folder, const QString& extension);
    // Copies and renames the current table's files into FileList.
    virtual bool PrepareTableFiles() = 0;
    // Fills every file of FileList for the current table.
    bool FillTableFiles();

    QStringList& FileList() { return FFileList; }
    const QString& SystemFilePath() const { return FSystemFilePath; }
    const QString& ModelPath() const { return FModelPath; }
    const QString& TargetFilePath() const { return FTargetFilePath; }
    // Trim the value and store it with a trailing "/"; an empty value is ignored.
    void setSystemFilePath(const QString& value) { setFolder(FSystemFilePath, value); }
    void setModelPath(const QString& value) { setFolder(FModelPath, value); }
    void setTargetFilePath(const QString& value) { setFolder(FTargetFilePath, value); }
    const QString& Java_classPath() const { return FJava_classPath; }
    void setJava_classPath(const QString& value) { FJava_classPath = value; }
    const QString& CreateUser() const { return FCreateUser; }
    void setCreateUser(const QString& value) { FCreateUser = value; }
    const QString& CreateDateTime() const { return FCreateDateTime; }
    void setCreateDateTime(const QString& value) { FCreateDateTime = value; }
    const QString& DatabaseId() const { return FDatabaseId; }
    void setDatabaseId(const QString& value) { FDatabaseId = value; }
    const QString& TableId() const { return FTableId; }
    void setTableId(const QString& value) { FTableId = value; }
    const QString& TableCode_real() const { return FTableCode_real; }
    void setTableCode_real(const QString& value) { FTableCode_real = value; }
    const QString& TableCode_big() const { return FTableCode_big; }
    void setTableCode_big(const QString& value) { FTableCode_big = value; }
    const QString& TableCode_low() const { return FTableCode_low; }
    void setTableCode_low(const QString& value) { FTableCode_low = value; }
    const QString& TableName() const { return FTableName; }
    void setTableName(const QString& value) { FTableName = value; }
    const QString& DetailTableCode() const { return FDetailTableCode; }
    void setDetailTableCode(const QString& value) { FDetailTableCode = value; }

protected:
    // `folderName` names the generator's folder under createcode/models/ and
    // createcode/code/.
    TSpringManager(SpringKind kind, const QString& folderName);

    // The copy both generators make: true when every file was copied.
    bool copyTree(const QString& source, const QString& target);
    // Shows "模板路径不存在！" when `source` is no folder; false then.
    bool checkModelFolder(const QString& source) const;
    // Gives every listed file whose name holds "base" (any case) the table's
    // name in its place, and puts the new path into the list.
    void renameBaseFiles(QStringList& files) const;

    QStringList FFileList;
    QStringList FMarkList;
    QString FSystemFilePath;
    QString FModelPath;
    QString FTargetFilePath;
    // Kept for the generators' shape; no text uses them.
    QStringList FListDictionary;
    QStringList FListTableChangeToName;
    QString FCreateUser;
    QString FCreateDateTime;
    QString FDatabaseId;
    QString FTableId;
    QString FTableCode_real;
    QString FTableCode_big;
    QString FTableCode_low;
    QString FTableName;
    QString FDetailTableCode;
    QString FJava_classPath;

private:
    static void setFolder(QString& field, const QString& value);
    SpringKind m_kind;
};

// A template file's name with every "base", in any case, replaced by the
// table's code with its first letter upper-cased.
QString springFileName(const QString& fileName, const QString& tableCode_big);
