#pragma once
// The main window with the relation diagram's pictures beside the executable,
// for the tests that drive the diagram.
#include "MainWindowFixture.h"
#include "controls/DiagramWidgets.h"

#include <QDir>
#include <QFile>

class DiagramFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The handles' and marks' pictures stand beside the executable.
        QDir(dir.path()).mkpath(QStringLiteral("image"));
        const QString from = QStringLiteral(PM_TEST_DATA_DIR "/../../resources/image/");
        for (const char* name : { "select.bmp", "multiSelect.bmp" })
            ASSERT_TRUE(
                QFile::copy(from + QLatin1String(name), dir.path() + "/image/" + QLatin1String(name)));
    }

    // Box `k` of the diagram shown, in the order the window made them.
    static TJTableView* box(const TFormMain& w, int k)
    {
        return qobject_cast<TJTableView*>(w.getComponent(QStringLiteral("jTableView_%1").arg(k)));
    }

    // The place the window's database list holds for a table of a database.
    static QString cachedPosition(const TFormMain& w, int databaseId, int tableId)
    {
        for (const auto& db : (*w.gJsonDb)["data"])
            if (db["databaseid"] == std::to_string(databaseId))
                for (const auto& t : db["tables"])
                    if (t["tableid"] == std::to_string(tableId))
                        return QString::fromStdString(t["position"].get<std::string>());
        return QStringLiteral("<none>");
    }
};
