// The program body: the main window and the three objects that live as long
// as it, then the message loop until the main window closes.
#include "mainwindow/main.h"
#include "business/RegisterBusiness.h"
#include "codegen/UnitCreateCode.h"
#include "dialogs/RegisterDialogs.h"
#include "platform/ChineseInterface.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"
#include "service/UnitHttpFile.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("pellmora"));
    chineseinterface::apply(app);
    // Every library's dialogs, before the main window's launchers need them.
    registerDialogs();
    registerCodegenDialogs();
    registerBusinessDialogs();

    auto formMain = std::make_unique<TFormMain>();
    auto formHttp = std::make_unique<TFormHttp>(*formMain);
    FormHttp = formHttp.get();
    auto formFunction = std::make_unique<TFormFunction>();
    FormFunction = formFunction.get();
    auto formHttpFile = std::make_unique<TFormHttpFile>(*formMain);
    FormHttpFile = formHttpFile.get();

    // Closing the main window ends the run, whatever dialog is still on the
    // way out.
    QObject::connect(formMain.get(), &TFormMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    formMain->show();
    // Ask for the focus: the first activation brings the login, and a desktop
    // without a window manager never activates a window by itself.
    formMain->activateWindow();
    const int rc = app.exec();

    formMain.reset();
    FormHttpFile = nullptr;
    FormFunction = nullptr;
    FormHttp = nullptr;
    return rc;
}
