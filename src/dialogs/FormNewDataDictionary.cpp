/*
 * Fills the code and name fields from the held dictionary list, sends them as a create or an
 * update, and then brings the tree and that list in line with the accepted reply. In edit mode
 * loadData records which dictionary was found, and canSave and save go by that id. The order in
 * save matters: the input is checked, the held list may settle the outcome before anything is
 * sent, an unread reply is followed up, and only an accepted reply changes the tree.
 */
#include "dialogs/FormNewDataDictionary.h"

#include "dialogs/SimpleListRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPushButton>

TFormNewDataDictionary::TFormNewDataDictionary(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("字典"), QStringLiteral("dictionary"))
{
    setObjectName(QStringLiteral("TFormNewDataDictionary"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    EditCode->setMinimumWidth(260);
    setFirstInput(EditCode);
}

void TFormNewDataDictionary::loadData()
{
    QTreeWidgetItem* node = FormMain->TreeViewDictionary->Selected();
    // A root is no dictionary: nothing to edit there.
    if (!FormMain->gJsonDataDictionary || !node || TProjectTree::isContainer(node))
        return;
    const int id = TProjectTree::nodeData(node);
    const nlohmann::ordered_json* e
        = itemrules::findById(itemrules::dataOf(FormMain->gJsonDataDictionary), "datadictionaryid", id);
    // Leaving before the id is set keeps it at 0, so canSave refuses an edit whose fields were
    // never filled.
    if (!e)
        return;
    current_DataDictionaryid = id;
    EditCode->setText(jsonText(*e, "code"));
    EditName->setText(jsonDecoded(*e, "name"));
}

bool TFormNewDataDictionary::canSave() const
{
    if (!FormMain || !FormMain->TreeViewDictionary->Selected())
        return false;
    // Edit mode updates only a dictionary it found; a root's id or 0 never goes out.
    return isNew() || current_DataDictionaryid > 0;
}

bool TFormNewDataDictionary::save()
{
    const QString code = EditCode->text();
    const QString name = EditName->text();
    if (!codeAndNameOk(EditCode, EditName))
        return false;

    TProjectTree* tree = FormMain->TreeViewDictionary;
    QTreeWidgetItem* selected = tree->Selected();
    // A dictionary node takes its parent as root, while a root stands for itself, so a new
    // dictionary can be started from either. The root's id decides the kind.
    QTreeWidgetItem* root = TProjectTree::isContainer(selected) ? selected : selected->parent();
    const QString kind = simplelist::dictionaryKind(root ? TProjectTree::nodeData(root) : 0);
    // The dictionary the save sends, as the list just read holds it.
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        // The held list is looked up at each call, so the second use sees a list that was read
        // again in between. A new dictionary has no id yet and is sought by its code; an edited
        // one by its id. A dictionary with the same code but another name or type does not count
        // as stored.
        auto* data = itemrules::dataOf(FormMain->gJsonDataDictionary);
        const auto* e = isNew() ? writefollow::findByText(data, "code", code, false)
                                : itemrules::findById(data, "datadictionaryid", current_DataDictionaryid);
        if (!e || jsonText(*e, "code") != code || jsonDecoded(*e, "name") != name
            || (isNew() && jsonText(*e, "type") != kind))
            return std::nullopt;
        return TFormMain::StoredNode { false, writefollow::idOf(*e, "datadictionaryid"), -1 };
    };
    // A value here is the final result of the save, and nothing is sent.
    if (const auto done = writefollow::beforeSend(treerules::TreeKind::Dictionary, 0, stored))
        return *done;
    // The tree may have been read again: the nodes as they now are.
    selected = tree->Selected();
    if (!selected)
        return false;
    root = TProjectTree::isContainer(selected) ? selected : selected->parent();
    const QString reply = isNew()
        ? FormHttp->DataDictionaryNew(code, name, kind)
        : FormHttp->DataDictionaryUpdate(QString::number(current_DataDictionaryid), code, name);
    // This comes before replyOk because a write whose reply was not read may still be stored,
    // which only the list can tell.
    if (const auto done = writefollow::afterUnread(reply, treerules::TreeKind::Dictionary, 0, stored))
        return *done;
    if (!replyOk(reply, itemrules::ReplyTexts::standard(QStringLiteral("建字典失败"), { "210" })))
        return false;

    const QString label = treerules::itemLabel(FormMain->gTreeDictionaryShowSign, code, name);
    const QString encodedName = FormFunction->encodeChineseStr(name);
    if (!isNew()) {
        selected->setText(0, label);
        // The list holds names encoded, so the encoded form goes back in. The next loadData
        // decodes it and shows the name as typed.
        if (nlohmann::ordered_json* e = itemrules::findById(itemrules::dataOf(FormMain->gJsonDataDictionary),
                "datadictionaryid", TProjectTree::nodeData(selected))) {
            (*e)["code"] = code.toStdString();
            (*e)["name"] = encodedName.toStdString();
        }
        return true;
    }
    const int newId = FormMain->newDictionaryId;
    nlohmann::ordered_json* data = itemrules::dataOf(FormMain->gJsonDataDictionary);
    if (!data) {
        // No list is held: the tree shows what a read holds.
        writefollow::showStored(treerules::TreeKind::Dictionary, 0, { false, newId, -1 });
        return true;
    }
    // The node and the list element get the same id, because loadData finds the element through
    // the id of the selected node.
    tree->setSelected(tree->addNode(root, label, 3, newId));
    data->push_back(
        simplelist::dictionaryElement(QString::number(newId), code, encodedName, kind, itemrules::nowText()));
    // The page shows the new dictionary, of the kind its root says.
    FormMain->showTreeSelection(treerules::TreeKind::Dictionary);
    return true;
}
