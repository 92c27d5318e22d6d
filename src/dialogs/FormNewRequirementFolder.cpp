/*
 * Sets up DocumentItemDialog for requirement folders, adding no behaviour of its own beyond the
 * constructor.
 */
#include "dialogs/FormNewRequirementFolder.h"

TFormNewRequirementFolder::TFormNewRequirementFolder(QWidget* parent)
    : DocumentItemDialog(parent, QStringLiteral("需求目录"), documentdialogs::Kind::RequirementFolder)
{
    setObjectName(QStringLiteral("TFormNewRequirementFolder"));
}
