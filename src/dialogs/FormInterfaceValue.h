#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QPushButton;
class TJStringDataGrid;

// "编辑参数值": the values of the selected interface's parameters of one kind,
// copied from the main window's parameter grid; each changed value is saved
// with a call of its own.
class TFormInterfaceValue : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sign MEMBER sign)
public:
    explicit TFormInterfaceValue(QWidget* parent);

    // "get", "post", anything else for headers.
    QString sign;
    TJStringDataGrid* grid = nullptr;
    // The main window's parameter grid of that kind, fixed on show.
    TJStringDataGrid* currentDataGrid = nullptr;
    QWidget* PanelGrid = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // "提交": one call per changed value, stopping at the first failure,
    // which names every changed value not stored; the page is read again
    // when any was stored. False when the editor stays open. Refused to a
    // user who may not change the interface.
    bool save();

    // Whether a value differs from the one stored (shown at opening, or
    // sent since).
    bool hasUnsentChanges() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool m_shownOnce = false;
    bool m_readOnly = false; // the user may not change the interface
    // Per data row, its parameter code and the value the service holds as
    // far as the editor knows; a reload of the page leaves both.
    std::vector<QString> m_codes;
    std::vector<QString> m_stored;
};
