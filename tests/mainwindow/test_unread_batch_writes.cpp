// The batch editors' saves and the page rows' deletes whose reply is lost,
// or refused: a lost reply is followed by a read of the list the write
// replaced, and the user is told only what that read shows. The editor keeps
// what was typed unless the store holds it; a failed read keeps the page.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDataDictionaryEdit.h"
#include "dialogs/FormDataDictionaryEditOther.h"
#include "dialogs/FormErrorCodeEdit.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/FormPromptEdit.h"
#include "mainwindow/DialogFactory.h"
#include "service/LoadFailure.h"

#include <QPointer>
#include <QPushButton>

using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

// Whether any text of `json` (a member's value, as stored or decoded) is `text`.
bool batchJsonHolds(const nlohmann::ordered_json& json, const QString& text)
{
    // A string is compared both as stored and after decoding, so the caller need not know which
    // form a list uses. Numbers, booleans and null never match.
    if (json.is_string()) {
        const QString stored = QString::fromStdString(json.get<std::string>());
        return stored == text || testservice::Store::decode(stored) == text;
    }
    // Iterating a JSON object yields its values and not its keys, so a member name equal to the
    // text does not count as a match.
    if (json.is_structured())
        for (const auto& element : json)
            if (batchJsonHolds(element, text))
                return true;
    return false;
}

// Looks at every cell, header rows included, and needs an exact match. A text used with it must
// therefore differ from the column titles.
bool batchGridHolds(const TStringGrid& grid, const QString& text)
{
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            if (grid.Cells(c, r) == text)
                return true;
    return false;
}

// The service with the faults of one write: the write armed meets the case's
// answer, a refusal being the database's "999", and the list reads after it
// the case's read.
class BatchWriteFixture : public unreadwrites::LostWriteTest {
public:
    // A public way to the fixture's node selection for the free functions and lambdas below, which
    // are not members of the fixture.
    static void pickNode(TProjectTree* tree, int id, bool container) { selectNode(tree, id, container); }

protected:
    // The base set-up runs first. The editors are then registered with the factory, so that
    // opening one in a test creates the real form whose grid and button the drivers use.
    void SetUp() override
    {
        LostWriteTest::SetUp();
        DialogFactory::add<TFormErrorCodeEdit>();
        DialogFactory::add<TFormPromptEdit>();
        DialogFactory::add<TFormDataDictionaryEdit>();
        DialogFactory::add<TFormDataDictionaryEditOther>();
        DialogFactory::add<TFormFieldEdit>();
        DialogFactory::add<TFormParamEdit>();
        DialogFactory::add<TFormInterfaceValue>();
        m_write.refusal = R"({"code":"999"})";
    }

    // Reads the service's own data without going through the window, so a test can tell what was
    // really stored from what the page shows. The demo project must exist, as its pointer is used
    // unchecked.
    const nlohmann::ordered_json& storedList(const QString& path)
    {
        return store.project(testservice::demo::kProjectCode)->lists[path];
    }
};

// ---- the batch editors ----

// The pages the batch editors and the row deletes work on, shown as the user
// shows them.
void batchShowErrorCodes(TFormMain& w)
{
    w.selectPage(4);
    w.loadGridErrorCode();
}

void batchShowPrompts(TFormMain& w)
{
    w.selectPage(5);
    w.loadGridPrompt();
}

// Returns a closure holding its own copy of the id, because it is kept in a static table and
// called long after this function has ended. Id 31 gives a static dictionary and 33 a dynamic one.
std::function<void(TFormMain&)> batchShowDictionary(int id)
{
    return [id](TFormMain& w) {
        w.selectPage(3);
        BatchWriteFixture::pickNode(w.TreeViewDictionary, id, false);
        w.loadGridDataDictionary();
    };
}

// The node is selected first, as the click handler and the grid load both work on the current
// selection. Table 101 matches the list path FieldsList/101 that the tests inspect.
void batchShowFields(TFormMain& w)
{
    w.selectPage(1);
    BatchWriteFixture::pickNode(w.TreeViewDb, 101, false);
    w.TreeViewDbClick();
    w.loadGridDb();
}

// One editor: how its page is shown, how it opens, the cell typed into, the
// list the save replaces, and what a failed save says.
struct BatchEditorKind {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other kinds.
    const char* name;
    QByteArray writeOp;
    QByteArray readOp; // the list read after a lost reply
    // The key of the list in the store, which need not equal readOp: it can carry the owner's id,
    // and the parameters are read by InterfacesDetailList but kept under InterfacesDetail/201.
    QString storePath;
    std::function<void(TFormMain&)> showPage;
    std::function<void(TFormMain&)> launch;
    int col; // the cell typed into, on the first data row
    // Expected when the value is not stored and the answer was not a refusal, for example after a
    // lost reply whose good read lacks the typed text.
    QString failureText;
    QString refusedText; // what a refusal ("999") says
    std::function<const TStringGrid*(TFormMain&)> page; // null: the page shows no list of the rows
};

// Built on first use and kept for the whole run, so references to its entries stay valid. Cases
// refer to entries by index, and a new kind gets its cases without further changes.
const std::vector<BatchEditorKind>& batchEditorKinds()
{
    static const std::vector<BatchEditorKind> kinds = {
        { "ErrorCodes", "ErrorCodeNewMuti", "ErrorCodeList", QStringLiteral("ErrorCodeList"),
            batchShowErrorCodes,
            [](TFormMain& w) { w.EditGridErrorCode(QString()); }, 2, QStringLiteral("建错误码失败"),
            QStringLiteral("读写数据库错误！"),
            [](TFormMain& w) -> const TStringGrid* { return w.gridErrorCode; } },
        { "Prompts", "PromptNewMuti", "PromptList", QStringLiteral("PromptList"),
            batchShowPrompts,
            [](TFormMain& w) { w.EditGridPrompt(QString()); }, 2, QStringLiteral("建提示信息失败"),
            QStringLiteral("读写数据库错误！"),
            [](TFormMain& w) -> const TStringGrid* { return w.gridPrompt; } },
        { "DictionaryValues", "DataDictionaryValueNewMuti", "DataDictionaryValueList",
            QStringLiteral("DataDictionaryValueList/31"),
            batchShowDictionary(31),
            [](TFormMain& w) { w.EditGridDictionary(QString()); }, 2, QStringLiteral("建字典失败"),
            QStringLiteral("读写数据库错误！"),
            [](TFormMain& w) -> const TStringGrid* { return w.gridDataDictionary; } },
        { "DynamicDictionary", "DataDictionaryValueNewOther", "DataDictionaryValueListOther",
            QStringLiteral("DataDictionaryValueListOther/33"),
            batchShowDictionary(33),
            [](TFormMain& w) { w.EditGridDictionary(QString()); }, 5, QStringLiteral("建字典值失败"),
            QStringLiteral("建字典值失败"),
            [](TFormMain& w) -> const TStringGrid* { return w.gridDataDictionary; } },
        { "Fields", "FieldsNewMuti", "FieldsList", QStringLiteral("FieldsList/101"),
            batchShowFields,
            [](TFormMain& w) { w.EditGridDb(QString()); }, 2, QStringLiteral("建字段失败"),
            QStringLiteral("读写数据库错误！"), [](TFormMain& w) -> const TStringGrid* { return w.gridDb; } },
        { "Parameters", "InterfacesDetailNewMuti", "InterfacesDetailList",
            QStringLiteral("InterfacesDetail/201"),
            [](TFormMain& w) {
                // Opens interface 201 on the second parameter tab before loading, so the editor
                // launched next works on that interface's parameters.
                w.selectPage(2);
                BatchWriteFixture::pickNode(w.TreeViewInterface, 201, false);
                w.PageControlParam->setCurrentIndex(1);
                w.loadGridInterfaces();
            },
            [](TFormMain& w) { w.InterfaceEditParam(QStringLiteral("edit")); }, 1,
            QStringLiteral("建接口失败"), QStringLiteral("读写数据库错误！"), nullptr },
    };
    return kinds;
}

struct BatchSaveCase {
    int kind;
    Answer answer;
    Read read;
};

// Makes seven cases for each kind, 42 for the six editors: three reads after a stored write with a
// lost reply, two after an unstored one, and one each for OkWithoutId and Refused.
std::vector<BatchSaveCase> batchSaveCases()
{
    std::vector<BatchSaveCase> all;
    for (int k = 0; k < int(batchEditorKinds().size()); ++k) {
        for (const Read r : { Read::Good, Read::NoReply, Read::Html })
            all.push_back({ k, Answer::LostStored, r });
        // The same lost reply with nothing stored. The good read must lead to the failure text,
        // while the refused read leaves the outcome unknown and counts as a failed read.
        all.push_back({ k, Answer::LostUnstored, Read::Good });
        all.push_back({ k, Answer::LostUnstored, Read::Refusal });
        all.push_back({ k, Answer::OkWithoutId, Read::Good });
        all.push_back({ k, Answer::Refused, Read::Good });
    }
    return all;
}

class UnreadBatchSaveTest : public BatchWriteFixture, public ::testing::WithParamInterface<BatchSaveCase> { };

} // namespace

// 提交 in each batch editor with one cell retyped: the store may hold the list
// although the reply was lost; the editor, the page and the words follow what
// a read shows.
TEST_P(UnreadBatchSaveTest, JudgedByTheListReadAgain)
{
    const BatchSaveCase c = GetParam();
    const BatchEditorKind& kind = batchEditorKinds()[std::size_t(c.kind)];
    TFormMain& w = openDemoProjectLoaded();
    kind.showPage(w);
    const QString typed = QStringLiteral("改过的值7");
    const TStringGrid* page = kind.page ? kind.page(w) : nullptr;
    // The typed text must be absent beforehand, here and in the store, or finding it later would
    // say nothing about the save.
    if (page)
        ASSERT_FALSE(batchGridHolds(*page, typed));
    ASSERT_FALSE(batchJsonHolds(storedList(kind.storePath), typed));
    dialogs.clear();

    // Armed after the page has loaded, so the fault meets the editor's save and the read after it,
    // not the reads that filled the page.
    m_write.arm(kind.writeOp, kind.readOp, c.answer, c.read);
    const int readsBefore = requestsTo(kind.readOp);
    bool opened = false;
    bool closed = false;
    QString typedLeft;
    QStringList toldWhileOpen;
    // The driver is queued before the launch because the editor runs modally inside it. It
    // captures locals by reference, which is sound as they outlive the launch call.
    modal.then([&](QDialog& d) {
        opened = true;
        auto& editor = static_cast<GridBatchEditor&>(d);
        // Row 0 is the header, so a grid with no data rows is given one to type into.
        if (editor.grid->RowCount() < 2)
            editor.grid->setRowCount(2);
        editor.grid->setCells(kind.col, 1, typed);
        // A successful save may delete the dialog. The guarded pointer then turns null, which is
        // read as closed instead of touching a dead object.
        QPointer<QDialog> alive(&d);
        editor.ButtonOk->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !closed) {
            // The cell is copied now because the editor is rejected a few lines down and may be
            // gone when the test compares it.
            typedLeft = editor.grid->Cells(kind.col, 1);
            QCoreApplication::processEvents();
            // The messages are taken after pending events have run but before the reject, so the
            // question about discarding changes does not mix with what the save said.
            toldWhileOpen = dialogs.texts();
            // The yes has to be waiting before reject is called, because the changed grid makes
            // the editor ask before it closes.
            dialogs.answerYes(); // 确定要放弃修改吗？
            alive->reject();
        }
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    kind.launch(w);
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened);
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const bool stored = unreadwrites::isStored(c.answer);
    // Checks the test's own set-up: the store must hold the text exactly when the case says so. It
    // stops the test because every branch below relies on it.
    ASSERT_EQ(batchJsonHolds(storedList(kind.storePath), typed), stored) << "the store's side of the case";
    const bool lost = c.answer == Answer::LostStored || c.answer == Answer::LostUnstored;

    if (lost)
        EXPECT_GE(requestsTo(kind.readOp) - readsBefore, 1) << "a lost reply is followed by a read";
    // What the store holds does not matter in this branch. With LostStored and NoReply the text is
    // in the store, yet the editor must stay open, because nothing has shown the user that it was
    // saved.
    if (lost && c.read != Read::Good) {
        // Only the failed read is told; the editor keeps what was typed and
        // the page what it showed.
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, typed);
        EXPECT_EQ(toldWhileOpen,
            QStringList {
                c.read == Read::NoReply ? loadfailure::kServiceUnreachable : loadfailure::kListUnloaded });
        if (page)
            EXPECT_FALSE(batchGridHolds(*page, typed));
        return;
    }
    if (!stored) {
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, typed);
        // Comparing the whole list also rules out a second message. A refusal has its own wording,
        // which for the dynamic dictionary happens to equal the failure text.
        EXPECT_EQ(
            toldWhileOpen, QStringList { c.answer == Answer::Refused ? kind.refusedText : kind.failureText });
        if (page)
            EXPECT_FALSE(batchGridHolds(*page, typed));
        return;
    }
    // Stored: as after "ok", nothing said and the page on the list stored.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    if (page)
        EXPECT_TRUE(batchGridHolds(*page, typed));
}

// Each combination of kind, answer and read occurs once, so the joined names are unique, as the
// test framework requires.
INSTANTIATE_TEST_SUITE_P(BatchSaves, UnreadBatchSaveTest, ::testing::ValuesIn(batchSaveCases()),
    [](const ::testing::TestParamInfo<BatchSaveCase>& info) {
        return std::string(batchEditorKinds()[std::size_t(info.param.kind)].name) + "_"
            + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read);
    });

namespace {

// ---- the page rows' deletes ----

struct RowDeleteKind {
    // Used in the test names, under the same limits as the editors' names.
    const char* name;
    QByteArray writeOp;
    QByteArray readOp;
    QString storePath;
    std::function<void(TFormMain&)> showPage;
    // Gives a grid that can be changed, because the test moves the current row to the one being
    // deleted.
    std::function<MainGrid*(TFormMain&)> grid;
    std::function<void(TFormMain&)> remove;
    QString rowId; // the row deleted
};

// Every rowId must exist in the list its storePath names, such as 3102 in dictionary 31, or the
// test stops before deleting anything.
const std::vector<RowDeleteKind>& rowDeleteKinds()
{
    static const std::vector<RowDeleteKind> kinds = {
        { "ErrorCode", "ErrorCodeDelete", "ErrorCodeList", QStringLiteral("ErrorCodeList"),
            batchShowErrorCodes,
            [](TFormMain& w) { return w.gridErrorCode; }, [](TFormMain& w) { w.deleteGridErrorCode(); },
            QStringLiteral("42") },
        { "Prompt", "PromptDelete", "PromptList", QStringLiteral("PromptList"),
            batchShowPrompts,
            [](TFormMain& w) { return w.gridPrompt; }, [](TFormMain& w) { w.deleteGridPrompt(); },
            QStringLiteral("52") },
        { "DictionaryValue", "DataDictionaryValueDelete", "DataDictionaryValueList",
            QStringLiteral("DataDictionaryValueList/31"),
            batchShowDictionary(31),
            [](TFormMain& w) { return w.gridDataDictionary; }, [](TFormMain& w) { w.deleteGridDictionary(); },
            QStringLiteral("3102") },
        { "Field", "FieldsDelete", "FieldsList", QStringLiteral("FieldsList/101"),
            batchShowFields,
            [](TFormMain& w) { return w.gridDb; }, [](TFormMain& w) { w.deleteGridDb(); },
            QStringLiteral("1003") },
    };
    return kinds;
}

struct RowDeleteCase {
    int kind;
    Answer answer;
    Read read;
};

// Five cases for each of the four kinds, 20 in all. A lost reply is tried with both store
// outcomes, and the failed reads are paired with the stored one, where the page is out of date.
std::vector<RowDeleteCase> rowDeleteCases()
{
    std::vector<RowDeleteCase> all;
    for (int k = 0; k < int(rowDeleteKinds().size()); ++k) {
        all.push_back({ k, Answer::LostStored, Read::Good });
        all.push_back({ k, Answer::LostStored, Read::NoReply });
        all.push_back({ k, Answer::LostStored, Read::Html });
        all.push_back({ k, Answer::LostUnstored, Read::Good });
        all.push_back({ k, Answer::Refused, Read::Good });
    }
    return all;
}

// The object check comes first because value() throws on other JSON types. An entry without an id
// yields an empty string, which matches none of the ids used here. Ids are expected to be stored
// as strings.
bool rowListHolds(const nlohmann::ordered_json& list, const QString& id)
{
    for (const auto& e : list)
        if (e.is_object() && QString::fromStdString(e.value("id", std::string())) == id)
            return true;
    return false;
}

// Looks only at column 0 and starts below the fixed rows, so the same number in another column is
// not taken for the row's id.
bool gridShowsId(const MainGrid& grid, const QString& id)
{
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        if (grid.Cells(0, r) == id)
            return true;
    return false;
}

class UnreadRowDeleteTest : public BatchWriteFixture, public ::testing::WithParamInterface<RowDeleteCase> { };

} // namespace

// 删除 of a page row: with the reply lost the page's list is read; a row gone
// is shown gone with nothing said, a row still there is told failed.
TEST_P(UnreadRowDeleteTest, JudgedByThePageReadAgain)
{
    const RowDeleteCase c = GetParam();
    const RowDeleteKind& kind = rowDeleteKinds()[std::size_t(c.kind)];
    TFormMain& w = openDemoProjectLoaded();
    kind.showPage(w);
    MainGrid* grid = kind.grid(w);
    int row = -1;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (grid->Cells(0, r) == kind.rowId)
            row = r;
    // With the row missing the index would still be -1, so the test stops before making it the
    // current row, the one the delete works on.
    ASSERT_GE(row, 0);
    grid->setRow(row);
    dialogs.clear();
    dialogs.answerYes(); // 确定要删除吗？
    m_write.arm(kind.writeOp, kind.readOp, c.answer, c.read);
    const int readsBefore = requestsTo(kind.readOp);
    kind.remove(w);
    QCoreApplication::processEvents();
    const bool stored = unreadwrites::isStored(c.answer);
    // For a delete, stored means that the row is gone from the store, hence the negation compared
    // with the saves.
    ASSERT_EQ(!rowListHolds(storedList(kind.storePath), kind.rowId), stored)
        << "the store's side of the case";
    QStringList told = dialogs.texts();
    // The confirmation question is expected in every case, so it is taken out and only the
    // messages about the outcome are compared.
    told.removeAll(QStringLiteral("确定要删除吗？"));
    const bool lost = c.answer == Answer::LostStored || c.answer == Answer::LostUnstored;
    if (lost)
        EXPECT_GE(requestsTo(kind.readOp) - readsBefore, 1) << "a lost reply is followed by a read";
    // After a stored delete with a failed read, the row is gone from the store but stays on the
    // page, since no list has arrived to replace the one shown.
    if (lost && c.read != Read::Good) {
        EXPECT_EQ(told,
            QStringList {
                c.read == Read::NoReply ? loadfailure::kServiceUnreachable : loadfailure::kListUnloaded });
        EXPECT_TRUE(gridShowsId(*grid, kind.rowId)) << "the page keeps what it showed";
        return;
    }
    if (!stored) {
        EXPECT_EQ(told,
            QStringList { c.answer == Answer::Refused ? QStringLiteral("读写数据库错误！")
                                                      : QStringLiteral("删除失败") });
        EXPECT_TRUE(gridShowsId(*grid, kind.rowId));
        return;
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_FALSE(gridShowsId(*grid, kind.rowId));
}

INSTANTIATE_TEST_SUITE_P(RowDeletes, UnreadRowDeleteTest, ::testing::ValuesIn(rowDeleteCases()),
    [](const ::testing::TestParamInfo<RowDeleteCase>& info) {
        return std::string(rowDeleteKinds()[std::size_t(info.param.kind)].name) + "_"
            + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read);
    });

namespace {

// ---- 编辑参数值 ----

class UnreadParamValueTest : public BatchWriteFixture,
                             public ::testing::WithParamInterface<BatchSaveCase> { };

// Takes the seven answer and read pairs of the first editor kind and ignores the kind itself.
// Without the filter each pair would come six times and the test names, which leave out the kind,
// would clash.
std::vector<BatchSaveCase> paramValueCases()
{
    std::vector<BatchSaveCase> all;
    for (const BatchSaveCase& c : batchSaveCases())
        if (c.kind == 0)
            all.push_back(c);
    return all;
}

} // namespace

// 编辑参数值 of login's post parameters, the value of username retyped: each
// value goes out in a call of its own, and a lost reply is judged by the
// interface read again.
TEST_P(UnreadParamValueTest, JudgedByTheInterfaceReadAgain)
{
    const BatchSaveCase c = GetParam();
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(2);
    pickNode(w.TreeViewInterface, 201, false);
    w.PageControlParam->setCurrentIndex(1);
    w.loadGridInterfaces();
    const QString typed = QStringLiteral("改值7");
    // Finding username shows that the interface's parameters are loaded, so the later checks on
    // this grid are not made on an empty page.
    ASSERT_TRUE(batchGridHolds(*w.gridParamPost, QStringLiteral("username")));
    ASSERT_FALSE(batchGridHolds(*w.gridParamPost, typed));
    dialogs.clear();

    // The values are written by one operation and checked through the interface list, not through
    // the parameter list that the batch editor reads.
    m_write.arm("InterfacesDetailUpdateValue", "InterfacesList", c.answer, c.read);
    const int readsBefore = requestsTo("InterfacesList");
    bool opened = false;
    bool closed = false;
    QString typedLeft;
    QStringList toldWhileOpen;
    modal.then([&](QDialog& d) {
        opened = true;
        auto& editor = static_cast<TFormInterfaceValue&>(d);
        // In this editor column 2 holds the parameter's name and column 3 its value. Checking the
        // name first makes sure that the value typed into row 1 belongs to username.
        EXPECT_EQ(editor.grid->Cells(2, 1), QStringLiteral("username"));
        editor.grid->setCells(3, 1, typed);
        QPointer<QDialog> alive(&d);
        editor.ButtonOk->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !closed) {
            typedLeft = editor.grid->Cells(3, 1);
            QCoreApplication::processEvents();
            // Copied before the yes is queued and the editor rejected, so the list holds only what
            // the save itself reported.
            toldWhileOpen = dialogs.texts();
            dialogs.answerYes(); // 确定要放弃修改吗？
            alive->reject();
        }
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    w.NEditValueItefaceClick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened);
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const bool stored = unreadwrites::isStored(c.answer);
    // The parameters live under the interface's detail path, so the store is checked there
    // although the window reads InterfacesList.
    ASSERT_EQ(batchJsonHolds(storedList(QStringLiteral("InterfacesDetail/201")), typed), stored)
        << "the store's side of the case";
    const bool lost = c.answer == Answer::LostStored || c.answer == Answer::LostUnstored;
    if (lost)
        EXPECT_GE(requestsTo("InterfacesList") - readsBefore, 1) << "a lost reply is followed by a read";
    if (lost && c.read != Read::Good) {
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, typed);
        EXPECT_EQ(toldWhileOpen,
            QStringList {
                c.read == Read::NoReply ? loadfailure::kServiceUnreachable : loadfailure::kListUnloaded });
        EXPECT_TRUE(batchGridHolds(*w.gridParamPost, QStringLiteral("username")))
            << "the page keeps what it showed";
        EXPECT_FALSE(batchGridHolds(*w.gridParamPost, typed));
        return;
    }
    if (!stored) {
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, typed);
        // The message names the parameter that was not saved, and it is the same for a refusal and
        // for a lost write that the read shows missing.
        EXPECT_EQ(toldWhileOpen, QStringList { QStringLiteral("提交失败！未保存的参数：username") });
        EXPECT_FALSE(batchGridHolds(*w.gridParamPost, typed));
        return;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // The page must show the new value by itself, as the test does not reload it after the editor
    // closes.
    EXPECT_TRUE(batchGridHolds(*w.gridParamPost, typed));
}

INSTANTIATE_TEST_SUITE_P(ParamValues, UnreadParamValueTest, ::testing::ValuesIn(paramValueCases()),
    [](const ::testing::TestParamInfo<BatchSaveCase>& info) {
        return std::string(unreadwrites::answerName(info.param.answer)) + "_"
            + unreadwrites::readName(info.param.read);
    });
