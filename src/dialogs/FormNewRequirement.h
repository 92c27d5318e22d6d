#pragma once

#include "dialogs/DocumentItemDialog.h"

// "需求": creates a requirement document in the selected folder and opens the editor
// for its first content, or renames the selected document.
class TFormNewRequirement : public DocumentItemDialog {
    Q_OBJECT
public:
    explicit TFormNewRequirement(QWidget* parent);
};
