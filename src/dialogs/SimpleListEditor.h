#pragma once

#include "dialogs/GridBatchEditor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QTabWidget;
class QToolBar;

// The grid batch editors of the flat lists (dictionary entries, error codes,
// prompts): the grid on one page, the same tool buttons and popup items, a
// last column that fills the panel, a load only while the main window shows
// the editor's page, and no save while a code holds a double quote (the code
// goes into the list unfiltered).
class SimpleListEditor : public GridBatchEditor {
    Q_OBJECT
protected:
    // `columns` follow the hidden id column; the last one fills the panel
    // less the others' widths and `margin`. `tab` is the main window's page
    // the list belongs to ("Dictionary", "ErrorCode", "Prompt").
    SimpleListEditor(QWidget* parent, const QString& caption, const QString& failureText, const QString& page,
        const QString& tab, const QList<Column>& columns, int margin);

    // Whether the editor may load and save now; otherwise saving is disabled.
    virtual bool canEdit() const { return true; }
    // The list operation: its reply code and the cached reply it fills.
    virtual std::pair<QString, JsonRef> fetchList() = 0;
    // One list element as the cells of a row, from column 0 on.
    virtual QStringList cellsOf(const nlohmann::ordered_json& element) const = 0;

    void loadData() override;
    bool check() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLastColumn();

    QString m_tab;
    int m_margin;
};

// Moves `panel` out of `layout` onto the one page `page` of a new tab widget
// that takes its place.
QTabWidget* putOnPage(QVBoxLayout* layout, QWidget* panel, const QString& page);
// The same with the tool bar above the panel on the page, where the layout
// had the tool bar.
QTabWidget* putOnPage(QVBoxLayout* layout, QToolBar* toolBar, QWidget* panel, const QString& page);
