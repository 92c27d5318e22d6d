/*
 * Builds the HTML documents of the demo project and stores them as named objects. Text goes
 * through para for one paragraph and page for the whole document, and documents() pairs the
 * finished bytes with an item id and an object name. putDocuments stores these, then calls the
 * history and parent-project code for theirs. putOlderFormat replaces one item's bytes with a
 * foreign layout, so it has to run after putDocuments, which writes to the same names.
 */
#include "testservice/DemoDocuments.h"

#include "testservice/CloudServers.h"
#include "testservice/DemoHistory.h"
#include "testservice/DemoParentProject.h"
#include "testservice/DemoProject.h"

namespace testservice::demo {
namespace {

// The document format: the HTML that the client's documents are written in,
// marked by the generator line.
QByteArray page(const char* body)
{
    return QByteArray(
               R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">
<html><head><meta name="generator" content="pellmora-richdoc/1" /><meta name="qrichtext" content="1" /><meta charset="utf-8" /><style type="text/css">
p, li { white-space: pre-wrap; }
</style></head><body style=" font-family:'宋体'; font-size:12pt; font-weight:400; font-style:normal;">
)") + body
        + "</body></html>";
}

const char kPara[]
    = R"(<p style=" margin-top:0px; margin-bottom:6px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:30px; line-height:150%;">)";

// `inner` goes in unescaped so that callers can pass spans and images; plain text given here must
// already be valid HTML.
QByteArray para(const char* inner)
{
    return QByteArray(kPara) + inner + "</p>\n";
}

// Three coloured boxes joined by lines: the order flow, 180 x 60.
const char kFlowPicture[]
    = "data:image/png;base64,"
      "iVBORw0KGgoAAAANSUhEUgAAALQAAAA8CAIAAABATAfQAAAAz0lEQVR42u3VwQmAMAxA0V66kRN0BW/"
      "u4y4O4Vi9edABREhBiOD7ZIC0PEg5pYeKLxAc"
      "gkNwCA7BITgEh+AQHIJDGsTR1p4+8cdM25w+"
      "8W2PvaYPHHDAAQcccMABBxxwwAEHHHDAAQcccMABBxxwwAEHHHDAAQcccMABBxxwvDpLuC/giG8LBxxwOCvO"
      "ChxwwAEHHHDAAQcccMABBxxwwAEHHHDAAQcccMABBxxwwAEHHHDAAQccyTj05+AQHIJDcAgOwSE4BIfgEByCQ7p1AXBm9bdIiUS+"
      "AAAAAElFTkSuQmCC";

QByteArray overview()
{
    // The constData() pointer belongs to a temporary that lives until the end of this full
    // expression, and page copies the characters before then. Keeping the pointer in a variable
    // for a later statement would leave it dangling.
    return page((para(R"(<span style=" font-size:16pt; font-weight:700;">项目概述</span>)")
        + para("本项目为演示用的网上下单系统，包括用户、订单和操作日志三部分。")
        + para(R"(关键目标：<span style=" font-weight:700; color:#c00000;">下单响应时间不超过 1 秒</span>，)"
               R"(<span style=" background-color:#ffff00;">订单数据保存五年</span>。)")
        + para((QByteArray(R"(<img src=")") + kFlowPicture + R"(" width="180" height="60" />)").constData())
        + para("上图为下单、支付、发货三个环节。"))
                    .constData());
}

QByteArray roles()
{
    return page((para(R"(<span style=" font-weight:700;">用户角色</span>)") + para("管理员：维护用户和权限。")
        + para("普通用户：浏览商品、下单、查看自己的订单。"))
                    .constData());
}

QByteArray meeting()
{
    return page((para(R"(<span style=" font-weight:700;">启动会纪要</span>)")
        + para("时间：2024年4月20日 10:00") + para("结论：先完成用户和订单模块的数据库设计，下周评审接口。"))
                    .constData());
}

QByteArray orderFlow()
{
    return page((para(R"(<span style=" font-weight:700;">下单流程</span>)")
        + para("1. 用户选择商品，填写收货地址，提交订单。")
        + para("2. 系统检查库存，生成订单，订单状态为“待支付”。")
        + para("3. 用户在 30 分钟内完成支付，否则订单自动取消。")
        + para("4. 支付成功后仓库发货，订单状态为“已发货”。"))
                    .constData());
}

// The three parts are joined by slashes. createtimeOf reads the middle one back as a time, so
// `stamp` must keep the form yyyyMMddhhmmss.
QString objectName(const char* stamp, const char* digits)
{
    return kProjectCode + QLatin1Char('/') + QLatin1String(stamp) + QLatin1Char('/') + QLatin1String(digits);
}

} // namespace

QByteArray olderFormat()
{
    // The second piece has a zero byte at index 1, so its length is given: 5 escaped bytes and the
    // 11 characters of " order flow" make 16. Without the length it would end after one byte.
    return QByteArray("-8 1 3\r\n0 0 0 0 0 0\r\n") + QByteArray("\x01\x00\x02\xff\x10 order flow", 16);
}

const std::vector<Document>& documents()
{
    // Built on the first call, so that kProjectCode is read then and not during static
    // initialisation.
    static const std::vector<Document> docs {
        { Document::Requirement, QStringLiteral("601"), objectName("20240420100000", "60100001"),
            overview() },
        { Document::Requirement, QStringLiteral("602"), objectName("20240420100500", "60200001"), roles() },
        { Document::Requirement, QStringLiteral("603"), objectName("20240421093000", "60300001"),
            orderFlow() },
        { Document::Note, QStringLiteral("701"), objectName("20240420110000", "70100001"), meeting() },
    };
    return docs;
}

void putOlderFormat(CloudServers& cloud, const QString& itemId)
{
    // An id that matches no demo document stores nothing and reports nothing.
    for (const Document& d : documents())
        if (d.itemId == itemId)
            cloud.putObject(d.object, olderFormat());
}

void putDocuments(CloudServers& cloud)
{
    for (const Document& d : documents())
        cloud.putObject(d.object, d.bytes);
    putEarlierVersions(cloud);
    putParentDocuments(cloud);
}

} // namespace testservice::demo
