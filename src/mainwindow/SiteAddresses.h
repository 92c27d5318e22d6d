#pragma once

#include <QString>

// The web addresses of the product's maker that the client opens.
namespace siteaddresses {
// Where a client whose version the service no longer accepts gets a new one.
inline QString downloadPage()
{
    return QStringLiteral("https://www.qelvon.com/pellmora/download");
}
// The maker's web site, shown and opened by the about box.
inline QString makerSite()
{
    return QStringLiteral("https://www.qelvon.com");
}
// The service operator's guide to setting up a new project (文件 > 新建项目).
inline QString guidePage()
{
    return QStringLiteral("https://www.qelvon.com/pellmora/guide");
}
} // namespace siteaddresses
