/*
 * Runs the dialogs that add and edit items of the library tree, from the first show to the tree
 * update after the service's answer. The base class holds the whole flow in save() and takes the
 * item's level, the service calls and the list of sent members from virtual methods of the two
 * dialogs below it. Edit mode works on the node selected in the library tree, and details arrive
 * in a JSON cache of the main form, which both loading and the check of an unanswered update read.
 * The signs that choose mode and item kind must be set before the first show, because showEvent()
 * prepares the boxes just once.
 */
#include "business/FormBusinessItems.h"

#include "business/BusinessButtons.h"
#include "business/BusinessFields.h"
#include "business/BusinessTree.h"
#include "business/FormBusinessDb.h"
#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

namespace {

QPlainTextEdit* memo(QWidget* parent, const char* name, int height)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(height);
    return m;
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

TJStringDataGrid* libraryGrid()
{
    return FormBusinessDb ? FormBusinessDb->grid : nullptr;
}

// Null when there is no library window. save() stops on that before it sends anything, and its
// later uses of FormBusinessDb rest on that check.
TProjectTree* libraryTree()
{
    return FormBusinessDb ? FormBusinessDb->TreeViewDb : nullptr;
}

} // namespace

BusinessItemDialog::BusinessItemDialog(QWidget* parent, const QString& caption, const char* saveNewName)
    : QDialog(parent)
{
    // The dialog deletes itself once closed, and accept() counts as closing, so a caller must not
    // keep the pointer beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(metaObject()->className()));
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    // The window follows the layout's size hint: rows that the subclass constructors add later
    // enlarge it, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addLayout(m_form);
    // The four common boxes are created here but placed nowhere; each subclass constructor adds
    // them to form() at the position it wants.
    EditCode = edit(this, "EditCode");
    EditName = edit(this, "EditName");
    EditName->setMinimumWidth(300);
    MemoTag = memo(this, "MemoTag", 54);
    memoDesc = memo(this, "memoDesc", 72);

    QHBoxLayout* buttons = okCancelRow(*this, ButtonOk, ButtonCancel);
    ButtonSaveNew = new QPushButton(QStringLiteral("保存并新建"), this);
    ButtonSaveNew->setObjectName(QLatin1String(saveNewName));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
    // trigger this one.
    ButtonSaveNew->setAutoDefault(false);
    buttons->insertWidget(1, ButtonSaveNew);
    outer->addLayout(buttons);

    connect(ButtonSaveNew, &QPushButton::clicked, this, [this] { saveNewClicked(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { save(QStringLiteral("close")); });
}

// toPlainText() parts lines with a single LF, so each one grows to CR LF here: "a", LF, "b" has
// three characters in the box and four when sent.
QString BusinessItemDialog::memoText(const QPlainTextEdit& memo)
{
    return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void BusinessItemDialog::setMemoText(QPlainTextEdit& memo, const QString& stored)
{
    QString text = stored;
    // CR LF pairs are reduced first. Were the lone CRs replaced first, each pair would turn into
    // two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo.setPlainText(text);
}

// The preparation waits for the first show because it needs sEditSign, which is set after
// construction, and the subclass's prepareShow(), which a base constructor cannot reach. Later
// shows skip it, so a reload does not overwrite typed text.
void BusinessItemDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    prepareShow();
    EditName->setFocus();
}

// An "ok" reply whose data array is missing or empty also gives null, but without a message and
// with the boxes unchanged. The returned pointer leads into the cached document, so use it before
// another read replaces that cache.
const nlohmann::ordered_json* BusinessItemDialog::fillFromDetail(const QString& reply, const JsonRef& cache)
{
    const nlohmann::ordered_json* first = nullptr;
    if (reply == QLatin1String("ok") && cache && cache->is_object()) {
        auto data = cache->find("data");
        if (data != cache->end() && data->is_array() && !data->empty())
            first = &data->front();
    }
    if (reply != QLatin1String("ok") || !cache || !cache->is_object()) {
        Dialogs::warning(QStringLiteral("获取详情失败"));
        return nullptr;
    }
    if (!first)
        return nullptr;
    // The code is taken as it stands while the other three are decoded, the same split that
    // sentMembers() marks with `encoded`.
    EditCode->setText(jsonText(*first, "code"));
    EditName->setText(jsonDecoded(*first, "name"));
    setMemoText(*memoDesc, jsonDecoded(*first, "descs"));
    setMemoText(*MemoTag, jsonDecoded(*first, "tag"));
    return first;
}

// Has to cover what callUpdate() sends, since detailShowsSent() takes an update as stored when
// these members agree. The texts are read from the boxes at the time of the call, so the boxes
// must not change between request and check.
std::vector<BusinessItemDialog::SentMember> BusinessItemDialog::sentMembers() const
{
    return { { "code", EditCode->text(), false }, { "name", EditName->text(), true },
        { "descs", memoText(*memoDesc), true }, { "tag", memoText(*MemoTag), true } };
}

// Fetches the detail from the service anew and stops at the first member that differs. A failed
// read or an empty data array counts as "not shown", and save() then reports the update as failed.
bool BusinessItemDialog::detailShowsSent(const QString& id)
{
    if (readDetail(id) != QLatin1String("ok"))
        return false;
    const nlohmann::ordered_json* data = jsonArray(detailCache().get(), "data");
    if (!data || data->empty() || !data->front().is_object())
        return false;
    const nlohmann::ordered_json& item = data->front();
    for (const SentMember& m : sentMembers())
        if ((m.encoded ? jsonDecoded(item, m.member) : jsonText(item, m.member)) != m.text)
            return false;
    return true;
}

// Works in a fixed order: check the boxes, send, look at the service's own listing if the reply
// was empty, then adjust tree and page. False leaves the dialog open with its text, so the user
// can try again.
bool BusinessItemDialog::save(const QString& closeSign)
{
    // The trimmed text is put back into the boxes so that the request, the tree node and a later
    // comparison with the stored detail all use the same string.
    EditName->setText(Trim(EditName->text()));
    EditCode->setText(Trim(EditCode->text()));
    const QString name = EditName->text();
    if (name.isEmpty()) {
        Dialogs::message(QStringLiteral("请输入名称！"));
        EditName->setFocus();
        return false;
    }
    // The ASCII comma alone is refused; a full-width one passes.
    if (name.contains(QLatin1Char(','))) {
        Dialogs::message(QStringLiteral("名称中不允许有逗号！"));
        EditName->setFocus();
        return false;
    }
    // A level of -1 means that sTypeSign names no known kind; save() then ends without a request
    // and without a message.
    const int level = itemLevel();
    TProjectTree* tree = libraryTree();
    if (level < 0 || !tree)
        return false;
    // A tree that may be out of date is read before anything is sent.
    if (FormBusinessDb->treeUnsure() && !FormBusinessDb->readTreeAgain())
        return false;
    QTreeWidgetItem* selected = tree->Selected();
    // A null node gives "0", which is what an update sends as parent id for a top-level item.
    auto idOf = [](const QTreeWidgetItem* node) {
        return QString::number(node ? TProjectTree::nodeData(node) : 0);
    };

    QString reply;
    QTreeWidgetItem* parent = nullptr;
    QSet<int> before;
    if (isNew()) {
        // The first create alone derives the parent from the selection. Each success selects the
        // new item, so with "child" a second create would otherwise land under the first: after
        // function F is added to module M, the next one would go under F instead of M.
        if (!m_parentFixed) {
            QTreeWidgetItem* p = sChildSign == QLatin1String("child") ? selected
                : selected                                            ? selected->parent()
                                                                      : nullptr;
            m_parentLevel = p ? TProjectTree::nodeImage(p) : -1;
            m_parentId = p ? TProjectTree::nodeData(p) : 0;
            m_parentFixed = true;
        }
        // The parent is kept as level and id, so each create finds its node in the tree as it is
        // now and stops if that node has gone.
        parent = m_parentLevel < 0 ? nullptr : FormBusinessDb->findNode(m_parentLevel, m_parentId);
        if (m_parentLevel >= 0 && !parent) {
            Dialogs::message(QStringLiteral("对象不存在！"));
            return false;
        }
        // The new item takes the page: typed fields go only when the user
        // agrees.
        if (!FormBusinessDb->mayDropTypedFields())
            return false;
        // Remembers the ids present on this level before the call. If the reply is lost, they tell
        // an old namesake from the new item: with "A" as id 7 noted here, a later "A" with id 12
        // is the created one.
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeImage(n) == level)
                before.insert(TProjectTree::nodeData(n));
        reply = callNew(QString::number(m_parentId));
    } else {
        if (!selected) {
            Dialogs::message(QStringLiteral("对象不存在！"));
            return false;
        }
        reply = callUpdate(idOf(selected->parent()), idOf(selected));
    }
    // Noted as numbers before any re-read, because findNode() has to locate the edited item again
    // in the tree read afterwards.
    const int selectedLevel = selected ? TProjectTree::nodeImage(selected) : -1;
    const int selectedId = selected ? TProjectTree::nodeData(selected) : 0;

    QTreeWidgetItem* stored = nullptr;
    if (reply.isEmpty()) {
        // No reply that could be read (or a create without its id): the tree
        // read again shows whether the service took the item, and the item
        // is shown as stored; only what the service did not take is told
        // failed. A read that fails keeps the dialog and is told.
        if (!FormBusinessDb->readTreeAgain()) {
            // The scope guard is set up further down, so this early return has to make the call
            // itself.
            FormBusinessDb->keepTypedFields();
            return false;
        }
        if (isNew()) {
            // The pointer found before the request belongs to the tree as it was then; the
            // comparison below needs the parent's node in the newly read one.
            parent = m_parentLevel < 0 ? nullptr : FormBusinessDb->findNode(m_parentLevel, m_parentId);
            for (QTreeWidgetItem* n : tree->allNodes())
                if (TProjectTree::nodeImage(n) == level && n->parent() == parent && n->text(0) == name
                    && !before.contains(TProjectTree::nodeData(n)))
                    stored = n;
        } else if (QTreeWidgetItem* n = FormBusinessDb->findNode(selectedLevel, selectedId)) {
            // The name alone shows no change of the other members sent.
            if (n->text(0) == name && detailShowsSent(QString::number(selectedId)))
                stored = n;
        }
        // From here the case runs as an ordinary success, while `stored` records that the tree
        // already shows the item.
        if (stored)
            reply = QStringLiteral("ok");
    }

    // A create that did not go through leaves the page where it was: the
    // answer given for it does not carry over.
    auto keepFields = qScopeGuard([] { FormBusinessDb->keepTypedFields(); });
    if (reply == QLatin1String("ok")) {
        keepFields.dismiss();
        if (isNew()) {
            if (level == LevelFunction && libraryGrid()) {
                libraryGrid()->ClearData();
                libraryGrid()->setRowColCount(2, kBusinessFieldColumnCount);
            }
            // A node found by the re-read is used as it is, since appending would show the item
            // twice. Otherwise the node is built with the id in FormMain->newSelId.
            QTreeWidgetItem* node = stored
                ? stored
                : FormBusinessDb->appendNode(
                    level == LevelIndustry ? nullptr : parent, name, level, FormMain->newSelId);
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                p->setExpanded(true);
            tree->setSelected(node);
            tree->scrollToItem(node);
            // The emptied grid is the new function's, not the one shown
            // before: a refresh must not hand it back to that function.
            if (level == LevelFunction && libraryGrid())
                FormBusinessDb->fieldsEmptiedForSelected();
        } else if (!stored) {
            // Reached when the tree was not read again, so `selected` is the node taken above and
            // lacks just the new name.
            selected->setText(0, name);
        }
        if (closeSign == QLatin1String("close"))
            accept();
        return true;
    }
    // Other replies, among them an empty one that the re-read could not confirm, end in the last
    // message.
    if (reply == QLatin1String("210")) {
        Dialogs::message(isNew() ? QStringLiteral("名称重复！") : duplicateOnEdit());
        EditName->setFocus();
    } else if (reply == QLatin1String("999"))
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    else
        Dialogs::message(QStringLiteral("建表失败"));
    return false;
}

void BusinessItemDialog::clearForNext()
{
    EditCode->clear();
    EditName->clear();
    memoDesc->clear();
    MemoTag->clear();
}

void BusinessItemDialog::saveNewClicked()
{
    // The item being edited, whose parent the next item shares.
    TProjectTree* tree = libraryTree();
    QTreeWidgetItem* edited = !isNew() && tree ? tree->Selected() : nullptr;
    const QTreeWidgetItem* editedParent = edited ? edited->parent() : nullptr;
    // Taken before save(), which may read the tree again or change the selection.
    const int parentLevel = editedParent ? TProjectTree::nodeImage(editedParent) : -1;
    const int parentId = editedParent ? TProjectTree::nodeData(editedParent) : 0;
    // A refused save keeps what was typed for another try.
    if (save(QString())) {
        clearForNext();
        // The boxes now hold a new item: the next save creates it beside the
        // edited one instead of writing it over that one.
        if (!isNew()) {
            // Editing a function of module 12 and pressing 保存并新建 makes the following creates go
            // into module 12 too. m_parentFixed stops save() from deriving the parent from
            // sChildSign again.
            sEditSign = QStringLiteral("new");
            m_parentLevel = parentLevel;
            m_parentId = parentId;
            m_parentFixed = true;
        }
    }
    EditName->setFocus();
}

// ---------------------------------------------------------------------------

TFormBusinessNewClass::TFormBusinessNewClass(QWidget* parent)
    : BusinessItemDialog(parent, QStringLiteral("添加行业"), "ButtonSaveNew")
{
    form()->addRow(QStringLiteral("代码："), EditCode);
    form()->addRow(QStringLiteral("名称："), EditName);
    form()->addRow(QStringLiteral("标签："), MemoTag);
    form()->addRow(QStringLiteral("说明："), memoDesc);
}

int TFormBusinessNewClass::itemLevel() const
{
    if (sTypeSign == QLatin1String("industry"))
        return LevelIndustry;
    if (sTypeSign == QLatin1String("application"))
        return LevelApplication;
    if (sTypeSign == QLatin1String("modules"))
        return LevelModule;
    return -1;
}

void TFormBusinessNewClass::prepareShow()
{
    // Indexed by level, so the constants for industry, application and module must stay 0, 1 and 2
    // in this order.
    static const char* const captions[] = { "行业", "应用系统", "管理模块" };
    if (itemLevel() >= 0)
        setWindowTitle(QString::fromUtf8(captions[itemLevel()]));
    // An edit hides 保存并新建 here. The function dialog leaves it visible and relies on
    // saveNewClicked() to turn the edit into a create.
    ButtonSaveNew->setVisible(isNew());
    if (!isNew())
        loadData();
}

void TFormBusinessNewClass::loadData()
{
    const QString id = QString::number(FormBusinessDb ? FormBusinessDb->getCurrentId() : -1);
    QString reply;
    // With an unknown sTypeSign nothing is asked, and the empty reply makes fillFromDetail()
    // report a failed read.
    switch (itemLevel()) {
    case LevelIndustry: reply = FormHttp->IndustryInfo(id); break;
    case LevelApplication: reply = FormHttp->ApplicationInfo(id); break;
    case LevelModule: reply = FormHttp->ModulesInfo(id); break;
    default: break;
    }
    fillFromDetail(reply, FormMain->gJsonClass);
}

// Makes the same calls as loadData() but leaves the boxes alone, because detailShowsSent() still
// needs what the user typed in them.
QString TFormBusinessNewClass::readDetail(const QString& id)
{
    switch (itemLevel()) {
    case LevelIndustry: return FormHttp->IndustryInfo(id);
    case LevelApplication: return FormHttp->ApplicationInfo(id);
    case LevelModule: return FormHttp->ModulesInfo(id);
    default: return {};
    }
}

const JsonRef& TFormBusinessNewClass::detailCache() const
{
    return FormMain->gJsonClass;
}

QString TFormBusinessNewClass::callNew(const QString& parentId)
{
    const QString code = EditCode->text(), name = EditName->text();
    const QString descs = memoText(*memoDesc), tag = memoText(*MemoTag);
    switch (itemLevel()) {
    case LevelIndustry: return FormHttp->IndustryNew(code, name, descs, tag);
    case LevelApplication: return FormHttp->ApplicationNew(parentId, code, name, descs, tag);
    // Stands for the module level: save() has already turned -1 away. An industry has no parent,
    // so its call above drops parentId.
    default: return FormHttp->ModulesNew(parentId, code, name, descs, tag);
    }
}

QString TFormBusinessNewClass::callUpdate(const QString& parentId, const QString& id)
{
    const QString code = EditCode->text(), name = EditName->text();
    const QString descs = memoText(*memoDesc), tag = memoText(*MemoTag);
    switch (itemLevel()) {
    case LevelIndustry: return FormHttp->IndustryUpdate(id, code, name, descs, tag);
    case LevelApplication: return FormHttp->ApplicationUpdate(parentId, id, code, name, descs, tag);
    default: return FormHttp->ModulesUpdate(parentId, id, code, name, descs, tag);
    }
}

// ---------------------------------------------------------------------------

TFormBusinessNewFunc::TFormBusinessNewFunc(QWidget* parent)
    : BusinessItemDialog(parent, QStringLiteral("添加功能"), "Button1")
{
    // The user cannot type a code here: a create sends it empty, and an edit sends back what
    // loadData() put in. The window colour marks the box as fixed.
    EditCode->setReadOnly(true);
    QPalette grey = EditCode->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    EditCode->setPalette(grey);
    ComboBoxLabelType = new QComboBox(this);
    ComboBoxLabelType->setObjectName(QStringLiteral("ComboBoxLabelType"));
    // Being editable lets loadData() show a stored type that is not in this list, and an update
    // send it back unchanged.
    ComboBoxLabelType->setEditable(true);
    for (const char* type : { "default", "main", "main_process", "sub", "tree_list", "tree_view", "process",
             "view", "pagefile", "other" })
        ComboBoxLabelType->addItem(QLatin1String(type));
    ComboBoxLabelType->setCurrentIndex(0);
    EditMain = edit(this, "EditMain");
    MemoProcess = memo(this, "MemoProcess", 72);
    form()->addRow(QStringLiteral("代码："), EditCode);
    form()->addRow(QStringLiteral("名称："), EditName);
    form()->addRow(QStringLiteral("类型："), ComboBoxLabelType);
    form()->addRow(QStringLiteral("主表代码："), EditMain);
    form()->addRow(QStringLiteral("参数："), MemoProcess);
    form()->addRow(QStringLiteral("标签："), MemoTag);
    form()->addRow(QStringLiteral("说明："), memoDesc);
}

int TFormBusinessNewFunc::itemLevel() const
{
    return LevelFunction;
}

void TFormBusinessNewFunc::prepareShow()
{
    if (!isNew())
        loadData();
}

void TFormBusinessNewFunc::loadData()
{
    const QString id = QString::number(FormBusinessDb ? FormBusinessDb->getCurrentId() : -1);
    const QString reply = FormHttp->FunctionInfo(id);
    // The three function boxes are filled only if the common ones were; after a null they keep
    // their text.
    if (const nlohmann::ordered_json* first = fillFromDetail(reply, FormMain->gJsonFunction)) {
        EditMain->setText(jsonText(*first, "main"));
        ComboBoxLabelType->setEditText(jsonText(*first, "type"));
        setMemoText(*MemoProcess, jsonDecoded(*first, "process"));
    }
}

QString TFormBusinessNewFunc::readDetail(const QString& id)
{
    return FormHttp->FunctionInfo(id);
}

const JsonRef& TFormBusinessNewFunc::detailCache() const
{
    return FormMain->gJsonFunction;
}

std::vector<BusinessItemDialog::SentMember> TFormBusinessNewFunc::sentMembers() const
{
    // A member that callUpdate() sends but this list lacks would go unchecked after a lost reply.
    std::vector<SentMember> out = BusinessItemDialog::sentMembers();
    out.push_back({ "type", ComboBoxLabelType->currentText(), false });
    out.push_back({ "main", EditMain->text(), false });
    out.push_back({ "process", memoText(*MemoProcess), true });
    return out;
}

QString TFormBusinessNewFunc::callNew(const QString& parentId)
{
    // The tag comes last here, after the function's own members, whereas the calls of the other
    // dialog pass it right after the description.
    return FormHttp->FunctionNew(parentId, EditCode->text(), EditName->text(), memoText(*memoDesc),
        ComboBoxLabelType->currentText(), EditMain->text(), memoText(*MemoProcess), memoText(*MemoTag));
}

QString TFormBusinessNewFunc::callUpdate(const QString& parentId, const QString& id)
{
    return FormHttp->FunctionUpdate(parentId, id, EditCode->text(), EditName->text(), memoText(*memoDesc),
        ComboBoxLabelType->currentText(), EditMain->text(), memoText(*MemoProcess), memoText(*MemoTag));
}

// Type and main table code stay in place for the next function; 参数 is emptied along with the
// common boxes.
void TFormBusinessNewFunc::clearForNext()
{
    BusinessItemDialog::clearForNext();
    MemoProcess->clear();
}
