// Imports from a parent project whose create reply is lost, or says "ok"
// without the new id: the run goes on from what a read of the tree shows,
// tells the step's own failure only when the read shows nothing stored, and
// stops, keeping the tree, when that read fails.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/FormImportDatabase.h"
#include "dialogs/FormImportDictionary.h"
#include "dialogs/FormImportInterface.h"
#include "dialogs/FormImportRequirement.h"
#include "dialogs/ItemRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeBuilders.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"

#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>

using testservice::Listener;
using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

// One create of an import run whose reply is lost.
struct ImportStep {
    const char* writeOp; // the create
    const char* listOp; // the list its tree is read from
    // Compared as text in the test to choose which import dialog is built; a name that matches
    // none of the first three gives the dictionary import.
    const char* importClass;
    // Each entry has to equal the text of a node's first column exactly. The test counts the
    // matches and stops when the count differs from the list's size, so a text found twice fails
    // as well as one not found.
    QStringList checked; // the nodes of the import's tree the run takes
    // Null for a step with no following write to look at. Such a step is judged by storedId alone,
    // which then has to check the stored content itself.
    const char* nextOp; // the write that follows from the created item
    const char* nextIdKey; // its member naming that item
    QString failure; // what the step tells when nothing was stored
    // After the run and a read of the tree: the id the service holds for
    // what the next write should go into.
    std::function<QString(TFormMain&)> storedId;
    int writesBefore = 0; // the step's own writes before the armed one
};

// One run of the test: `step` is an index into importSteps(), `answer` is what becomes of that
// step's write, and `read` is how the list read after it fares.
struct ImportLossCase {
    int step;
    Answer answer;
    Read read;
    // The open project holds a folder of the imported one's name already.
    bool nameTaken = false;
};

// The position of an entry matters, since the name-taken case picks its step by index 5. The
// storedId functions look in the window's own copies of the lists, not in the service's store, so
// they give an id only once the window has read the tree again.
const std::vector<ImportStep>& importSteps()
{
    using writefollow::findByText;
    // Built once and kept, so the reference to a step that the test holds stays valid for the
    // whole run.
    static const std::vector<ImportStep> steps = {
        { "DatabaseNew", "DatabaseList", "TFormImportDatabase", { "基础库", "t_dept 部门" }, "TableNew",
            "databaseid", QStringLiteral("建数据库失败"),
            [](TFormMain& w) {
                // An item that is not in the window's list gives an empty string, which the test
                // takes as "not stored" and fails on. The other entries keep to the same rule.
                const auto* db = findByText(itemrules::dataOf(w.gJsonDb), "databasename", "基础库", true);
                return db ? jsonText(*db, "databaseid") : QString();
            } },
        { "TableNew", "DatabaseList", "TFormImportDatabase", { "基础库", "t_dept 部门" }, "FieldsNewMuti",
            "tableid", QStringLiteral("建表失败"),
            [](TFormMain& w) {
                // The table is looked for only among the tables of the imported database, so a
                // t_dept in some other database does not count as this run's.
                auto* db = findByText(itemrules::dataOf(w.gJsonDb), "databasename", "基础库", true);
                const auto* t = findByText(itemrules::arrayOf(db, "tables"), "tablecode", "t_dept", false);
                return t ? jsonText(*t, "tableid") : QString();
            } },
        { "InterfacesFolderNew", "InterfacesFolderList", "TFormImportInterface", { "公共", "dictList 字典列表" },
            "InterfacesNew", "folderid", QStringLiteral("公共: 建文件夹失败"),
            [](TFormMain& w) {
                // The name alone is not enough: the last two arguments also ask for a pareantid of
                // 0, so a folder of the same name deeper in the tree is not taken for the imported
                // one.
                const auto* f = findByText(
                    itemrules::dataOf(w.gJsonInterfacesFolder), "foldername", "公共", true, "pareantid", 0);
                return f ? jsonText(*f, "folderid") : QString();
            } },
        { "InterfacesNew", "InterfacesFolderList", "TFormImportInterface", { "公共", "dictList 字典列表" },
            "InterfacesDetailNewMutiAll", "interfaceid", QStringLiteral("dictList, 字典列表: 建接口失败"),
            [](TFormMain& w) {
                auto* folders = itemrules::dataOf(w.gJsonInterfacesFolder);
                auto* f = findByText(folders, "foldername", "公共", true, "pareantid", 0);
                // Searched by code inside the imported folder. The node text to check, "dictList
                // 字典列表", holds code and name together, while the stored interface is found by
                // "dictList" alone.
                const auto* i = findByText(itemrules::arrayOf(f, "interfaces"), "interfacecode", "dictList", false);
                return i ? jsonText(*i, "interfaceid") : QString();
            } },
        { "DataDictionaryNew", "DataDictionaryList", "TFormImportDictionary", { "paytype 支付 方式" },
            "DataDictionaryValueNewMuti", "datadictionaryid", QStringLiteral("paytype, 支付 方式: 建字典失败"),
            [](TFormMain& w) {
                // Dictionaries are looked up straight in the top list by their code; there is no
                // folder to go through first.
                const auto* d = findByText(itemrules::dataOf(w.gJsonDataDictionary), "code", "paytype", false);
                return d ? jsonText(*d, "datadictionaryid") : QString();
            } },
        { "RequirementFolderNew", "RequirementFolderList", "TFormImportRequirement", { "总体需求", "平台说明" },
            "RequirementNew", "requirementfolderid", QStringLiteral("总体需求: 建文件夹失败"),
            [](TFormMain& w) {
                const auto* f = findByText(itemrules::dataOf(w.gJsonRequirementFolder), "requirementfoldername",
                    "总体需求", true, "pareantid", 0);
                return f ? jsonText(*f, "requirementfolderid") : QString();
            } },
        // Without content nothing follows the document's create.
        { "RequirementNew", "RequirementFolderList", "TFormImportRequirement", { "总体需求", "平台说明" }, nullptr,
            nullptr, QStringLiteral("建需求失败"),
            [](TFormMain& w) {
                auto* f = findByText(itemrules::dataOf(w.gJsonRequirementFolder), "requirementfoldername",
                    "总体需求", true, "pareantid", 0);
                // The document is searched under the folder found just above, so this step also
                // shows that it was stored in the imported folder and not beside it.
                const auto* d
                    = findByText(itemrules::arrayOf(f, "requirements"), "requirementname", "平台说明", true);
                return d ? jsonText(*d, "requirementid") : QString();
            } },
        // A batch into the table just created: its fields read again.
        { "FieldsNewMuti", "FieldsList", "TFormImportDatabase", { "基础库", "t_dept 部门" }, nullptr, nullptr,
            QStringLiteral("建字段失败"),
            [](TFormMain& w) {
                // FieldsList is not the list of a tree, so the test's own read before storedId
                // goes to the interface tree. The database tree is therefore read here. The lookup
                // returns nothing on purpose: only the fresh read is wanted, not a node to select.
                w.followUnreadWrite(treerules::TreeKind::Db, 0, [] { return std::optional<TFormMain::StoredNode>(); });
                auto* db = findByText(itemrules::dataOf(w.gJsonDb), "databasename", "基础库", true);
                const auto* t = findByText(itemrules::arrayOf(db, "tables"), "tablecode", "t_dept", false);
                if (!t)
                    return QString();
                // The fields are read into this local target, and the check below takes them from
                // it.
                FieldValueTargets read;
                if (FormHttp->FieldsList2(jsonText(*t, "tableid"), read) != kReplyOk)
                    return QString();
                const auto* stored = itemrules::dataOf(read.gJsonFields);
                // Exactly two fields must be stored, and the second one's code must have kept its
                // space. Any other count gives an empty string, such as the four rows of a batch
                // stored twice, so the test fails.
                return stored && stored->size() == 2 && jsonText(stored->at(1), "code") == "dept name"
                    ? jsonText(*t, "tableid")
                    : QString();
            } },
        { "DataDictionaryValueNewMuti", "DataDictionaryValueList", "TFormImportDictionary",
            { "paytype 支付 方式" }, nullptr, nullptr, QStringLiteral("建字典失败"),
            [](TFormMain& w) {
                // As with the fields, the list named by this step is not a tree's, so the
                // dictionary tree has to be read here before the new dictionary can be found in
                // it.
                w.followUnreadWrite(
                    treerules::TreeKind::Dictionary, 0, [] { return std::optional<TFormMain::StoredNode>(); });
                const auto* d = findByText(itemrules::dataOf(w.gJsonDataDictionary), "code", "paytype", false);
                if (!d || FormHttp->DataDictionaryValueList(jsonText(*d, "datadictionaryid")) != kReplyOk)
                    return QString();
                const auto* values = itemrules::dataOf(FormHttp->workspace().gJsonDataDictionaryValue);
                // Two values are expected, so a batch stored in part or stored twice gives an
                // empty id.
                return values && values->size() == 2 ? jsonText(*d, "datadictionaryid") : QString();
            } },
        { "InterfacesDetailNewMutiAll", "InterfacesDetailListAll", "TFormImportInterface",
            { "公共", "dictList 字典列表" }, nullptr, nullptr, QStringLiteral("建接口参数失败"),
            [](TFormMain& w) {
                w.followUnreadWrite(
                    treerules::TreeKind::Interface, 0, [] { return std::optional<TFormMain::StoredNode>(); });
                auto* f = findByText(
                    itemrules::dataOf(w.gJsonInterfacesFolder), "foldername", "公共", true, "pareantid", 0);
                const auto* i = findByText(itemrules::arrayOf(f, "interfaces"), "interfacecode", "dictList", false);
                if (!i || FormHttp->InterfacesDetailListAll(jsonText(*i, "interfaceid")) != kReplyOk)
                    return QString();
                const auto* params = itemrules::dataOf(FormHttp->workspace().gJsonInterfacesDetailAll);
                // Here one stored parameter is enough: the number of rows is not compared, unlike
                // in the fields and dictionary value steps.
                return params && !params->empty() ? jsonText(*i, "interfaceid") : QString();
            } },
        { "DataDictionaryValueNewOther", "DataDictionaryValueListOther", "TFormImportDictionary",
            { "deptlist 部门列表" }, nullptr, nullptr, QStringLiteral("t_dept, 部门: 建字典值失败"),
            [](TFormMain& w) {
                w.followUnreadWrite(
                    treerules::TreeKind::Dictionary, 0, [] { return std::optional<TFormMain::StoredNode>(); });
                // The dictionary is found by its own code, deptlist, whereas the failure text of
                // this step names t_dept, the table its definition points to.
                const auto* d = findByText(itemrules::dataOf(w.gJsonDataDictionary), "code", "deptlist", false);
                if (!d || FormHttp->DataDictionaryValueListOther(jsonText(*d, "datadictionaryid")) != kReplyOk)
                    return QString();
                const auto* rows = itemrules::dataOf(FormHttp->workspace().gJsonDataDictionaryValueOther);
                // The definition of this dictionary is a single row, so a second one, as a write
                // sent twice could leave, counts as a failure.
                return rows && rows->size() == 1 ? jsonText(*d, "datadictionaryid") : QString();
            } },
    };
    return steps;
}

// The suffix is needed for more than reading: step 5 also has a plain LostStored case with a good
// read, and the test framework refuses two cases with the same name.
std::string importLossName(const testing::TestParamInfo<ImportLossCase>& info)
{
    return std::string(importSteps().at(info.param.step).writeOp) + "_"
        + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read)
        + (info.param.nameTaken ? "_NameTaken" : "");
}

// Five cases for each of the 11 steps and one more for the taken name, 56 in all. A failing read
// is paired with a stored write only.
std::vector<ImportLossCase> importLossCases()
{
    std::vector<ImportLossCase> all;
    for (int i = 0; i < int(importSteps().size()); ++i) {
        all.push_back({ i, Answer::LostStored, Read::Good });
        all.push_back({ i, Answer::OkWithoutId, Read::Good });
        all.push_back({ i, Answer::LostUnstored, Read::Good });
        all.push_back({ i, Answer::LostStored, Read::NoReply });
        all.push_back({ i, Answer::LostStored, Read::Refusal });
    }
    // Refused as a name taken, the reply lost: the folder the tree held
    // before is not the one the run goes on into.
    all.push_back({ 5, Answer::LostStored, Read::Good, true });
    return all;
}

// The lost-write fixture with a backend that tells the two projects apart, and two helpers that
// look only at what the open project's server was sent.
class UnreadImportTest : public unreadwrites::LostWriteTest,
                                 public testing::WithParamInterface<ImportLossCase> {
protected:
    // The base is set up first, so the backend given after it is the one in force while the test
    // runs.
    void SetUp() override
    {
        LostWriteTest::SetUp();
        // The parent project's own server answers as the store does; only the
        // open project's writes and reads are armed.
        service.setBackend([this](const testservice::LoggedRequest& r) {
            if (r.listener == Listener::Import)
                return store.handle(r);
            return m_write.reply(r, store);
        });
    }

    // The decoded forms of the open project's requests to `op`.
    std::vector<std::map<QString, QString>> importForms(const char* op) const
    {
        // Fills one map per request, in the order the requests were logged. The slash before the
        // op makes the whole last part of the path match, so an op that merely ends in the same
        // letters is left out.
        std::vector<std::map<QString, QString>> out;
        for (const auto& r : service.requests(Listener::Project)) {
            if (!r.path().endsWith(QByteArray("/") + op))
                continue;
            std::map<QString, QString> form;
            // QUrlQuery leaves a plus sign as it is, though a form body uses it for a space, so it
            // is replaced before the query is parsed. A real plus arrives as %2B and is not
            // touched by this.
            const QUrlQuery query(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            // Percent encoding is undone here, and the store's own encoding of values after it. If
            // a key came twice, the later value would win.
            for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
                form[key] = testservice::Store::decode(value);
            out.push_back(form);
        }
        return out;
    }

    // Counts from the start of the test, the loading of the project included, so a caller
    // interested in one stretch has to take a difference.
    int projectRequestsTo(const QByteArray& op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith("/" + op))
                ++n;
        return n;
    }
};

TEST_P(UnreadImportTest, RunGoesOnFromWhatTheTreeReadShows)
{
    const ImportLossCase k = GetParam();
    const ImportStep& c = importSteps().at(k.step);
    // The name-taken case refers to step 5 by number. Should the table be reordered, the test
    // stops here instead of checking the wrong step.
    ASSERT_EQ(QByteArray(importSteps().at(5).writeOp), "RequirementFolderNew");
    if (!k.nameTaken) {
        // The open project's own folder of that name renamed: the import's
        // create is not refused.
        auto& folders = store.project(testservice::demo::kProjectCode)->lists["RequirementFolderList"];
        for (auto& folder : folders)
            if (testservice::Store::decode(testservice::Store::member(folder, "requirementfoldername"))
                == QStringLiteral("总体需求"))
                folder["requirementfoldername"] = testservice::Store::encode(std::string("需求总览"));
    }
    // Opened only after the rename in the store, so the tree the window loads, and compares with
    // later, already has the final folder names.
    TFormMain& w = openDemoProjectLoaded();
    const QByteArray listOp = c.listOp;
    // Chosen by the list's name. Four names belong to trees; the lists of the batch steps, such as
    // FieldsList, match none of the first three and so end at Interface with InterfacesFolderList.
    const treerules::TreeKind kind = listOp == "DatabaseList" ? treerules::TreeKind::Db
        : listOp == "DataDictionaryList"                      ? treerules::TreeKind::Dictionary
        : listOp == "RequirementFolderList"                   ? treerules::TreeKind::Requirement
                                                              : treerules::TreeKind::Interface;
    TProjectTree* tree = kind == treerules::TreeKind::Db ? w.TreeViewDb
        : kind == treerules::TreeKind::Dictionary        ? w.TreeViewDictionary
        : kind == treerules::TreeKind::Requirement       ? w.TreeViewRequirement
                                                         : w.TreeViewInterface;
    const QStringList before = treebuild::placement(*tree);

    const QByteArray importClass = c.importClass;
    // A guarded pointer, which turns null if the frame is deleted while the run closes it.
    QPointer<ImportFrame> f;
    if (importClass == "TFormImportDatabase")
        f = new TFormImportDatabase(&w);
    else if (importClass == "TFormImportInterface")
        f = new TFormImportInterface(&w);
    else if (importClass == "TFormImportRequirement")
        f = new TFormImportRequirement(&w);
    else
        f = new TFormImportDictionary(&w);
    // The order counts: the parent projects are listed before a tree is loaded from one, and there
    // are no nodes to check before that load.
    f->initParentProjectList();
    f->loadTree();
    f->treeview->SelectAllFree();
    int checked = 0;
    for (QTreeWidgetItem* n : f->allNodes())
        if (c.checked.contains(n->text(0))) {
            f->treeview->check(n, true);
            ++checked;
        }
    // Without this, a node text that has changed would leave the run with less to import, and the
    // failure would show far from its cause.
    ASSERT_EQ(checked, c.checked.size());
    dialogs.clear();
    // Armed after the import's tree is loaded and just before the click, so the requests and
    // messages of the preparation are not taken for those of the run.
    m_write.arm(c.writeOp, c.listOp, k.answer, k.read);
    const int listsBefore = projectRequestsTo(c.listOp);
    f->ButtonOk->click();
    // Shows that the armed write reached the service. The checks below that expect no message or
    // no further request would otherwise also hold for a run that did nothing.
    ASSERT_TRUE(m_write.written.load());

    const int listReads = projectRequestsTo(c.listOp) - listsBefore;
    if (k.read != Read::Good) {
        // Told once, the run stopped there, the tree kept as it was.
        const QString told = k.read == Read::NoReply ? loadfailure::kServiceUnreachable
            : kind == treerules::TreeKind::Db        ? QStringLiteral("加载数据表失败！")
                                                     : loadfailure::kListUnloaded;
        EXPECT_EQ(dialogs.texts(), QStringList { told });
        EXPECT_EQ(listReads, 1) << "no reload after the failed read";
        if (c.nextOp)
            EXPECT_EQ(projectRequestsTo(c.nextOp), 0);
        // A read that failed must not empty or rearrange the tree, so its nodes have to stand as
        // they did before the dialog was built.
        EXPECT_EQ(treebuild::placement(*tree), before);
        return;
    }
    // This has to come before the isStored() check: the case is armed as LostStored, yet the store
    // refuses the name. The folder the read shows was there before, so the run must tell the
    // failure and put no document into it.
    if (k.nameTaken) {
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        EXPECT_EQ(projectRequestsTo("RequirementNew"), 0);
        return;
    }
    // The read was good and showed nothing, so the step's own failure is told and the write that
    // needs the new id is not sent.
    if (!unreadwrites::isStored(k.answer)) {
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        if (c.nextOp)
            EXPECT_EQ(projectRequestsTo(c.nextOp), 0);
        return;
    }
    // Stored: nothing told, and what follows goes into what was stored.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Brings the window's lists up to date for storedId. With a lookup that finds nothing, Absent
    // is the answer of a read that worked.
    ASSERT_EQ(w.followUnreadWrite(kind, 0, [] { return std::optional<TFormMain::StoredNode>(); }),
        TFormMain::WriteSeen::Absent);
    const QString stored = c.storedId(w);
    ASSERT_FALSE(stored.isEmpty());
    // Counted over the whole test: after a lost reply, sending the create again would show here as
    // 2.
    EXPECT_EQ(projectRequestsTo(c.writeOp), 1) << "stored once, never sent again";
    if (!c.nextOp)
        return;
    const auto next = importForms(c.nextOp);
    ASSERT_EQ(next.size(), 1u);
    // The link between the two writes: for the TableNew step, the tableid sent with FieldsNewMuti
    // must be the id the tree now holds for t_dept, although the create's reply never gave it.
    EXPECT_EQ(next.at(0).at(c.nextIdKey), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UnreadImportTest, testing::ValuesIn(importLossCases()), importLossName);

} // namespace
