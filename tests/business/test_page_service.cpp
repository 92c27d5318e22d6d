// A form built from the demo library's function on the test service, through
// the real client: its field list and its value sources.
#include "business/PageTestSupport.h"

#include "testservice/DemoProject.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QDir>
#include <QTemporaryDir>

using namespace pagetest;

TEST(PageFromService, EditFormOfTheDemoOrderFunction)
{
    testsupport::ScopedUserSettings settings;
    QTemporaryDir dir;
    testservice::Store store;
    testservice::TestService service;
    testservice::demo::seed(store);
    store.attach(service);

    Workspace ws;
    ws.gConfigIni = QDir(dir.path()).filePath(QStringLiteral("configproject.ini"));
    ws.gQzUcenterServer = service.baseAddress(testservice::Listener::UserCentre);
    ws.gTarnwickServer = service.baseAddress(testservice::Listener::Project);
    TFormHttp http(ws);
    ASSERT_EQ(http.login(testservice::demo::kUser, testservice::demo::kPassword, ws.gVersion), "001");

    // The function 销售单 and the application that owns it, from the library's tree.
    TFormFunction f;
    QString functionId;
    int applicationId = 0;
    for (const QString& line : http.TreeList(QStringLiteral("nosub")).split(QLatin1Char('\n'))) {
        const QString name = f.decodeChineseStr(f.getStr(line, QStringLiteral(","), 2));
        const QString level = f.getStr(line, QStringLiteral(","), 3);
        if (level == QLatin1String("1"))
            applicationId = f.getStr(line, QStringLiteral(","), 1).toInt();
        if (name == QStringLiteral("销售单")) {
            functionId = f.getStr(line, QStringLiteral(","), 1);
            break;
        }
    }
    ASSERT_FALSE(functionId.isEmpty());
    ASSERT_EQ(http.FieldList(functionId, QString(), ws.gJsonField), "ok");

    PageGenerator gen(ws, http);
    gen.gCurrentApplicationId = applicationId;
    ASSERT_TRUE(gen.XMLDocumentPage->loadText("<page/>"));
    gen.add_EditDialog(*ws.gJsonField, 7, QStringLiteral("page7_jHtmlForm1"), 0);
    EXPECT_TRUE(gen.isHasFilter());

    QStringList inputs;
    gen.XMLDocumentPage->forEachComponent([&](pugi::xml_node c) {
        const QString type = PageDocument::property(c, "type");
        if (type == QLatin1String("TJLabel"))
            inputs << PageDocument::property(c, "text") + QLatin1Char(':');
        else if (type == QLatin1String("TJEdit"))
            inputs.last() += PageDocument::property(c, "style");
        else if (type == QLatin1String("TJMemo"))
            inputs.last() += QStringLiteral("memo");
        else if (type == QLatin1String("TJComboBox"))
            for (pugi::xml_node n = c.child("list").child("name").first_child(); n; n = n.next_sibling())
                inputs.last() += QString::fromUtf8(n.child_value()) + QLatin1Char(' ');
        return true;
    });
    // Eight fields: two columns; the application's own value source and a common one.
    EXPECT_EQ(inputs,
        (QStringList { "编号:默认", "单号:默认", "下单日期:日期下拉选择", "客户:可弹出选择的编辑框",
            "支付方式:现金 刷卡 扫码 ", "状态:草稿 审批中 已完成 ", "金额:默认", "备注:memo" }));
    EXPECT_EQ(
        gen.XMLDocumentPage->findByName(QStringLiteral("page7_jFormGroup1")).child("width").child_value(),
        std::string("958"));
}
