#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// Lists the projects the user may open and opens the chosen one. Cancelling
// while no project is open ends the program.
class TFormOpenProject : public QDialog {
    Q_OBJECT
public:
    explicit TFormOpenProject(QWidget* parent = nullptr);

    void loadData();
    void ListViewColumnClick(int column);
    // Opens the selected project; nothing when no row is selected.
    void open();

    void done(int r) override;

    QTreeWidget* ListView = nullptr;
    QPushButton* ButtonRefresh = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The direction of the next sort: false sorts descending.
    bool bOrder = false;

protected:
    void showEvent(QShowEvent* e) override;
};

extern TFormOpenProject* FormOpenProject;
