#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace deletesql {

// Every "tablecode" of every database's "tables" in a database list reply,
// ASCII letters upper-cased; empty for a null or malformed list.
QSet<QString> knownTableCodes(const nlohmann::ordered_json* databaseList);
// The same of a list just read, only when every table of it can be read: a
// "data" array of database objects whose "tables" (when present) is an array
// of objects each with its code. Nullopt otherwise: a table whose code could
// not be read would get a drop.
std::optional<QSet<QString>> readableTableCodes(const nlohmann::ordered_json* databaseList);
// One "drop table <name>;" per line of `pasted` whose trimmed name is not
// blank and, upper-cased, not in `known`; in the order of the lines.
QStringList dropStatements(const QString& pasted, const QSet<QString>& known);

} // namespace deletesql

// "清除垃圾表": drop statements for the pasted tables of a real database that
// the project does not know. Nothing is sent or executed; the user copies
// them. It frees itself when it closes.
class TFormDeleteSql : public QDialog {
    Q_OBJECT
public:
    explicit TFormDeleteSql(QWidget* parent);

    QPlainTextEdit* Memo1 = nullptr; // help text
    QPlainTextEdit* MemoSource = nullptr; // pasted names
    QPlainTextEdit* MemoTarget = nullptr; // the statements
    QPushButton* Button1 = nullptr; // "生成"
    QPushButton* Button2 = nullptr; // "退出"

    void generate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shownOnce = false;
};
