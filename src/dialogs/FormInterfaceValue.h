#pragma once

#include "dialogs/InterfaceDialogRules.h"

#include <QDialog>
#include <QString>
#include <vector>

class QPushButton;
class TJStringDataGrid;

// "编辑参数值": the values of the shown interface's parameters of one kind,
// as the service holds them; each changed value is saved with a call of its
// own, under its parameter's stored code.
class TFormInterfaceValue : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sign MEMBER sign)
public:
    explicit TFormInterfaceValue(QWidget* parent);

    // "get", "post", anything else for headers.
    QString sign;
    TJStringDataGrid* grid = nullptr;
    // The main window's parameter grid of that kind, fixed on show. What the
    // user pastes there to try a request is not what is stored: the editor
    // neither shows nor compares with it.
    TJStringDataGrid* currentDataGrid = nullptr;
    QWidget* PanelGrid = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // "提交": a changed value that would break the interface's parameter text
    // stops the save before anything is sent; otherwise one call per changed
    // value, stopping at the first failure, which names every changed value
    // not stored; the page is read again when any was stored. False when the
    // editor stays open. Refused to a user who may not change the interface.
    bool save();

    // Whether a value differs from the one stored (held at opening, or sent
    // since).
    bool hasUnsentChanges() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Row k (from 1) shows parameter k - 1: the labels and the row count are
    // the parameters', whatever a key command did to the grid. Returns how
    // many rows the command had added.
    int keepLayout();
    // After a value sent whose reply could not be read and the page read
    // again: whether the interface read holds `value` for parameter `code`.
    bool storedValue(const QString& code, const QString& value) const;

    bool m_shownOnce = false;
    bool m_readOnly = false; // the user may not change the interface
    // The interface the editor opened on; the save goes there even when the
    // page has since lost it (a read after a partial save that failed).
    QString m_interfaceId;
    // Per data row, the parameter and the value the service holds as far as
    // the editor knows; a reload of the page leaves them.
    std::vector<interfacedialogs::HeldParameter> m_params;
};
