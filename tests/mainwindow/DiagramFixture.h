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
};
