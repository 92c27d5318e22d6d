#include "dialogs/FormFieldValue.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FieldEditRules.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Trim.h"
#include "service/JsonText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<TFormFieldValue> FormFieldValue;

namespace {

constexpr int kCodeCol = 1, kNameCol = 2, kValueCol = 30;

QTreeWidgetItem* selectedItem(const QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> items = view->selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

int level(const QTreeWidgetItem* node)
{
    int n = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

// A table or field node under `parent`: decoded name, a blank and the code,
// with the id and the code as data. Nothing for an element that is no object.
void codedNode(QTreeWidgetItem* parent, const nlohmann::ordered_json& element, const char* nameKey,
    const char* codeKey, const char* idKey)
{
    if (!element.is_object())
        return;
    const QString code = jsonText(element, codeKey);
    auto* node = new QTreeWidgetItem(parent, { jsonDecoded(element, nameKey) + QLatin1Char(' ') + code });
    // The id as the reply gives it: a table's goes back whole to read its fields.
    node->setData(0, TFormFieldValue::IdRole, jsonText(element, idKey));
    node->setData(0, TFormFieldValue::CodeRole, code);
}

QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHeaderLabels(captions);
    return view;
}

QPushButton* button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormFieldValue* TFormFieldValue::forEditor()
{
    // The instance of the run; an earlier one is reused even when the flag
    // was cleared, the show sequence then rebuilding its contents.
    if (!FormFieldValue)
        FormFieldValue = new TFormFieldValue(FormMain);
    return FormFieldValue;
}

TFormFieldValue::TFormFieldValue(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormFieldValue"));
    setWindowTitle(QStringLiteral("字段取值"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);

    // "字典"
    auto* dictionaries = new QWidget;
    auto* dictLayout = new QVBoxLayout(dictionaries);
    auto* searchRow = new QHBoxLayout;
    EditDbSearch = new QLineEdit(dictionaries);
    EditDbSearch->setObjectName(QStringLiteral("EditDbSearch"));
    QPushButton* searchButton = button(dictionaries, "查找", "ButtonSearch");
    QPushButton* refreshButton = button(dictionaries, "刷新", "ButtonRefreshDictionary");
    searchRow->addWidget(EditDbSearch, 1);
    searchRow->addWidget(searchButton);
    searchRow->addWidget(refreshButton);
    dictLayout->addLayout(searchRow);
    ListView = listView(dictionaries, "ListView", { QStringLiteral("代码"), QStringLiteral("名称") });
    ListView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    ListView->setColumnWidth(0, 150);
    ListView->header()->setStretchLastSection(true);
    ListView->header()->setSectionsClickable(true);
    dictLayout->addWidget(ListView, 1);
    PageControl->addTab(dictionaries, QStringLiteral("字典"));

    // "数据库字段"
    TreeViewDb = new QTreeWidget;
    TreeViewDb->setObjectName(QStringLiteral("TreeViewDb"));
    TreeViewDb->setHeaderHidden(true);
    TreeViewDb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click on a table fetches its fields and opens it itself.
    TreeViewDb->setExpandsOnDoubleClick(false);
    PageControl->addTab(TreeViewDb, QStringLiteral("数据库字段"));

    // "常用": nothing fills its list.
    auto* normal = new QWidget;
    auto* normalLayout = new QVBoxLayout(normal);
    auto* normalRow = new QHBoxLayout;
    EditNormalSearch = new QLineEdit(normal);
    EditNormalSearch->setObjectName(QStringLiteral("EditNormalSearch"));
    QPushButton* normalSearch = button(normal, "查找", "ButtonSearchNormal");
    normalRow->addWidget(EditNormalSearch, 1);
    normalRow->addWidget(normalSearch);
    normalLayout->addLayout(normalRow);
    ListViewNormal = listView(normal, "ListViewNormal", { QStringLiteral("代码") });
    normalLayout->addWidget(ListViewNormal, 1);
    PageControl->addTab(normal, QStringLiteral("常用"));
    layout->addWidget(PageControl, 1);

    // The apply options and the buttons.
    auto* options = new QHBoxLayout;
    CheckBoxCode = new QCheckBox(QStringLiteral("应用到所有相同code："), this);
    CheckBoxCode->setObjectName(QStringLiteral("CheckBoxCode"));
    LabelCode = new QLabel(this);
    LabelCode->setObjectName(QStringLiteral("LabelCode"));
    LabelCode->setMinimumWidth(120);
    CheckBoxName = new QCheckBox(QStringLiteral("应用到名称包含："), this);
    CheckBoxName->setObjectName(QStringLiteral("CheckBoxName"));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    options->addWidget(CheckBoxCode);
    options->addWidget(LabelCode);
    options->addSpacing(12);
    options->addWidget(CheckBoxName);
    options->addWidget(EditName, 1);
    layout->addLayout(options);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOk = button(this, "确定", "ButtonOk");
    ButtonOk->setDefault(true);
    ButtonCancel = button(this, "取消", "ButtonCancel");
    ButtonRefresh = button(this, "刷新", "ButtonRefresh");
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonRefresh);
    layout->addLayout(buttons);
    setFixedSize(668, 504);

    auto guard = [this](void (TFormFieldValue::*step)()) {
        return [this, step] {
            framesupport::guarded([this, step] {
                (this->*step)();
                return true;
            });
        };
    };
    connect(ButtonOk, &QPushButton::clicked, this, guard(&TFormFieldValue::takeChoice));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonRefresh, &QPushButton::clicked, this, guard(&TFormFieldValue::reload));
    connect(refreshButton, &QPushButton::clicked, this, guard(&TFormFieldValue::reload));
    connect(searchButton, &QPushButton::clicked, this, guard(&TFormFieldValue::search));
    connect(normalSearch, &QPushButton::clicked, this, guard(&TFormFieldValue::search));
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, guard(&TFormFieldValue::takeChoice));
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });
    connect(TreeViewDb, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        framesupport::guarded([this, node] {
            if (level(node) == 0)
                node->setExpanded(!node->isExpanded());
            else if (level(node) == 1)
                loadTableFields(node);
            else if (level(node) == 2)
                takeChoice();
            return true;
        });
    });
}

void TFormFieldValue::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    framesupport::guarded([this] {
        showSequence();
        return true;
    });
}

void TFormFieldValue::showSequence()
{
    currentSearchListview = -1;
    // The picker is kept, but the lists the window holds change between its
    // uses (a table renamed or deleted, a dictionary added, a list read
    // again): a value source taken from an older list names what is no
    // longer stored. Tree and list are built from them at every opening; a
    // reload, a read that failed, or another project (whose opening clears
    // the flag) reads the dictionaries too.
    const bool firstBuild = !FormMain->bLoadFormFieldValue;
    load(m_readDictionaries);
    if (firstBuild)
        PageControl->setCurrentIndex(0);

    TJStringDataGrid* target = m_target;
    const int row = target && target->Row() >= target->FixedRows() ? target->Row() : -1;
    auto cellOf = [&](int col) { return row >= 0 ? target->Cells(col, row) : QString(); };
    const QString value = cellOf(kValueCol);
    if (!value.contains(QLatin1Char('.'))) {
        for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ListView->topLevelItem(i);
            if (item->text(0) == value) {
                ListView->setCurrentItem(item);
                item->setSelected(true);
                PageControl->setCurrentIndex(0);
                ListView->setFocus();
                break;
            }
        }
    }
    LabelCode->setText(cellOf(kCodeCol));
    EditName->setText(cellOf(kNameCol));
    EditDbSearch->setText(cellOf(kNameCol));
    CheckBoxCode->setChecked(false);
    CheckBoxName->setChecked(false);
    CheckBoxCode->setEnabled(!m_viewOnly);
    CheckBoxName->setEnabled(!m_viewOnly);
    EditName->setReadOnly(m_viewOnly);
}

void TFormFieldValue::buildTree()
{
    TreeViewDb->clear();
    nlohmann::ordered_json* databases = itemrules::dataOf(FormMain->gJsonDb);
    if (!databases)
        return;
    for (auto& db : *databases) {
        if (!db.is_object())
            continue;
        auto* dbNode = new QTreeWidgetItem(QStringList { jsonDecoded(db, "databasename") });
        dbNode->setData(0, IdRole, jsonText(db, "databaseid"));
        if (const auto* tables = itemrules::arrayOf(&db, "tables"))
            for (const auto& t : *tables)
                codedNode(dbNode, t, "tablename", "tablecode", "tableid");
        TreeViewDb->addTopLevelItem(dbNode);
    }
}

void TFormFieldValue::load(bool fetch)
{
    loadfailure::Watch watch;
    buildTree();
    ListView->clear();
    const nlohmann::ordered_json* data = nullptr;
    const JsonRef before = FormMain->gJsonDataDictionary;
    JsonRef read;
    if (fetch || !before) {
        // Only what this read returned is offered. A failed one leaves the
        // window's list as it was, the one the dictionary page shows and
        // edits (a refusal would otherwise have emptied it); offered by no
        // later show before a read succeeds, and never another project's,
        // which the opening of this one dropped. A list the window holds
        // stays too: the dictionary tree was built from it.
        if (FormHttp->DataDictionaryList() == kReplyOk) {
            read = FormMain->gJsonDataDictionary;
            data = gridpages::listRows(read.get());
        }
        if (!data || before)
            FormMain->gJsonDataDictionary = before;
    } else {
        data = gridpages::listRows(before.get());
    }
    if (!data) {
        // The next show, or 刷新, reads them again.
        FormMain->bLoadFormFieldValue = false;
        m_readDictionaries = true;
        watch.tell();
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const auto& d : *data)
        if (d.is_object())
            items << new QTreeWidgetItem(QStringList { jsonText(d, "code"), jsonDecoded(d, "name") });
    ListView->addTopLevelItems(items);
    FormMain->bLoadFormFieldValue = true;
    m_readDictionaries = false;
}

void TFormFieldValue::takeChoice()
{
    QString value;
    switch (PageControl->currentIndex()) {
    case 0:
        if (QTreeWidgetItem* item = selectedItem(ListView))
            value = item->text(0);
        else
            return;
        break;
    case 1: {
        QTreeWidgetItem* node = selectedItem(TreeViewDb);
        // Only a field node makes a value source.
        if (level(node) != 2)
            return;
        value = node->parent()->data(0, CodeRole).toString() + QLatin1Char('.')
            + node->data(0, CodeRole).toString();
        break;
    }
    default:
        if (QTreeWidgetItem* item = selectedItem(ListViewNormal))
            value = item->text(0);
        else
            return;
    }
    apply(value);
}

void TFormFieldValue::apply(const QString& value)
{
    // The read-only layout only shows what there is to pick.
    if (m_viewOnly) {
        accept();
        return;
    }
    TJStringDataGrid* target = m_target;
    if (target && target->Row() >= target->FixedRows())
        target->setCells(kValueCol, target->Row(), value);
    auto sent = [](const QCheckBox* box, const QString& text) {
        return box->isChecked() && !Trim(text).isEmpty() ? text : QString();
    };
    const QString code = sent(CheckBoxCode, LabelCode->text());
    const QString name = sent(CheckBoxName, EditName->text());
    // Empty code and name would match every field of the project.
    if (!code.isEmpty() || !name.isEmpty()) {
        if (FormHttp->MultiSetupFieldValue(code, name, value) != QLatin1String("ok"))
            Dialogs::message(QStringLiteral("批量修改失败！"));
        else if (target)
            // The editor's own rows of the fields the service changed, so
            // that its next save keeps the source instead of undoing it.
            for (int row = target->FixedRows(); row < target->RowCount(); ++row)
                if (fieldedit::valueApplies(
                        target->Cells(kCodeCol, row), target->Cells(kNameCol, row), code, name))
                    target->setCells(kValueCol, row, value);
    }
    accept();
}

void TFormFieldValue::loadTableFields(QTreeWidgetItem* tableNode)
{
    const QString id = tableNode->data(0, IdRole).toString();
    loadfailure::Watch watch;
    const nlohmann::ordered_json* data
        = FormHttp->FieldsList2(id, *this) == QLatin1String("ok") ? itemrules::dataOf(gJsonFields) : nullptr;
    if (data)
        for (const auto& f : *data)
            codedNode(tableNode, f, "name", "code", "id");
    else
        watch.tell(loadfailure::kFieldsUnloaded);
    tableNode->setExpanded(true);
}

void TFormFieldValue::reload()
{
    FormMain->bLoadFormFieldValue = false;
    m_readDictionaries = true;
    showSequence();
}

void TFormFieldValue::search()
{
    QStringList names;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        names << ListView->topLevelItem(i)->text(1);
    const int hit = fieldedit::searchNames(names, EditDbSearch->text(), currentSearchListview);
    if (hit < 0)
        return;
    QTreeWidgetItem* item = ListView->topLevelItem(hit);
    ListView->clearSelection();
    ListView->setCurrentItem(item);
    item->setSelected(true);
    ListView->scrollToItem(item);
    ListView->setFocus();
}

void TFormFieldValue::sortBy(int column)
{
    QStringList keys;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        keys << ListView->topLevelItem(i)->text(column);
    const std::vector<int> order = fieldedit::sortedOrder(keys, bOrder);
    QList<QTreeWidgetItem*> taken;
    while (ListView->topLevelItemCount() > 0)
        taken.prepend(ListView->takeTopLevelItem(ListView->topLevelItemCount() - 1));
    QList<QTreeWidgetItem*> sorted;
    for (int i : order)
        sorted << taken[i];
    ListView->addTopLevelItems(sorted);
    bOrder = !bOrder;
}
