#pragma once

#include <QDialog>
#include <QString>

class QMenu;
class QPushButton;
class QToolBar;
class TJStringDataGrid;

// "字典值": the entries of the dictionary named by `sSelDictCode`, read-only,
// to look a code up; it frees itself when it closes.
class TFormShowDictionary : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sSelDictCode MEMBER sSelDictCode)
public:
    explicit TFormShowDictionary(QWidget* parent);

    // The dictionary's code as the creator got it, not trimmed.
    QString sSelDictCode;

    TJStringDataGrid* grid = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenuGrid = nullptr;
    QPushButton* ButtonCancel = nullptr; // "取消", also the Esc key

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadData();
    bool m_shownOnce = false;
};
