/*
 * Sets up DocumentItemDialog for requirement documents; the kind passed selects its behaviour.
 */
#include "dialogs/FormNewRequirement.h"

TFormNewRequirement::TFormNewRequirement(QWidget* parent)
    : DocumentItemDialog(parent, QStringLiteral("需求"), documentdialogs::Kind::Requirement)
{
    setObjectName(QStringLiteral("TFormNewRequirement"));
}
