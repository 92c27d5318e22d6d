// The main window's launchers against the real dialogs: every mode field a
// launcher writes lands in a declared field of the dialog, and a property
// command opens the dialog filled with the selected item.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"

#include <QTabWidget>
#include <functional>

namespace {

// Each launch opens a modal dialog, which the runner hands to a hook queued beforehand. The class
// names gather in shownClasses, so a test can compare the whole sequence at its end instead of
// checking dialog by dialog.
class LauncherTest : public DialogTest {
protected:
    // A driver that records the dialog's class and any field that did not
    // land in a declared property, then closes it unsaved.
    ModalRunner::Hook inspect()
    {
        // Qt stores a property set by name as a dynamic one when the class does not declare it. A
        // mode field that the dialog lacks, or spells differently, therefore turns up in
        // dynamicPropertyNames().
        return [this](QDialog& d) {
            QStringList stray;
            for (const QByteArray& name : d.dynamicPropertyNames())
                stray << QString::fromLatin1(name);
            shownClasses << QString::fromLatin1(d.metaObject()->className());
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
            // has to return the dialog's result.
            EXPECT_TRUE(stray.isEmpty())
                << d.metaObject()->className() << " got stray fields " << stray.join(' ').toStdString();
            d.reject();
            return int(QDialog::Rejected);
        };
    }

    QStringList shownClasses;
};

} // namespace

TEST_F(LauncherTest, EveryModeFieldLandsInTheDialogsOwnField)
{
    TFormMain& w = openDemoProjectLoaded();
    selectNode(w.TreeViewDb, 11, true);
    selectNode(w.TreeViewInterface, 21, true);
    selectNode(w.TreeViewDictionary, 31, false);
    selectNode(w.TreeViewRequirement, 61, true);
    selectNode(w.TreeViewNotes, 71, true);
    w.PageControlParam->setCurrentIndex(1);
    // Pairs the class each launcher must open with the call that opens it. The lambdas hold w by
    // reference and nothing runs until the loop below.
    const std::pair<const char*, std::function<void()>> launchers[] = {
        { "TFormNewDatabase", [&] { w.newDatabase("new"); } },
        { "TFormNewTable", [&] { w.newTable("new"); } },
        { "TFormInterfacesFolder", [&] { w.newInterfaceFolder("new", "sub"); } },
        { "TFormNewInterfaces", [&] { w.newInterface("new"); } },
        { "TFormNewDataDictionary", [&] { w.newDictionary("new"); } },
        { "TFormNewRequirementFolder", [&] { w.newRequirementFolder("new", "sub"); } },
        { "TFormNewRequirement", [&] { w.newRequirement("new"); } },
        { "TFormNewNotesFolder", [&] { w.newNotesFolder("new", "sub"); } },
        { "TFormNewNotes", [&] { w.newNotes("new"); } },
        { "TFormNewFields", [&] { w.newGridDb("new"); } },
        { "TFormNewDictionary", [&] { w.newGridDictionary("new"); } },
        { "TFormNewErrorCode", [&] { w.newGridErrorCode("new"); } },
        { "TFormNewPrompt", [&] { w.newGridPrompt("new"); } },
        { "TFormNewInterfacesDebug", [&] { w.InterfaceEditMoni("new"); } },
        { "TFormRichViewHistory", [&] { w.viewNotesHistory(); } },
        { "TFormShowDictionary", [&] { w.OpenDict("sex"); } },
        { "TFormInterfaceValue", [&] { w.NEditValueItefaceClick(); } },
        { "TFormFieldEdit", [&] { w.EditGridDb("view"); } },
    };
    QStringList expected;
    for (const auto& [dialogClass, launch] : launchers) {
        // The hook has to be queued before the launch, since the dialog runs inside the launch()
        // call.
        modal.then(inspect());
        launch();
        expected << QString::fromLatin1(dialogClass);
    }
    // If one of the 18 launchers opened no dialog, its hook would serve the next one. The names
    // would then number 17 against 18 expected, and one driver would be left pending, which the
    // next check reports.
    EXPECT_EQ(shownClasses, expected);
    EXPECT_EQ(modal.pendingDrivers(), 0u);
}

TEST_F(LauncherTest, PropertyCommandsOpenTheSelectedItemFilled)
{
    TFormMain& w = openDemoProjectLoaded();
    // One property command: the object name of its action, the tree item to select first, and the
    // line edit that must already show that item's text.
    struct Case {
        const char* action;
        TProjectTree* tree;
        int id;
        bool container;
        const char* control;
        const char* text;
    };
    const Case cases[] = {
        { "NEditTable", w.TreeViewDb, 101, false, "EditCode", "t_user" },
        { "NEditDatabase", w.TreeViewDb, 12, true, "EditName", "日志库" },
        { "NEditDictionary", w.TreeViewDictionary, 32, false, "EditCode", "orderstate" },
    };
    for (const Case& c : cases) {
        selectNode(c.tree, c.id, c.container);
        // hold() leaves the dialog in place after the command returns, so its controls can be read
        // from the test body.
        modal.then(hold());
        // The action is found by object name and triggered, so the command's own connection is
        // tested along with the dialog.
        w.findChild<QAction*>(c.action)->trigger();
        ASSERT_NE(dialog, nullptr) << c.action;
        auto* edit = dialog->findChild<QLineEdit*>(c.control);
        ASSERT_NE(edit, nullptr) << c.action;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text)) << c.action;
        // A held dialog is still open here, so each round deletes it before the next one opens.
        delete dialog.data();
    }

    // A double-click on an error-code row opens it in edit mode.
    w.gridErrorCode->setRow(2);
    modal.then(hold());
    w.gridDoulbleClickErrorCode();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("sEditSign").toString(), "edit");
    // The messages are not cleared in this test, so this covers the three property commands as
    // well as the double-click.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(LauncherTest, EveryDialogIsNamedAfterItsOwnClass)
{
    openDemoProject();
    const char* const names[] = { "TFormNewDatabase", "TFormNewTable", "TFormNewFields",
        "TFormNewDataDictionary", "TFormNewDictionary", "TFormNewDictionaryOther", "TFormNewErrorCode",
        "TFormNewPrompt", "TFormNewInterfaces", "TFormInterfacesFolder", "TFormNewInterfacesDebug",
        "TFormNewRequirementFolder", "TFormNewRequirement", "TFormNewNotesFolder", "TFormNewNotes",
        "TFormFieldEdit", "TFormDbTestDataEdit", "TFormParamEdit", "TFormDataDictionaryEdit",
        "TFormDataDictionaryEditOther", "TFormErrorCodeEdit", "TFormPromptEdit", "TFormImportDatabase",
        "TFormImportDictionary", "TFormImportInterface", "TFormImportRequirement" };
    // The name asked of the factory, the object name and the class name must be one and the same
    // string. The dialogs are created but not launched, so no hook is queued.
    for (const char* name : names) {
        QDialog* d = DialogFactory::create(QString::fromLatin1(name), window.get());
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(d->objectName(), QString::fromLatin1(d->metaObject()->className()));
        // The main window is passed as parent and would otherwise keep each dialog until its own
        // end.
        delete d;
    }
}
