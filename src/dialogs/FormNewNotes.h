#pragma once

#include "dialogs/DocumentItemDialog.h"

// "笔记": creates a note in the selected folder and opens the editor for its first
// content, or renames the selected note.
class TFormNewNotes : public DocumentItemDialog {
    Q_OBJECT
public:
    explicit TFormNewNotes(QWidget* parent);
};
