#pragma once

#include "service/Workspace.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;
class QToolButton;
class TFindDialog;

// "查看历史": the earlier versions of the requirement document or note
// selected in the main window, read-only, one at a time, each downloaded to a
// new temporary file.
class TFormRichViewHistory : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString signType MEMBER signType)
public:
    explicit TFormRichViewHistory(QWidget* parent);

    // "Requirement", or anything else for a note.
    QString signType;
    // The creation time of the version shown: the position in the list.
    QString sCurrentCreatetime;

    QTextBrowser* RichViewEdit = nullptr;
    QToolButton* SpeedButtonRedo = nullptr; // "上一个"
    QToolButton* SpeedButtonUndo = nullptr; // "下一个"
    QToolButton* SpeedButtonCopy = nullptr;
    QToolButton* SpeedButtonSelectAll = nullptr;
    QToolButton* SpeedButtonSearch = nullptr;
    QPushButton* ButtonCancel = nullptr;
    TFindDialog* FindDialog = nullptr;

    void loadData();
    void loadDataPrev();
    void loadDataNext();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool newer);
    void showVersion(const QString& object);
    void selectAll();
    void FindDialogFind();

    bool m_shownOnce = false;
    // The history list this viewer read, for its document alone: the cache
    // the main window keeps may still hold another document's list when this
    // read failed.
    JsonRef m_history;
};
