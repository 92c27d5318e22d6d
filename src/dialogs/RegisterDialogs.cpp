/*
 * Fills the DialogFactory with one entry per dialog class, so that a dialog can be requested by
 * its class name. Nearly all entries use the template form of add(), which needs only the type;
 * one passes its name and creator function explicitly. A new dialog needs both its include above
 * and a line in registerDialogs().
 */
#include "dialogs/RegisterDialogs.h"

#include "dialogs/FormDataDictionaryEdit.h"
#include "dialogs/FormDataDictionaryEditOther.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormDeleteSql.h"
#include "dialogs/FormEditDescs.h"
#include "dialogs/FormErrorCodeEdit.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormFieldValue.h"
#include "dialogs/FormImportDatabase.h"
#include "dialogs/FormImportDictionary.h"
#include "dialogs/FormImportInterface.h"
#include "dialogs/FormImportRequirement.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormInterfacesFolder.h"
#include "dialogs/FormMultiSetup.h"
#include "dialogs/FormNewDataDictionary.h"
#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewDictionary.h"
#include "dialogs/FormNewDictionaryOther.h"
#include "dialogs/FormNewErrorCode.h"
#include "dialogs/FormNewFields.h"
#include "dialogs/FormNewInterfaces.h"
#include "dialogs/FormNewInterfacesDebug.h"
#include "dialogs/FormNewNotes.h"
#include "dialogs/FormNewNotesFolder.h"
#include "dialogs/FormNewPrompt.h"
#include "dialogs/FormNewRequirement.h"
#include "dialogs/FormNewRequirementFolder.h"
#include "dialogs/FormNewTable.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/FormPromptEdit.h"
#include "dialogs/FormRichEdit.h"
#include "dialogs/FormRichViewHistory.h"
#include "dialogs/FormSelectField.h"
#include "dialogs/FormShowDictionary.h"
#include "mainwindow/DialogFactory.h"

// The compiler does not notice a class that is missing from this list; the gap shows only at run
// time, when the name is looked up. The TFormFieldValue entry differs from the rest: its name is a
// hand-written string that must be kept equal to the class name, and its creator ignores the
// parent widget it receives and returns whatever forEditor() hands out. Switching that entry to
// the template form would bypass forEditor() and with it the shared instance.
void registerDialogs()
{
    // One line per dialog, in any order.
    DialogFactory::add<TFormNewDatabase>();
    DialogFactory::add<TFormNewTable>();
    DialogFactory::add<TFormNewFields>();
    // Dictionaries, error codes and prompts.
    DialogFactory::add<TFormNewDataDictionary>();
    DialogFactory::add<TFormNewDictionary>();
    DialogFactory::add<TFormNewDictionaryOther>();
    DialogFactory::add<TFormDataDictionaryEdit>();
    DialogFactory::add<TFormDataDictionaryEditOther>();
    DialogFactory::add<TFormShowDictionary>();
    DialogFactory::add<TFormNewErrorCode>();
    DialogFactory::add<TFormNewPrompt>();
    DialogFactory::add<TFormErrorCodeEdit>();
    DialogFactory::add<TFormPromptEdit>();
    // Interfaces.
    DialogFactory::add<TFormParamEdit>();
    DialogFactory::add<TFormNewInterfaces>();
    DialogFactory::add<TFormInterfacesFolder>();
    DialogFactory::add<TFormEditDescs>();
    DialogFactory::add<TFormInterfaceValue>();
    DialogFactory::add<TFormNewInterfacesDebug>();
    // Documents.
    DialogFactory::add<TFormNewRequirementFolder>();
    DialogFactory::add<TFormNewRequirement>();
    DialogFactory::add<TFormNewNotesFolder>();
    DialogFactory::add<TFormNewNotes>();
    DialogFactory::add<TFormRichEdit>();
    DialogFactory::add<TFormRichViewHistory>();
    DialogFactory::add<TFormDeleteSql>();
    DialogFactory::add<TFormMultiSetup>();
    DialogFactory::add<TFormDbTestDataEdit>();
    // The field grid editor and its pickers.
    DialogFactory::add<TFormFieldEdit>();
    DialogFactory::add<TFormSelectField>();
    // The value-source picker is kept for the run: its one instance.
    DialogFactory::add(
        QStringLiteral("TFormFieldValue"), [](QWidget*) -> QDialog* { return TFormFieldValue::forEditor(); });
    // Imports from a parent project.
    DialogFactory::add<TFormImportDatabase>();
    DialogFactory::add<TFormImportDictionary>();
    DialogFactory::add<TFormImportInterface>();
    DialogFactory::add<TFormImportRequirement>();
}
