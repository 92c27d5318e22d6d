/*
 * Sets up DocumentItemDialog for notes folders, adding only title, kind and object name.
 */
#include "dialogs/FormNewNotesFolder.h"

TFormNewNotesFolder::TFormNewNotesFolder(QWidget* parent)
    : DocumentItemDialog(parent, QStringLiteral("笔记文件夹"), documentdialogs::Kind::NotesFolder)
{
    setObjectName(QStringLiteral("TFormNewNotesFolder"));
}
