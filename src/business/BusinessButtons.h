#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The right-aligned button row of the business library's dialogs: 确定 (the
// default button) and 取消 (closes without saving), named ButtonOk and
// ButtonCancel; further buttons may be inserted before them.
QHBoxLayout* okCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel);
