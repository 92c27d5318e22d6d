/*
 * Sets up DocumentItemDialog for notes; the base class supplies the behaviour.
 */
#include "dialogs/FormNewNotes.h"

TFormNewNotes::TFormNewNotes(QWidget* parent)
    : DocumentItemDialog(parent, QStringLiteral("笔记"), documentdialogs::Kind::Notes)
{
    setObjectName(QStringLiteral("TFormNewNotes"));
}
