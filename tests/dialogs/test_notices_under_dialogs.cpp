// A read that finds no reply while a dialog is open over the main window is
// told once, over that dialog; a dialog that says something itself in the
// same action is the only word.
#include "FieldEditFixture.h"

#include "dialogs/FormFieldValue.h"
#include "dialogs/FormSelectField.h"

#include <QTreeWidget>

using testservice::Listener;
using testservice::Reply;

namespace {

class NoticeUnderDialogTest : public FieldEditTest {
protected:
    static Reply dropped()
    {
        Reply r;
        r.closeWithoutReply = true;
        return r;
    }

    // Opens the field editor on t_user as the user does, and runs `drive` on
    // it while it is open; then lets the events of the action run.
    QStringList underTheEditor(std::function<void(TFormFieldEdit&)> drive)
    {
        openOn(101);
        dialogs.clear();
        modal.then([drive](QDialog& d) {
            auto* e = qobject_cast<TFormFieldEdit*>(&d);
            EXPECT_NE(e, nullptr);
            if (e)
                drive(*e);
            return int(QDialog::Rejected);
        });
        launch(QStringLiteral("TFormFieldEdit"));
        QCoreApplication::processEvents();
        return dialogs.texts();
    }

    static QTreeWidgetItem* table(QTreeWidget& tree, const QString& text)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
};

TEST_F(NoticeUnderDialogTest, TheFieldPickersTableWithNoReplyIsToldOnce)
{
    const QStringList said = underTheEditor([this](TFormFieldEdit& e) {
        modal.then([this](QDialog& d) {
            auto* p = qobject_cast<TFormSelectField*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", dropped());
            p->TreeViewDbClick(table(*p->TreeViewDb, QStringLiteral("用户")));
            EXPECT_TRUE(testsupport::waitFor([this] { return !dialogs.texts().isEmpty(); }));
            return int(QDialog::Rejected);
        });
        e.batchAdd();
    });
    EXPECT_EQ(said, QStringList { kServiceUnreachable });
}

TEST_F(NoticeUnderDialogTest, TheValueSourcesDictionariesWithNoReplyAreToldOnce)
{
    const QStringList said = underTheEditor([this](TFormFieldEdit& e) {
        window->gJsonDataDictionary.reset();
        window->bLoadFormFieldValue = false;
        service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList", dropped());
        modal.then([](QDialog& d) {
            auto* v = qobject_cast<TFormFieldValue*>(&d);
            EXPECT_NE(v, nullptr);
            if (v) {
                EXPECT_EQ(v->ListView->topLevelItemCount(), 0);
            }
            return int(QDialog::Rejected);
        });
        e.pickValueSource();
    });
    EXPECT_EQ(said, QStringList { kServiceUnreachable });
}

// The picker's own word for an empty database list stands alone.
TEST_F(NoticeUnderDialogTest, ADialogsOwnWordInTheSameActionIsTheOnlyOne)
{
    const QStringList said = underTheEditor([this](TFormFieldEdit& e) {
        window->gJsonDb.reset();
        service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", dropped());
        modal.then([](QDialog&) { return int(QDialog::Rejected); });
        e.batchAdd();
    });
    EXPECT_EQ(said, QStringList { "加载数据表失败！" });
}

} // namespace
