#pragma once

#include "service/Workspace.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

// What the two item dialogs of the business library share: code, name, tag
// and description boxes, 保存并新建 / 确定 / 取消, the checks, the parent of a
// create and the tree update after a successful call.
class BusinessItemDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sEditSign MEMBER sEditSign)
    Q_PROPERTY(QString sChildSign MEMBER sChildSign)
public:
    // "new" adds an item, "edit" edits the selected one.
    QString sEditSign;
    // "child": a new item goes under the selected node, else beside it.
    QString sChildSign;

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QPlainTextEdit* MemoTag = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    QPushButton* ButtonSaveNew = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Checks and sends; "close" closes the dialog after a success. True when
    // the service took the item.
    bool save(const QString& closeSign);
    // Fills the boxes from the selected item's detail.
    virtual void loadData() = 0;

protected:
    BusinessItemDialog(QWidget* parent, const QString& caption, const char* saveNewName);

    QFormLayout* form() const { return m_form; }
    bool isNew() const { return sEditSign == QLatin1String("new"); }

    // The level of the item the dialog works on, -1 for none.
    virtual int itemLevel() const = 0;
    // The create and update calls with the given parent and item ids.
    virtual QString callNew(const QString& parentId) = 0;
    virtual QString callUpdate(const QString& parentId, const QString& id) = 0;
    // Reads item `id`'s detail into detailCache(); the reply's code.
    virtual QString readDetail(const QString& id) = 0;
    virtual const JsonRef& detailCache() const = 0;
    // What an update sends, as member, text and whether the detail keeps it
    // percent-encoded.
    struct SentMember {
        const char* member;
        QString text;
        bool encoded;
    };
    virtual std::vector<SentMember> sentMembers() const;
    // Whether a read of item `id`'s detail shows what an update sent.
    bool detailShowsSent(const QString& id);
    // The message of a "210" reply to an update.
    virtual QString duplicateOnEdit() const = 0;
    // 保存并新建 after the save: the boxes that do not carry over are emptied.
    virtual void clearForNext();
    // Fills the common boxes from the first element of the detail reply kept
    // in `cache` and returns it; null, after "获取详情失败", when the call
    // was refused.
    const nlohmann::ordered_json* fillFromDetail(const QString& reply, const JsonRef& cache);

    // The memo's text as stored: lines joined by CR LF.
    static QString memoText(const QPlainTextEdit& memo);
    static void setMemoText(QPlainTextEdit& memo, const QString& stored);

    void showEvent(QShowEvent* event) override;
    virtual void prepareShow() = 0;

private:
    void saveNewClicked();

    QFormLayout* m_form = nullptr;
    bool m_shown = false;
    // The parent of every create of this dialog, fixed by its first one, so
    // that a series of creates stays on one level.
    bool m_parentFixed = false;
    // That parent's level and id; level -1 for none (an industry).
    int m_parentLevel = -1;
    int m_parentId = 0;
};

// Adds and edits industries, application systems and management modules.
class TFormBusinessNewClass : public BusinessItemDialog {
    Q_OBJECT
    Q_PROPERTY(QString sTypeSign MEMBER sTypeSign)
public:
    explicit TFormBusinessNewClass(QWidget* parent = nullptr);

    // "industry", "application" or "modules".
    QString sTypeSign;

    void loadData() override;

protected:
    int itemLevel() const override;
    QString callNew(const QString& parentId) override;
    QString callUpdate(const QString& parentId, const QString& id) override;
    QString readDetail(const QString& id) override;
    const JsonRef& detailCache() const override;
    QString duplicateOnEdit() const override { return QStringLiteral("代码重复！"); }
    void prepareShow() override;
};

// Adds and edits the functions of a module.
class TFormBusinessNewFunc : public BusinessItemDialog {
    Q_OBJECT
public:
    explicit TFormBusinessNewFunc(QWidget* parent = nullptr);

    QComboBox* ComboBoxLabelType = nullptr;
    QLineEdit* EditMain = nullptr;
    QPlainTextEdit* MemoProcess = nullptr;

    void loadData() override;

protected:
    int itemLevel() const override;
    QString callNew(const QString& parentId) override;
    QString callUpdate(const QString& parentId, const QString& id) override;
    QString readDetail(const QString& id) override;
    const JsonRef& detailCache() const override;
    std::vector<SentMember> sentMembers() const override;
    QString duplicateOnEdit() const override { return QStringLiteral("名称重复！"); }
    void clearForNext() override;
    void prepareShow() override;
};
