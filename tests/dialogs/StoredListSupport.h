#pragma once

// Popup commands and stored-list readings shared by the grid command tests.
#include <QAction>
#include <QByteArray>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace storedlists {

inline QAction* commandOf(const QWidget* holder, const char* text)
{
    for (QAction* a : holder->actions())
        if (a->text() == QString::fromUtf8(text))
            return a;
    return nullptr;
}

// Chooses the item of an open popup menu as the user can (a disabled item
// does nothing); the menu then closes.
inline void choose(QMenu* menu, const char* text)
{
    ASSERT_TRUE(menu->isVisible()) << "no popup";
    QAction* a = commandOf(menu, text);
    ASSERT_NE(a, nullptr) << text;
    a->trigger();
    menu->hide();
}

inline QStringList storedMembers(const nlohmann::ordered_json& list, const char* key)
{
    QStringList out;
    if (list.is_array())
        for (const nlohmann::ordered_json& e : list)
            out << QString::fromStdString(e.value(key, std::string("<none>")));
    return out;
}

// The stored error codes as "code|description", the description decoded.
inline QStringList storedCodes(const nlohmann::ordered_json& list)
{
    QStringList out;
    if (list.is_array())
        for (const nlohmann::ordered_json& e : list)
            out << QString::fromStdString(e.value("code", std::string("<none>"))) + '|'
                    + QUrl::fromPercentEncoding(QByteArray::fromStdString(e.value("descs", std::string())));
    return out;
}

// The demo project's error codes, as storedCodes reads them.
inline const QStringList kDemoCodes { "ok|成功", "210|代码重复", "999|读写数据库错误" };

} // namespace storedlists
