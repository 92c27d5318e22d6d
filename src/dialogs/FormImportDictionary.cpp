/*
 * Copies dictionaries of a parent project into the current one. loadNodes hangs each dictionary
 * under one of two roots and remembers its code and name in m_entries; itemStep reads the kind
 * back from the root and the texts from m_entries, creates the dictionary, then hands its new id
 * to copyDefinition for kind "1" or to copyValues for the other kind. The content requests need
 * that id, so the dictionary is created first and remains even if its content fails.
 */
#include "dialogs/FormImportDictionary.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFollow.h"
#include "dialogs/ImportRows.h"
#include "dialogs/WriteFollow.h"
#include "dialogs/ItemRules.h"
#include "dialogs/SimpleListRules.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeRules.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

namespace {
const QString kSeparator = QStringLiteral(", ");
} // namespace

TFormImportDictionary::TFormImportDictionary(QWidget* parent)
    : ImportFrame(parent, QStringLiteral("导入字典"), false)
{
    setObjectName(QStringLiteral("TFormImportDictionary"));
}

bool TFormImportDictionary::loadNodes()
{
    // The keys are node pointers, so entries of an earlier load must not stay behind when the
    // nodes are made anew.
    m_entries.clear();
    QTreeWidgetItem* fixed
        = TProjectTree::newNode(nullptr, QStringLiteral("字典"), 0, treerules::DictionaryStaticRoot);
    QTreeWidgetItem* dynamic
        = TProjectTree::newNode(nullptr, QStringLiteral("动态字典"), 0, treerules::DictionaryDynamicRoot);
    // The list is used only after an accepted reply; otherwise rows stays null, so that whatever
    // the workspace held before is not shown as this project's.
    const nlohmann::ordered_json* rows = FormHttp->DataDictionaryListOther(parentProjectId()) == kReplyOk
        ? rowsOf(workspace().gJsonDataDictionaryOther)
        : nullptr;
    if (rows) {
        for (const auto& d : *rows) {
            if (!d.is_object())
                continue;
            // An entry without a usable id is left out, since its content could not be asked for
            // later.
            const auto id = treebuild::nodeIdOf(d, "datadictionaryid", treebuild::NodeIds::Whole);
            if (!id)
                continue;
            const QString code = jsonText(d, "code");
            const QString name = jsonDecoded(d, "name");
            // Only type "1" goes under the dynamic root; any other type, a missing one included,
            // lands under the fixed root. The label joins both texts: code "A1" and name "Unit
            // type" show as "A1 Unit type", which cannot be split reliably at blanks.
            QTreeWidgetItem* node
                = TProjectTree::newNode(jsonText(d, "type") == QLatin1String("1") ? dynamic : fixed,
                    code + QLatin1Char(' ') + name, jsonText(d, "base") == QLatin1String("1") ? 8 : 3, *id);
            m_entries.insert(node, { code, name });
        }
    }
    // Both roots are added even when the list could not be read; the tree then shows them empty
    // while the result is false.
    treeview->addTopLevelItems({ fixed, dynamic });
    return rows != nullptr;
}

std::optional<int> TFormImportDictionary::containerStep(QTreeWidgetItem*)
{
    return std::nullopt;
}

void TFormImportDictionary::itemStep(QTreeWidgetItem* node)
{
    // The kind comes from the root the node hangs under, so it follows the choice made in
    // loadNodes and not a second look at the parent's list.
    const QString type = simplelist::dictionaryKind(TProjectTree::nodeData(node->parent()));
    const auto entry = m_entries.value(node);
    const QString label = entry.first + kSeparator + entry.second;
    // The code alone is not enough: an entry with the same code but the other kind is reported as
    // not found, because values and definitions are stored through different requests.
    const auto find = [&] {
        const auto* e
            = writefollow::findByText(itemrules::dataOf(FormMain->gJsonDataDictionary), "code", entry.first, false);
        if (!e || jsonText(*e, "type") != type)
            return std::optional<TFormMain::StoredNode>();
        return std::optional(TFormMain::StoredNode { false, writefollow::idOf(*e, "datadictionaryid"), -1 });
    };
    const importfollow::Create create(treerules::TreeKind::Dictionary, find);
    const QString code = FormHttp->DataDictionaryNew(entry.first, entry.second, type);
    const auto follow = create.after(code);
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return;
    }
    // A dictionary seen as stored goes on to its content even if the reply was empty or an error
    // code.
    if (follow.seen != importfollow::Seen::Stored && code != kReplyOk) {
        Dialogs::message(label
            + (code == QLatin1String("210") ? QStringLiteral(": 代码重复！")
                                            : QStringLiteral(": 建字典失败")));
        return;
    }
    const QString newId
        = QString::number(follow.seen == importfollow::Seen::Stored ? follow.id : workspace().newDictionaryId);
    // The first id belongs to the parent project and is read from; the second is the new
    // dictionary and is written to. Swapping them would address the wrong dictionary.
    if (type == QLatin1String("1"))
        copyDefinition(nodeId(node), newId, label);
    else
        copyValues(nodeId(node), newId);
}

void TFormImportDictionary::copyValues(const QString& parentId, const QString& newId)
{
    if (FormHttp->DataDictionaryValueListImport(parentProjectId(), parentId) != kReplyOk
        || !rowsOf(workspace().gJsonDataDictionaryValueImport)) {
        // The values of another dictionary are never sent in their place.
        Dialogs::message(QStringLiteral("建字典失败"));
        return;
    }
    // A dictionary without values is complete once created, so nothing is sent and nothing is
    // told.
    if (!lastRow(workspace().gJsonDataDictionaryValueImport))
        return;
    const QString sent = FormHttp->DataDictionaryValueNewMuti(
        newId, insertList(workspace().gJsonDataDictionaryValueImport, importrows::dictionaryValueRow));
    if (sent.isEmpty()) {
        // No reply that could be read: the new dictionary's values tell
        // whether they were stored. The main window's cached list is kept.
        loadfailure::Watch watch;
        const JsonRef held = workspace().gJsonDataDictionaryValue;
        const bool read = FormHttp->DataDictionaryValueList(newId) == kReplyOk;
        // The read puts its result into the workspace, so the held list is saved before it and put
        // back here, ahead of every test, whether the read worked or not. The rows checked below
        // belong to values, which has to stay in scope as long as stored is used.
        const JsonRef values = std::exchange(workspace().gJsonDataDictionaryValue, held);
        const auto* stored = read ? rowsOf(values) : nullptr;
        if (!stored) {
            watch.tell();
            stopRun(false);
        } else if (!importfollow::holdsSent(rowsOf(workspace().gJsonDataDictionaryValueImport), *stored, "code")) {
            Dialogs::message(QStringLiteral("建字典失败"));
        }
        return;
    }
    if (sent == QLatin1String("999"))
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    else if (sent != kReplyOk)
        Dialogs::message(QStringLiteral("建字典失败"));
}

void TFormImportDictionary::copyDefinition(
    const QString& parentId, const QString& newId, const QString& label)
{
    if (FormHttp->DataDictionaryValueListOtherImport(parentProjectId(), parentId) != kReplyOk
        || !rowsOf(workspace().gJsonDataDictionaryValueOtherImport)) {
        Dialogs::message(label + QStringLiteral(": 建字典值失败"));
        return;
    }
    const nlohmann::ordered_json* rows = rowsOf(workspace().gJsonDataDictionaryValueOtherImport);
    const nlohmann::ordered_json* first = nullptr;
    // Only the first object row is sent as the definition: from [null, A, B] it is A. A list
    // without such a row ends the copy silently.
    for (const auto& row : *rows)
        if (row.is_object()) {
            first = &row;
            break;
        }
    if (!first)
        return;
    const QString tablecode = jsonText(*first, "tablecode");
    const QString tablename = itemrules::shownTableName(jsonText(*first, "tablename"));
    const QString code = FormHttp->DataDictionaryValueNewOther(newId, tablecode, jsonText(*first, "tableid"),
        tablename, jsonDecoded(*first, "tablewhere"), jsonDecoded(*first, "descs"));
    if (code == kReplyOk)
        return;
    if (code.isEmpty()) {
        // No reply that could be read: the new dictionary's definition tells
        // whether it was stored. The main window's cached list is kept.
        loadfailure::Watch watch;
        const JsonRef held = workspace().gJsonDataDictionaryValueOther;
        const bool read = FormHttp->DataDictionaryValueListOther(newId) == kReplyOk;
        const JsonRef definition = std::exchange(workspace().gJsonDataDictionaryValueOther, held);
        const auto* stored = read ? rowsOf(definition) : nullptr;
        if (!stored) {
            watch.tell();
            stopRun(false);
            return;
        }
        // One row with the sent table code proves the definition was stored. Without one, control
        // falls through to the message below, where the empty code selects the general failure
        // text.
        for (const auto& row : *stored)
            if (row.is_object() && jsonText(row, "tablecode") == tablecode)
                return;
    }
    Dialogs::message(tablecode + kSeparator + tablename
        + (code == QLatin1String("210") ? QStringLiteral(": 代码重复！") : QStringLiteral(": 建字典值失败")));
}
