#include "dialogs/FormNewInterfaces.h"

#include "controls/ProjectTree.h"
#include "dialogs/InterfaceDialogRules.h"
#include "dialogs/InterfaceTree.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace interfacetree;

namespace {

// The folder node a new interface goes into: the selected folder, or the
// selected interface's folder; null when there is none.
QTreeWidgetItem* targetFolder()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return nullptr;
    return isFolder(node) ? node : node->parent();
}

// The edited interface `id`, when the page shows it: the page and the sender
// take its new code, path and method, so 发送 calls what the interface now
// is. The parameter grids keep what they hold, values not sent yet included.
void showOnPage(const QString& id, const QString& code, const QString& method, const QString& path)
{
    TFormMain* w = FormMain;
    if (!w || id != w->shownInterfaceId())
        return;
    w->current_Interfacecode = code;
    w->current_InterfacePath = path;
    const int type = w->ComboBoxInterfactype->findText(method, Qt::MatchExactly);
    w->ComboBoxInterfactype->setCurrentIndex(type >= 0 ? type : 0);
    w->EditUrl->setText(w->changeUrl());
}

} // namespace

TFormNewInterfaces::TFormNewInterfaces(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("接口"), QStringLiteral("interface"))
{
    setObjectName(QStringLiteral("TFormNewInterfaces"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    EditPath = addField(QStringLiteral("路径："), new QLineEdit, "EditPath");
    ComboBoxInterfactype = addField(QStringLiteral("类型："), new QComboBox, "ComboBoxInterfactype");
    ComboBoxInterfactype->addItems(
        { QStringLiteral("POST"), QStringLiteral("GET"), QStringLiteral("PUT"), QStringLiteral("DELETE") });
    ComboBoxInterfactype->setCurrentIndex(0);
    EditModelName = addField(QStringLiteral("代码模板："), new QLineEdit, "EditModelName");
    for (QLineEdit* e : { EditCode, EditName, EditPath, EditModelName })
        e->setMinimumWidth(320);
    setFirstInput(EditCode);
}

void TFormNewInterfaces::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // A new interface needs a folder to go into; an edit needs an interface
    // node, not a folder whose id would be updated as an interface.
    if ((isNew() && !targetFolder()) || (!isNew() && !selectedInterface()))
        ButtonOk->setEnabled(false);
}

void TFormNewInterfaces::loadData()
{
    const auto* item = interfaceElementOf(selectedInterface());
    if (!item)
        return;
    m_loaded = true;
    EditCode->setText(jsonText(*item, "interfacecode"));
    EditName->setText(jsonDecoded(*item, "interfacename"));
    EditPath->setText(jsonText(*item, "path"));
    EditModelName->setText(jsonText(*item, "modelName"));
    const int type = ComboBoxInterfactype->findText(jsonText(*item, "interfactype"), Qt::MatchExactly);
    if (type >= 0)
        ComboBoxInterfactype->setCurrentIndex(type);
}

void TFormNewInterfaces::setReadonly()
{
    // Path, method and template stay editable, but nothing can be saved.
    EditCode->setReadOnly(true);
    EditName->setReadOnly(true);
    ButtonOk->setEnabled(false);
}

bool TFormNewInterfaces::canSave() const
{
    // An edit writes back only an item it found in the held list: fields
    // left empty would overwrite what is stored.
    return isNew() || m_loaded;
}

bool TFormNewInterfaces::save()
{
    const QString code = EditCode->text();
    const QString name = EditName->text();
    if (!codeAndNameOk(EditCode, EditName))
        return false;
    const QString method = ComboBoxInterfactype->currentText();
    const QString path = EditPath->text();
    const QString model = EditModelName->text();
    QTreeWidgetItem* folder = targetFolder();
    QTreeWidgetItem* item = selectedInterface();
    if (isNew() ? !folder : !item)
        return false;
    // The interface the save sends, as the list just read holds it: a new
    // one in its folder, an edited one by its id in whichever folder it now
    // lies.
    const int folderId = TProjectTree::nodeData(isNew() ? folder : item->parent());
    const int itemId = item ? TProjectTree::nodeData(item) : 0;
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        const nlohmann::ordered_json* e = nullptr;
        if (isNew()) {
            auto* interfaces = itemrules::arrayOf(folderElement(folderId), "interfaces");
            e = writefollow::findByText(interfaces, "interfacecode", code, false);
        } else if (auto* folders = itemrules::dataOf(FormMain->gJsonInterfacesFolder);
                   folders && folders->is_array()) {
            for (auto& f : *folders)
                if (!e)
                    e = itemrules::findById(itemrules::arrayOf(&f, "interfaces"), "interfaceid", itemId);
        }
        if (!e || jsonText(*e, "interfacecode") != code || jsonDecoded(*e, "interfacename") != name
            || jsonText(*e, "interfactype") != method || jsonText(*e, "path") != path
            || jsonText(*e, "modelName") != model)
            return std::nullopt;
        return TFormMain::StoredNode { false, writefollow::idOf(*e, "interfaceid"), isNew() ? folderId : -1 };
    };
    if (const auto done = writefollow::beforeSend(treerules::TreeKind::Interface, 0, stored))
        return *done;
    // The tree may have been read again: the nodes as they now are.
    folder = targetFolder();
    item = selectedInterface();
    if (isNew() ? !folder : !item)
        return false;
    const QString reply = isNew() ? FormHttp->InterfacesNew(QString::number(TProjectTree::nodeData(folder)),
                              code, name, QString(), method, path, model)
                                  : FormHttp->InterfacesUpdate(QString::number(TProjectTree::nodeData(item)),
                                      code, name, method, path, model);
    if (const auto done = writefollow::afterUnread(reply, treerules::TreeKind::Interface, 0, stored))
        return *done;
    if (!replyOk(reply, itemrules::ReplyTexts::standard(QStringLiteral("建接口失败"), { "210" })))
        return false;

    const TFormFunction& f = *FormFunction;
    const QString label = treerules::itemLabel(FormMain->gTreeInterfacesShowSign, code, name);
    if (!isNew()) {
        item->setText(0, label);
        if (auto* element = interfaceElementOf(item)) {
            (*element)["interfacecode"] = code.toStdString();
            (*element)["interfacename"] = f.encodeChineseStr(name).toStdString();
            (*element)["interfactype"] = method.toStdString();
            (*element)["path"] = path.toStdString();
            (*element)["modelName"] = model.toStdString();
        }
        showOnPage(QString::number(TProjectTree::nodeData(item)), code, method, path);
        return true;
    }
    TProjectTree* tree = FormMain->TreeViewInterface;
    auto* interfaces = itemrules::arrayOf(folderElement(folderId), "interfaces");
    if (!interfaces) {
        // The held list lacks the folder: the tree shows what a read holds.
        writefollow::showStored(
            treerules::TreeKind::Interface, 0, { false, FormMain->newInterfaceId, folderId });
        return true;
    }
    tree->setSelected(tree->addNode(folder, label, 2, FormMain->newInterfaceId));
    interfaces->push_back(interfacedialogs::interfaceElement(QString::number(FormMain->newInterfaceId), code,
        f.encodeChineseStr(name), method, path, model, itemrules::nowText()));
    FormMain->showTreeSelection(treerules::TreeKind::Interface);
    return true;
}
