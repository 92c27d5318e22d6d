#pragma once

#include "dialogs/DocumentItemDialog.h"

// "需求目录": creates a requirement folder beside or under the selection, or renames the selected one.
class TFormNewRequirementFolder : public DocumentItemDialog {
    Q_OBJECT
public:
    explicit TFormNewRequirementFolder(QWidget* parent);
};
