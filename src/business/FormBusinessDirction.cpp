/*
 * Sets the value source of the field grid's current row: a widget kind, the code of a listed
 * dictionary, or a dictionary typed here, which is first created or updated through FormHttp. The
 * first show prefills or loads the form according to sEditSign, so that must be set before the
 * dialog is shown. The list tabs read their listings when opened, and a click on a radio button
 * writes its kind at once. A successful choice ends in the kColDictionary cell, followed by
 * FormBusinessDb's save. Replies land in shared JSON fields of FormMain and are read right after
 * the call that filled them.
 */
#include "business/FormBusinessDirction.h"

#include "business/BusinessButtons.h"
#include "business/BusinessFields.h"
#include "business/FormBusinessDb.h"
#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Told when the load fails, again on OK after such a load, and when a save without a reply cannot
// be checked.
const QString kSourceLoadFailed = QStringLiteral("取值来源加载失败，请选择其它取值或关闭！");

// The column order is relied on elsewhere: fillList supplies code, name and ID in this order, and
// ButtonOkClick takes the code from column 0.
QTreeWidget* dictionaryList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(3);
    list->setHeaderLabels({ QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("ID") });
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->setMaximumSectionSize(150);
    list->setColumnWidth(0, 100);
    list->setColumnWidth(2, 100);
    return list;
}

// A code travels inside the field list and the dictionary list: the
// characters the grid's save would change would cut the field from its
// dictionary.
bool hasSpecialCharacter(const QString& code)
{
    // Comma, angle brackets, apostrophe and backslash are refused: "a,b" gives true, "a_b" false.
    // The double quote is not in this set because save tests it first with its own message.
    for (QChar c : code)
        if (QStringLiteral(",<>'\\").contains(c))
            return true;
    return false;
}

} // namespace

TFormBusinessDirction::TFormBusinessDirction(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormBusinessDirction"));
    setWindowTitle(QStringLiteral("取值"));
    setFixedSize(560, 440);
    auto* root = new QVBoxLayout(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);
    root->addWidget(PageControl, 1);

    auto* quick = new QWidget;
    auto* form = new QFormLayout(quick);
    EditCode = new QLineEdit(quick);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditName = new QLineEdit(quick);
    EditName->setObjectName(QStringLiteral("EditName"));
    ComboBoxType = new QComboBox(quick);
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    ComboBoxType->addItems({ QStringLiteral("通用"), QStringLiteral("其它") });
    ComboBoxType->setCurrentIndex(1);
    ComboBoxLevels = new QComboBox(quick);
    ComboBoxLevels->setObjectName(QStringLiteral("ComboBoxLevels"));
    ComboBoxLevels->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(ComboBoxType);
    kinds->addWidget(new QLabel(QStringLiteral("层数："), quick));
    kinds->addWidget(ComboBoxLevels);
    kinds->addStretch();
    Memo = new QPlainTextEdit(quick);
    Memo->setObjectName(QStringLiteral("Memo"));
    ButtonClearOther = new QPushButton(QStringLiteral("清除杂项"), quick);
    ButtonClearOther->setObjectName(QStringLiteral("ButtonClearOther"));
    // Without this, Enter in one of the line edits could press this button instead of OK.
    ButtonClearOther->setAutoDefault(false);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(Memo, 1);
    auto* memoSide = new QVBoxLayout;
    memoSide->addWidget(ButtonClearOther);
    memoSide->addStretch();
    memoRow->addLayout(memoSide);
    form->addRow(QStringLiteral("代码："), EditCode);
    form->addRow(QStringLiteral("名称："), EditName);
    form->addRow(QStringLiteral("通用性："), kinds);
    form->addRow(QStringLiteral("内容："), memoRow);
    PageControl->addTab(quick, QStringLiteral("快速添加字典"));

    ListView2 = dictionaryList(this, "ListView2");
    PageControl->addTab(ListView2, QStringLiteral("字典"));
    ListView3 = dictionaryList(this, "ListView3");
    PageControl->addTab(ListView3, QStringLiteral("通用字典"));
    PageControl->setCurrentIndex(0);

    auto* radioBox = new QGridLayout;
    // This table and the captions below are matched by index, so both must keep the same order.
    // The pointers to the members let the loop fill the fields that radios() reads later.
    const std::pair<QRadioButton**, const char*> radioNames[] = {
        { &RadioButtonDateSelect, "RadioButtonDateSelect" },
        { &RadioButtonDateTime, "RadioButtonDateTime" },
        { &RadioButtonDateBetween, "RadioButtonDateBetween" },
        { &RadioButtonMemo, "RadioButtonMemo" },
        { &RadioButtonRichedit, "RadioButtonRichedit" },
        { &RadioButtonPopSelect, "RadioButtonPopSelect" },
    };
    const char* const captions[] = { "日期", "日期时间", "日期段", "多行编辑框", "富文本编辑框", "弹出选择" };
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[i]), this);
        radio->setObjectName(QLatin1String(radioNames[i].second));
        *radioNames[i].first = radio;
        // Three buttons to a row: index 4 lands in row 1, column 1. All share the dialog as
        // parent, so Qt lets just one of them be checked at a time.
        radioBox->addWidget(radio, i / 3, i % 3);
    }
    root->addLayout(radioBox);
    root->addLayout(okCancelRow(*this, ButtonOk, ButtonCancel));

    // A click, not a change of the check: showing the current kind on load
    // must not write anything.
    for (const auto& [radio, kind] : radios())
        connect(radio, &QRadioButton::clicked, this, [this, kind = kind] { writeSource(kind); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonClearOther, &QPushButton::clicked, this, [this] { clearOther(); });
    // Connected after the tabs were added, so building the pages triggers no request. A listing
    // that failed leaves its flag false and is requested again the next time its tab is opened.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && !loadList1)
            loadData1();
        else if (index == 2 && !loadList2)
            loadData2();
    });
}

// Ties each button to the text stored in the grid. loadData compares these texts exactly, case
// included, so changing one would make stored fields look like dictionary codes. The buttons must
// exist before this is called.
QList<std::pair<QRadioButton*, QString>> TFormBusinessDirction::radios() const
{
    return { { RadioButtonDateSelect, QStringLiteral("dateSelect") },
        { RadioButtonDateTime, QStringLiteral("DateTime") },
        { RadioButtonDateBetween, QStringLiteral("dateBetween") },
        { RadioButtonMemo, QStringLiteral("memo") }, { RadioButtonRichedit, QStringLiteral("richedit") },
        { RadioButtonPopSelect, QStringLiteral("popSelect") } };
}

// Gives -1 without a window or a usable row. Row 0 does not count as a field: with RowCount 5,
// rows 1 to 4 are accepted.
int TFormBusinessDirction::currentRow() const
{
    const TJStringDataGrid* grid = FormBusinessDb ? FormBusinessDb->grid : nullptr;
    if (!grid || grid->Row() < 1 || grid->Row() >= grid->RowCount())
        return -1;
    return grid->Row();
}

// Climbs two parents from the selected node, from function over module to application. If the
// selection is missing or lies too high in the tree, the result is "0".
QString TFormBusinessDirction::applicationId() const
{
    const QTreeWidgetItem* function = FormBusinessDb ? FormBusinessDb->TreeViewDb->Selected() : nullptr;
    const QTreeWidgetItem* module = function ? function->parent() : nullptr;
    const QTreeWidgetItem* application = module ? module->parent() : nullptr;
    return QString::number(application ? TProjectTree::nodeData(application) : 0);
}

void TFormBusinessDirction::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get further show events, for instance after being hidden; filling it again
    // would overwrite what the user has typed.
    if (m_shown)
        return;
    m_shown = true;
    const int row = currentRow();
    const QTreeWidgetItem* function = FormBusinessDb ? FormBusinessDb->TreeViewDb->Selected() : nullptr;
    if (sEditSign == QLatin1String("new") && row > 0 && function) {
        const TFormFunction f;
        // Blanks around the field's name would end up inside the code.
        const QString field = Trim(FormBusinessDb->grid->Cells(kColName, row));
        // Both suggestions join the function's text and the field's name, the code with an
        // underscore between its two lowercased parts. They stay editable and are checked in save.
        EditName->setText(function->text(0) + field);
        EditCode->setText(f.Getpy(function->text(0)).toLower() + QLatin1Char('_') + f.Getpy(field).toLower());
    } else if (sEditSign == QLatin1String("edit")) {
        loadData();
        // The field refers to its dictionary by this code, so an edit must not change it. It is
        // locked even when the load failed.
        EditCode->setEnabled(false);
    }
    Memo->setFocus();
}

void TFormBusinessDirction::loadData()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString source = Trim(FormBusinessDb->grid->Cells(kColDictionary, row));
    // Widget kinds are tested before the service is asked, since they name no dictionary. The form
    // then stays empty and OK writes the checked kind.
    for (const auto& [radio, kind] : radios())
        if (source == kind) {
            radio->setChecked(true);
            return;
        }
    // Without the dictionary there is nothing to update: the user can still
    // pick a widget kind or a listed dictionary, or close.
    m_sourceLoadFailed = true;
    const bool ok = FormHttp->BusinessDirctionInfo(applicationId(), source) == QLatin1String("ok");
    const JsonRef& reply = FormMain->gJsonBusinessDirction;
    const nlohmann::ordered_json* data = nullptr;
    if (ok && reply && reply->is_object()) {
        auto it = reply->find("data");
        if (it != reply->end() && it->is_array() && !it->empty())
            data = &*it;
    }
    if (data)
        for (const nlohmann::ordered_json& d : *data)
            if (!d.is_object() || jsonText(d, "code").isEmpty())
                data = nullptr;
    // An empty array, an entry that is no object or one without a code rejects the whole reply
    // before a box is filled. The check loop runs on over the array it bound at its start, even
    // after data was set to null.
    if (!data) {
        Dialogs::message(kSourceLoadFailed);
        return;
    }
    m_sourceLoadFailed = false;
    for (const nlohmann::ordered_json& d : *data) {
        // Kept for save, which passes this id to the update call.
        BusinessDirctionid = jsonText(d, "businessDirctionid").toInt();
        EditCode->setText(jsonText(d, "code"));
        EditName->setText(jsonDecoded(d, "name"));
        // The combo box is not editable, so a text missing from its entries leaves the current
        // choice unchanged.
        ComboBoxType->setCurrentText(jsonDecoded(d, "type"));
        ComboBoxLevels->setCurrentText(jsonText(d, "levels"));
        // The values are stored as one comma-separated text: "a, b" becomes the lines "a" and "b",
        // which save joins again as "a,b". An empty text adds one blank line, which save drops.
        for (const QString& value : jsonDecoded(d, "memoText").split(QLatin1Char(',')))
            Memo->appendPlainText(value.trimmed());
    }
}

// True means the listing could be read, even if it holds no entries, so an empty one is not
// requested again. Failures return before an item is added, so a later attempt starts with an
// empty list.
bool TFormBusinessDirction::fillList(QTreeWidget* list, const QString& type)
{
    if (FormHttp->BusinessDirctionList(applicationId(), type) != QLatin1String("ok"))
        return false;
    const JsonRef& reply = FormMain->gJsonBusinessDirctionList;
    if (!reply || !reply->is_object())
        return false;
    auto data = reply->find("data");
    if (data != reply->end() && data->is_array())
        for (const nlohmann::ordered_json& d : *data)
            list->addTopLevelItem(new QTreeWidgetItem(
                { jsonText(d, "code"), jsonDecoded(d, "name"), jsonText(d, "businessDirctionid") }));
    if (list->topLevelItemCount() > 0) {
        // Making the first item current also selects it, so OK can take it without a click.
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
    }
    return true;
}

void TFormBusinessDirction::loadData1()
{
    loadList1 = fillList(ListView2, QString());
}

void TFormBusinessDirction::loadData2()
{
    loadList2 = fillList(ListView3, QStringLiteral("comm"));
}

void TFormBusinessDirction::clearOther()
{
    // Replacing the whole text also resets the memo's undo history.
    Memo->setPlainText(businessClearOther(Memo->toPlainText()));
}

void TFormBusinessDirction::writeSource(const QString& source)
{
    // The row is looked up at the time of writing. Without a usable one nothing is written and the
    // dialog stays open; otherwise it closes whatever the grid's save returns.
    const int row = currentRow();
    if (row < 0)
        return;
    FormBusinessDb->grid->setCells(kColDictionary, row, source);
    FormBusinessDb->save(QString());
    accept();
}

void TFormBusinessDirction::ButtonOkClick()
{
    if (PageControl->currentIndex() > 0) {
        QTreeWidget* list = PageControl->currentIndex() == 1 ? ListView2 : ListView3;
        // The current item can be deselected, so both are tested. With nothing selected, OK does
        // nothing and the dialog stays open.
        if (QTreeWidgetItem* item = list->currentItem(); item && item->isSelected())
            writeSource(item->text(0));
        return;
    }
    // A checked button takes precedence over the typed dictionary. Usually it is the kind loadData
    // found in the grid, because clicking a button with a usable row has already written it and
    // closed the dialog.
    for (const auto& [radio, kind] : radios())
        if (radio->isChecked()) {
            writeSource(kind);
            return;
        }
    // After a failed load BusinessDirctionid was not read, so an update would not address the
    // field's dictionary. The typed form is therefore not sent.
    if (m_sourceLoadFailed) {
        Dialogs::message(kSourceLoadFailed);
        return;
    }
    save(QStringLiteral("close"));
}

bool TFormBusinessDirction::save(const QString& closeSign)
{
    // The trimmed texts go back into the boxes, so what the user sees is what gets checked, sent
    // and written into the grid.
    EditName->setText(Trim(EditName->text()));
    EditCode->setText(Trim(EditCode->text()));
    const QString code = EditCode->text();
    const QString name = EditName->text();
    auto refuse = [](QWidget* box, const QString& message) {
        Dialogs::message(message);
        box->setFocus();
        return false;
    };
    // The checks run one at a time: the first that fails tells its message, puts the focus on its
    // box and ends the save with nothing sent.
    if (code.isEmpty())
        return refuse(EditCode, QStringLiteral("请输入代码！"));
    if (code.contains(QLatin1Char('"')))
        return refuse(EditCode, QStringLiteral("代码中不允许有双引号！"));
    if (hasSpecialCharacter(code))
        return refuse(EditCode, QStringLiteral("代码中不允许有特殊字符！"));
    if (name.isEmpty())
        return refuse(EditName, QStringLiteral("请输入名称！"));
    // A comma separates items in the lists built here, as with the values below.
    if (name.contains(QLatin1Char(',')))
        return refuse(EditName, QStringLiteral("名称中不允许有逗号！"));
    QStringList values;
    // Blank lines are dropped and the rest trimmed: the lines "a", "" and " b " are sent as "a,b".
    // A line that itself contains a comma comes back as two lines on the next load.
    for (const QString& line : Memo->toPlainText().split(QLatin1Char('\n')))
        if (!Trim(line).isEmpty())
            values << Trim(line);
    const bool isNew = sEditSign == QLatin1String("new");
    // Any sign other than "new" updates, which relies on the id read by loadData.
    QString reply = isNew
        ? FormHttp->BusinessDirctionNew(applicationId(), code, name, ComboBoxType->currentText(),
            ComboBoxLevels->currentText(), values.join(QLatin1Char(',')))
        : FormHttp->BusinessDirctionUpdate(applicationId(), QString::number(BusinessDirctionid), code, name,
            ComboBoxType->currentText(), ComboBoxLevels->currentText(), values.join(QLatin1Char(',')));
    // No reply that could be read: the stored source, read by its code,
    // tells whether the service took it.
    const QString memo = values.join(QLatin1Char(','));
    if (reply.isEmpty()) {
        const bool read = FormHttp->BusinessDirctionInfo(applicationId(), code) == QLatin1String("ok");
        const JsonRef& held = FormMain->gJsonBusinessDirction;
        // If this read fails too, the outcome stays unknown: the grid keeps its old source and the
        // dialog stays open with the typed values.
        if (!read || !held || !held->is_object()) {
            Dialogs::message(kSourceLoadFailed);
            return false;
        }
        auto data = held->find("data");
        // Code, name, type, levels and the joined values must all match, values in the same order.
        // An entry with the same code but another name shows that this save was not stored; the
        // reply then stays empty and ends in the general failure message.
        if (data != held->end() && data->is_array())
            for (const nlohmann::ordered_json& d : *data)
                if (d.is_object() && jsonText(d, "code") == code && jsonDecoded(d, "name") == name
                    && jsonDecoded(d, "type") == ComboBoxType->currentText()
                    && jsonText(d, "levels") == ComboBoxLevels->currentText()
                    && jsonDecoded(d, "memoText") == memo)
                    reply = QStringLiteral("ok");
    }
    if (reply == QLatin1String("ok")) {
        const int row = currentRow();
        // The dictionary is already stored here. Without a usable row it is just not linked to a
        // field, and the save still counts as done.
        if (row > 0) {
            FormBusinessDb->grid->setCells(kColDictionary, row, code);
            FormBusinessDb->save(QString());
        }
        // Any other sign leaves the dialog open after a successful save.
        if (closeSign == QLatin1String("close"))
            accept();
        return true;
    }
    // A repeated code is told for new dictionaries; on an update, reply 211 falls through to the
    // general message. After each failure the dialog stays open with its input kept.
    if (isNew && reply == QLatin1String("211"))
        Dialogs::message(QStringLiteral("代码重复！"));
    else if (reply == QLatin1String("210"))
        Dialogs::message(QStringLiteral("名称重复！"));
    else if (reply == QLatin1String("999"))
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    else
        Dialogs::message(QStringLiteral("建表失败"));
    return false;
}
