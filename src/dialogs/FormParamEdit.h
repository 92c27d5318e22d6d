#pragma once

#include "dialogs/GridBatchEditor.h"

class QTabWidget;

// "编辑接口参数": the parameters of one kind of the interface selected in the
// main window's interface tree, the kind of the parameter page open when the
// editor is made.
class TFormParamEdit : public GridBatchEditor {
    Q_OBJECT
public:
    explicit TFormParamEdit(QWidget* parent);

    // "get", "post" or "headers".
    QString sParamType;
    QTabWidget* PageControl = nullptr; // the one page "内容": tool bar and grid

    // The grid's column captions and widths, column 0 "id" first.
    static const QList<Column>& columns();
    // The check-box columns.
    static QString checkedColumns();
    // One list element as the grid's 37 cells.
    static QStringList cellsOf(const nlohmann::ordered_json& element);
    // The grid from the list reply `list` given with `code`; on a failed list
    // the grid stays empty and saving is off. False then.
    bool fillFromList(const QString& code, const JsonRef& list);

protected:
    void loadData() override;
    bool check() override;
    bool keepRow(int row) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
    // Only the kind the editor sends is replaced.
    bool inSentList(const nlohmann::ordered_json& element) const override;
    void showEvent(QShowEvent* event) override;

private:
    void multiAdd();
    // The interface's id as sent; empty while no interface is selected.
    QString interfaceId() const;
};
