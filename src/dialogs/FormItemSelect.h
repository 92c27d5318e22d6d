#pragma once

#include <QDialog>
#include <functional>

// "项目符号选择": a borderless white window of eight pictures; "无" closes it,
// each of the seven lists inserts its bullet through `insertItem`, and a click
// on the background closes it.
class TFormItemSelect : public QDialog {
    Q_OBJECT
public:
    TFormItemSelect(QWidget* parent, std::function<void(int index)> insert);

    // Inserts bullet `index` (0 to 6) and closes.
    void insertItem(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> m_insert;
};
