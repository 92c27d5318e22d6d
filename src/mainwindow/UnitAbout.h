#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: product name, picture, version and the maker's web site.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    void FormShow();
    void Label4Click();

    QLabel* Image1 = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
