#pragma once

#include "dialogs/DocumentItemDialog.h"

// "笔记文件夹": creates a notes folder beside or under the selection, in the note
// space above it, or renames the selected one.
class TFormNewNotesFolder : public DocumentItemDialog {
    Q_OBJECT
public:
    explicit TFormNewNotesFolder(QWidget* parent);
};
