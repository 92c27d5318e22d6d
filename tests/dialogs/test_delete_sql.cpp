// Drop statements for the pasted tables that the project does not know.
#include "DialogFixture.h"
#include "LoadFailureNames.h"

#include "dialogs/FormDeleteSql.h"

#include <QAction>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextCursor>

using testservice::Listener;
using testservice::Reply;

namespace {

// The codes read from a reply form a set of known tables, and each pasted line not in that set
// becomes one statement. In the first case t_user matches T_USER and T_ORDER matches t_Order
// whatever their case, so t_log alone is left and yields "drop table t_log;".
TEST(DropStatements, SkipKnownCodesAndBlanksKeepOrderAndDuplicates)
{
    // The reply has three databases: one with codes in mixed case, one with an empty table list,
    // which is still readable, and one whose code is the number 5 instead of a text.
    const auto list = nlohmann::ordered_json::parse(R"(
        {"code":"ok","data":[{"tables":[{"tablecode":"T_USER"},{"tablecode":"t_Order"}]},
                             {"tables":[]},{"tables":[{"tablecode":5}]}]})");
    const auto read = deletesql::readableTableCodes(&list);
    ASSERT_TRUE(read);
    const QSet<QString> known = *read;
    struct Case {
        const char* pasted;
        QStringList want;
    };
    // Names are trimmed, so "  t_a \t\r" gives t_a, and lines left empty by trimming yield
    // nothing. Statements keep the case and order of the pasted names, and a name pasted twice is
    // dropped twice.
    const Case cases[] = {
        { "t_user\nT_ORDER\nt_log", { "drop table t_log;" } },
        { "  t_a \t\r\n\r\n\t\n", { "drop table t_a;" } },
        { "t_a\nt_b\nt_a", { "drop table t_a;", "drop table t_b;", "drop table t_a;" } },
        // Only ASCII letters fold: the code "5" read from a number is known.
        { "5\nt_usér\nT_USÉR", { "drop table t_usér;", "drop table T_USÉR;" } },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(deletesql::dropStatements(QString::fromUtf8(c.pasted), known), c.want);
    }
    // No list at all gives no result, which differs from a readable list without tables. With an
    // empty set of known codes, even t_user gets its statement.
    EXPECT_FALSE(deletesql::readableTableCodes(nullptr));
    EXPECT_EQ(deletesql::dropStatements(QStringLiteral("t_user\n x "), {}),
        QStringList({ "drop table t_user;", "drop table x;" }));
}

class DeleteSqlTest : public DialogTest {
protected:
    // Opens the dialog by its class name and pastes the names. The hold has to be queued before
    // the launch, since it is what leaves the dialog open for the test to work on. The result may
    // be null, so callers assert on it first.
    TFormDeleteSql* open(const QString& pasted)
    {
        modal.then(hold());
        launch(QStringLiteral("TFormDeleteSql"));
        auto* d = held<TFormDeleteSql>();
        if (d)
            d->MemoSource->setPlainText(pasted);
        return d;
    }
    // Counts the requests to the project service whose path ends in the operation. The leading
    // slash keeps out a longer operation name that merely ends in the same letters.
    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op) ? 1 : 0;
        return n;
    }
};

TEST_F(DeleteSqlTest, WritesDropsForUnknownNamesReadingTheTablesAtEveryRun)
{
    TFormMain& w = openDemoProject();
    // Without a list in the window, the known names can only come from the request made by the run
    // itself.
    w.gJsonDb = nullptr;
    // The paste mixes case, blanks and CR LF line ends. T_USER and t_log are tables of the demo
    // project, so the two t_stray lines remain and give two equal statements.
    TFormDeleteSql* d = open(QStringLiteral("T_USER\r\n t_stray \r\n\r\nt_log\r\nt_stray"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MemoTarget->toPlainText(), QStringLiteral("清除垃圾表的drop table语句"));
    // Counted after the dialog is open, so that requests made by opening the project do not enter
    // the sum.
    const int before = sent("DatabaseList");
    for (int run = 0; run < 2; ++run) {
        d->Button1->click();
        EXPECT_EQ(d->MemoTarget->toPlainText(), QStringLiteral("drop table t_stray;\ndrop table t_stray;"));
    }
    EXPECT_EQ(sent("DatabaseList"), before + 2) << "read before each run";
    EXPECT_EQ(dialogs.texts(), QStringList());

    // Ctrl+A selects the whole memo it is pressed in, and only that one.
    for (QPlainTextEdit* memo : { d->MemoSource, d->MemoTarget }) {
        QAction* selectAll = nullptr;
        for (QAction* a : memo->actions())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_A))
                selectAll = a;
        ASSERT_NE(selectAll, nullptr);
        // Moving both cursors to the start drops the selection left by the previous round;
        // otherwise the check on the other memo would fail in the second one.
        d->MemoSource->moveCursor(QTextCursor::Start);
        d->MemoTarget->moveCursor(QTextCursor::Start);
        selectAll->trigger();
        // QTextCursor::selectedText() separates lines with U+2029 instead of a newline, so the
        // expected text is converted before comparing.
        const QString whole = memo->toPlainText().replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        EXPECT_EQ(memo->textCursor().selectedText(), whole);
        QPlainTextEdit* other = memo == d->MemoSource ? d->MemoTarget : d->MemoSource;
        EXPECT_FALSE(other->textCursor().hasSelection());
    }
}

// The tables another user added since the database page read its list (or
// one whose create reply was lost) are tables of the project: they are read
// before any statement is written, and the tree keeps the list it shows.
TEST_F(DeleteSqlTest, ATableStoredSinceTheListWasReadGetsNoDrop)
{
    TFormMain& w = openDemoProject();
    w.selectPage(1);
    w.initDb();
    // A second reference to the list the window holds, kept to tell later whether the window still
    // has that same object.
    const JsonRef held = w.gJsonDb;
    ASSERT_TRUE(held);
    testservice::StoreProject* p = store.project(testservice::demo::kProjectCode);
    ASSERT_NE(p, nullptr);
    nlohmann::ordered_json& dbs = p->lists[QStringLiteral("DatabaseList")];
    ASSERT_TRUE(dbs.is_array() && !dbs.empty());
    // The table goes straight into the service's store, so the window's list knows nothing of
    // t_other. A run that trusted that list would write a drop for T_OTHER.
    dbs[0]["tables"].push_back({ { "tableid", "990001" }, { "tablecode", "t_other" }, { "tablename", "x" } });

    TFormDeleteSql* d = open(QStringLiteral("t_user\nT_OTHER\nt_stray"));
    ASSERT_NE(d, nullptr);
    d->Button1->click();
    EXPECT_EQ(d->MemoTarget->toPlainText(), QStringLiteral("drop table t_stray;"));
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The tree still shows the list it was built from.
    EXPECT_EQ(w.gJsonDb, held);
    EXPECT_TRUE(w.treeShowsHeldList(treerules::TreeKind::Db));
}

// A read that fails writes nothing but a warning, whether or not the window
// holds a list: the held one may lack tables stored since.
TEST_F(DeleteSqlTest, AFailedReadWritesNothingButAWarningWhetherAListIsHeldOrNot)
{
    testservice::Reply noReply;
    noReply.closeWithoutReply = true;
    // Each reply stands for one way a read can fail. A missing reply is told as unreachable; the
    // others arrive but cannot be read in full, and a single table without its code is enough to
    // reject the whole list.
    const struct {
        const char* name;
        testservice::Reply reply;
        QString told;
    } cases[] = {
        { "no reply", noReply, kUnreachable },
        { "html", hostile::htmlPage(), QStringLiteral("加载数据表失败！") },
        { "refused", Reply::json(R"({"code":"999"})"), QStringLiteral("加载数据表失败！") },
        { "data not an array", Reply::json(R"({"code":"ok","data":{"tables":[]}})"),
            QStringLiteral("加载数据表失败！") },
        { "a table without its code", Reply::json(R"({"code":"ok","data":[{"tables":[{"tableid":"7"}]}]})"),
            QStringLiteral("加载数据表失败！") },
        { "a database without its tables", Reply::json(R"({"code":"ok","data":[{"databaseid":"1"}]})"),
            QStringLiteral("加载数据表失败！") },
        { "a database's tables null", Reply::json(R"({"code":"ok","data":[{"databaseid":"1","tables":null}]})"),
            QStringLiteral("加载数据表失败！") },
    };
    for (const bool listHeld : { false, true })
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (listHeld ? ", a list held" : ", no list held"));
            TFormMain& w = openDemoProject();
            if (listHeld) {
                w.selectPage(1);
                w.initDb();
                ASSERT_TRUE(w.gJsonDb);
            } else {
                w.gJsonDb = nullptr;
            }
            // The list is compared as text at the end, which also shows a change made inside the
            // same object.
            const std::string heldText = listHeld ? w.gJsonDb->dump() : std::string();
            dialogs.clear();
            // Scripted after initDb(), because the reply serves one request and the window's own
            // reading of the list would otherwise use it up.
            service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", c.reply);
            TFormDeleteSql* d = open(QStringLiteral("t_user\nt_stray"));
            ASSERT_NE(d, nullptr);
            d->Button1->click();
            QCoreApplication::processEvents();
            // The hint shown in the target memo on opening is gone too: a failed run leaves the
            // memo empty.
            EXPECT_EQ(d->MemoTarget->toPlainText(), QString());
            EXPECT_EQ(dialogs.texts(), QStringList({ c.told }));
            // In the warning box, as the window's own notices.
            for (const DialogCall& call : dialogs.calls())
                EXPECT_EQ(call.kind, Dialogs::Kind::Warning) << call.text.toStdString();
            EXPECT_EQ(w.gJsonDb ? w.gJsonDb->dump() : std::string(), heldText);
            EXPECT_FALSE(closed());
            // Every round opens a project window of its own, so the held dialog and then the
            // window are removed here, and the recorded messages with them.
            delete d;
            dialog = nullptr;
            window.reset();
            dialogs.clear();
        }
}

} // namespace
