// What the business library says when a function's fields or details cannot
// be read: once, in the warning box the main window's notices use, and that
// nobody answers when nobody did.
#include "BusinessWindowFixture.h"

#include "business/FormBusinessItems.h"
#include "platform/ModalRunner.h"
#include "service/LoadFailure.h"

namespace {

class BusinessNoticeTest : public BusinessWindow {
protected:
    // The boxes shown once the action's events ran, as "kind:text".
    QStringList boxes()
    {
        QCoreApplication::processEvents();
        const QStringList shown = testsupport::noticeBoxes(dialogs);
        dialogs.clear();
        return shown;
    }
};

// A click on a function whose field list comes back unusable or not at all.
TEST_F(BusinessNoticeTest, AFieldListThatCannotBeReadIsToldOnceInTheWarningBox)
{
    Reply closed;
    closed.closeWithoutReply = true;
    const struct {
        const char* what;
        Reply reply;
        QString told;
    } cases[] = {
        { "a page", Reply::json("<html><body>busy</body></html>"), loadfailure::kFieldsUnloaded },
        { "a refusal", Reply::json(R"({"code":"999"})"), loadfailure::kFieldsUnloaded },
        { "closed", closed, loadfailure::kServiceUnreachable },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        click(QStringLiteral("销售管理"));
        boxes();
        service.scriptOnce(Listener::Project, "/tarnwick/FieldList", c.reply);
        click(QStringLiteral("销售单"));
        EXPECT_EQ(boxes(), QStringList { QStringLiteral("warning:") + c.told });
    }
}

// 属性 of a function whose details do not come.
TEST_F(BusinessNoticeTest, DetailsThatCannotBeFetchedAreToldInTheWarningBox)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    boxes();
    QPointer<QDialog> held;
    modal.then([&held](QDialog& d) {
        held = &d;
        return int(QDialog::Rejected);
    });
    service.scriptOnce(Listener::Project, "/tarnwick/FunctionInfo", Reply::json(R"({"code":"500"})"));
    f.NEditTable->trigger();
    EXPECT_EQ(boxes(), QStringList { QStringLiteral("warning:获取详情失败") });
    delete held.data();
}

} // namespace
