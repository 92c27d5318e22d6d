// The code generation dialog's folder list under replies it cannot use, or
// none: told once with the root left unchosen; the next opening lists the
// folders again.
#include "CreateCodeFixture.h"

#include "testservice/HostileReplies.h"

#include <QCoreApplication>

namespace {

using namespace codegentest;

TEST_F(CreateCodeTest, AFolderListThatCannotBeReadIsToldOnceAndTheNextOpeningListsIt)
{
    openDemoProject();
    const auto folders = [](TFormCreateCode& d) {
        QStringList names;
        for (int i = 0; i < d.ComboBoxFolder->count(); ++i)
            names << d.ComboBoxFolder->itemText(i);
        return names;
    };
    for (const hostile::Case& h : hostile::replies()) {
        SCOPED_TRACE(h.name);
        dialogs.clear();
        service.script(Listener::Project, "/tarnwick/InterfacesFolderListForCreateCode", h.reply);
        launch([&](TFormCreateCode& d) {
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.texts(), QStringList { h.told });
            EXPECT_EQ(folders(d), QStringList { QStringLiteral("根") });
            EXPECT_EQ(d.ComboBoxFolder->currentIndex(), -1);
            // The tables still load.
            EXPECT_GT(d.gridDb->RowCount(), 2);
        });
        delete dialog.data();

        service.clearScripts();
        dialogs.clear();
        launch([&](TFormCreateCode& d) {
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_EQ(folders(d), QStringList({ "根", "用户", "权限", "订单" }));
            EXPECT_EQ(d.ComboBoxFolder->currentIndex(), 0);
        });
        delete dialog.data();
    }
}

} // namespace
