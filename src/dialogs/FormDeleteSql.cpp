/*
 * Turns a pasted list of table names into drop statements for those the project does not have. On
 * the generate button, the dialog requests the database list again, and readableTableCodes reduces
 * it to a set of upper-case codes, or to nothing when any part of it can't be read. With a set,
 * dropStatements filters the pasted lines against it and the result fills the right-hand memo;
 * without one, that memo stays empty and a message is shown. The functions in deletesql touch no
 * widget, so the rules can be followed apart from the dialog.
 */
#include "dialogs/FormDeleteSql.h"

#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

namespace deletesql {

namespace {

// Table codes compare without regard to the case of ASCII letters only, as
// the database servers do.
QString asciiUpper(const QString& s)
{
    // Other letters keep their case: "log_é" becomes "LOG_é", which differs from "LOG_É". Both
    // sides of a comparison must pass through here.
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

} // namespace

// Lenient reading: a missing or misshapen part just adds no codes, so an empty set may also mean
// that the list was unreadable.
QSet<QString> knownTableCodes(const nlohmann::ordered_json* databaseList)
{
    QSet<QString> codes;
    if (!databaseList || !databaseList->is_object())
        return codes;
    // The cast only satisfies arrayOf's parameter; nothing here writes to the list.
    auto* data = itemrules::arrayOf(const_cast<nlohmann::ordered_json*>(databaseList), "data");
    if (!data)
        return codes;
    for (auto& db : *data) {
        const auto* tables = itemrules::arrayOf(&db, "tables");
        if (!tables)
            continue;
        for (const auto& t : *tables)
            codes.insert(asciiUpper(jsonText(t, "tablecode")));
    }
    return codes;
}

// Strict reading: a code missed here would become a drop statement for a table in use, so one
// unreadable entry rejects the whole list. An empty "data" array is still an answer and gives an
// empty set, not nullopt.
std::optional<QSet<QString>> readableTableCodes(const nlohmann::ordered_json* databaseList)
{
    if (!databaseList || !databaseList->is_object())
        return std::nullopt;
    const auto data = databaseList->find("data");
    if (data == databaseList->end() || !data->is_array())
        return std::nullopt;
    QSet<QString> codes;
    for (const auto& db : *data) {
        if (!db.is_object())
            return std::nullopt;
        const auto tables = db.find("tables");
        // An absent or null "tables" means a database without tables; any other non-array is
        // refused.
        if (tables == db.end() || tables->is_null())
            continue;
        if (!tables->is_array())
            return std::nullopt;
        for (const auto& t : *tables) {
            // An entry that isn't an object also yields an empty code, so one test refuses both
            // cases.
            const QString code = t.is_object() ? jsonText(t, "tablecode") : QString();
            if (code.isEmpty())
                return std::nullopt;
            codes.insert(asciiUpper(code));
        }
    }
    return codes;
}

// With USERS known, the lines "users", " old_log " and an empty one give only "drop table
// old_log;". The name keeps its pasted spelling, and a name pasted twice gives two statements.
QStringList dropStatements(const QString& pasted, const QSet<QString>& known)
{
    QStringList out;
    const QStringList lines = pasted.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString name = line.trimmed();
        if (name.isEmpty() || known.contains(asciiUpper(name)))
            continue;
        out << QStringLiteral("drop table ") + name + QLatin1Char(';');
    }
    return out;
}

} // namespace deletesql

TFormDeleteSql::TFormDeleteSql(QWidget* parent)
    : QDialog(parent)
{
    // Closing deletes the dialog, so it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("清除垃圾表"));
    setObjectName(QStringLiteral("TFormDeleteSql"));

    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #A6CAF0; }"));
    Memo1->setPlainText(
        QStringLiteral("\n使用方法：将要清除的数据库里的表名列表复制到左侧，点击生成，即可生成本项目内不存在"
                       "的表的drop talbe语句\n\n"
                       "Mysql获取表名列表： select table_name from information_schema.tables where "
                       "table_schema=(select database()) and table_type='base table'"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text has four lines, counting the two blank ones; with a line spacing of 15 the height
    // is 4 * 15 + 16 = 76.
    Memo1->setFixedHeight(4 * Memo1->fontMetrics().lineSpacing() + 16);
    layout->addWidget(Memo1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    MemoSource = new QPlainTextEdit(splitter);
    MemoSource->setObjectName(QStringLiteral("MemoSource"));
    MemoSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTarget = new QPlainTextEdit(splitter);
    MemoTarget->setObjectName(QStringLiteral("MemoTarget"));
    MemoTarget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTarget->setPlainText(QStringLiteral("清除垃圾表的drop table语句"));
    splitter->addWidget(MemoSource);
    splitter->addWidget(MemoTarget);
    layout->addWidget(splitter, 1);

    // Ctrl+A selects the whole memo it is pressed in.
    for (QPlainTextEdit* memo : { MemoSource, MemoTarget }) {
        auto* selectAll = new QAction(memo);
        selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        // Both memos use the same key; a window-wide context would make it ambiguous and neither
        // action would fire.
        selectAll->setShortcutContext(Qt::WidgetShortcut);
        connect(selectAll, &QAction::triggered, memo, [memo] {
            memo->selectAll();
            memo->setFocus();
        });
        memo->addAction(selectAll);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("生成"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Otherwise Enter in the dialog could press the button.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] {
        framesupport::guarded([this] {
            generate();
            return true;
        });
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(945, 601);
}

void TFormDeleteSql::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events, such as after minimizing, leave the window where the user put it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    framesupport::centreOnParent(*this);
}

void TFormDeleteSql::generate()
{
    // Cleared before anything can fail, so old statements never remain beside a new list.
    MemoTarget->clear();
    if (!FormMain || !FormHttp)
        return;
    // The statements drop tables of a real database: they come from the
    // tables stored now, not from a list read when the project opened, which
    // lacks those added since (by another user, or a create whose reply was
    // lost). The list is read for this dialog alone: the held one stays with
    // the tree built from it.
    loadfailure::Watch watch;
    Workspace& ws = FormHttp->workspace();
    // Taken before the request, which puts its reply in the same member.
    const JsonRef held = ws.gJsonDb;
    const bool answered = FormHttp->DatabaseList() == kReplyOk;
    // Takes the new list out and puts the held one back in one step, whether or not the request
    // succeeded.
    const JsonRef read = std::exchange(ws.gJsonDb, held);
    // After a failed request the member may still hold the earlier list, so it is not parsed at
    // all.
    const std::optional<QSet<QString>> known
        = answered ? deletesql::readableTableCodes(read.get()) : std::nullopt;
    if (!known) {
        watch.tell(QStringLiteral("加载数据表失败！"));
        return;
    }
    const QStringList lines = deletesql::dropStatements(MemoSource->toPlainText(), *known);
    MemoTarget->setPlainText(lines.join(QLatin1Char('\n')));
}
