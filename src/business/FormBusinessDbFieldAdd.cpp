/*
 * Writes names straight into the grid of the global FormBusinessDb: OK parses the memo, fills one
 * row per name, runs that window's save and closes the dialog whatever the save returned. With no
 * window or no names it closes without touching the grid.
 */
#include "business/FormBusinessDbFieldAdd.h"

#include "business/BusinessButtons.h"
#include "business/BusinessFields.h"
#include "business/FormBusinessDb.h"
#include "controls/UnitDataGrid.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormBusinessDbFieldAdd::TFormBusinessDbFieldAdd(QWidget* parent)
    : QDialog(parent)
{
    // The dialog deletes itself once closed, so a caller must not use its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormBusinessDbFieldAdd"));
    setWindowTitle(QStringLiteral("字段批量添加"));
    setFixedSize(420, 360);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    layout->addWidget(Memo);
    layout->addLayout(okCancelRow(*this, ButtonOk, ButtonCancel));
    connect(ButtonOk, &QPushButton::clicked, this, [this] { save(); });
}

void TFormBusinessDbFieldAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Memo->setFocus();
}

void TFormBusinessDbFieldAdd::save()
{
    const QStringList names = businessBatchNames(Memo->toPlainText());
    TJStringDataGrid* grid = FormBusinessDb ? FormBusinessDb->grid : nullptr;
    if (grid && !names.isEmpty()) {
        // Existing fields stay: the names go after them, the first into the
        // last row when that row has no name yet.
        int row = grid->RowCount() - 1;
        // With RowCount 4 and no name in row 3, the first name goes into row 3 and the second into
        // an added row 4. If row 3 is named, the first name goes into row 4.
        if (row < 1 || !grid->Cells(kColName, row).trimmed().isEmpty()) {
            grid->addRow();
            row = grid->RowCount() - 1;
        }
        for (int k = 0; k < names.size(); ++k, ++row) {
            if (k > 0)
                grid->addRow();
            grid->setCells(kColName, row, names[k]);
            const QString source = businessBatchSource(names[k]);
            if (!source.isEmpty())
                grid->setCells(kColDictionary, row, source);
            for (int col : { 22, 23, 25, 26 })
                grid->setCells(col, row, QStringLiteral("Y"));
        }
        FormBusinessDb->save(QString());
    }
    accept();
}
