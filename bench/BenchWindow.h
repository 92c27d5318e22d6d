#pragma once

// The main window the page, diagram and dialog benchmarks drive: every dialog quiet,
// the service client talking to the recording transport.
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/ModalRunner.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <memory>

// A window with every dialog quiet, talking to the recording transport.
class Bench {
public:
    Bench()
    {
        TFormMain::setSystemPath(m_dir.path());
        // The login shown on the first activation is declined at once.
        ModalRunner::setHook([](QDialog&) { return int(QDialog::Rejected); });
        FormFunction = &m_functions;
        HttpTransport::setInstance(&transport);
        window = std::make_unique<TFormMain>();
        m_http = std::make_unique<TFormHttp>(*window);
        FormHttp = m_http.get();
        window->gTarnwickServer = QStringLiteral("http://localhost:1/tarnwick/");
        window->gQzmanageServer = QStringLiteral("http://localhost:1/qzmanage/");
        window->gProjectId = QStringLiteral("pm000000000000000042");
        window->resize(1400, 900);
        window->show();
        QApplication::processEvents();
    }
    ~Bench()
    {
        window.reset();
        FormHttp = nullptr;
        FormFunction = nullptr;
        HttpTransport::setInstance(nullptr);
        ModalRunner::setHook({});
        TFormMain::setSystemPath(QString());
    }

    void page(int index)
    {
        window->selectPage(index);
        QApplication::processEvents();
    }

    void reply(const QByteArray& body)
    {
        transport.requests.clear();
        transport.reply(body);
    }

    RecordingTransport transport;
    std::unique_ptr<TFormMain> window;

private:
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    TFormFunction m_functions;
    std::unique_ptr<TFormHttp> m_http;
};
