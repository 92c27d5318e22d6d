#pragma once

// The code generation dialog opened from the demo project's main window,
// with the shipped templates under a temporary program folder.
#include "CodegenTestSupport.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "codegen/UnitCreateCode.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/TreeBuilders.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>

#include <functional>

namespace codegentest {

using testservice::Listener;
using testservice::Reply;
using Json = nlohmann::ordered_json;

inline const QString kModels = QStringLiteral(PM_SOURCE_DIR "/resources/createcode/models/");

class CreateCodeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        registerCodegenDialogs();
        clock.local = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 15));
        Clock::setInstance(&clock);
        const QString models = dir.path() + QStringLiteral("/createcode/models/");
        QDir().mkpath(models);
        for (const QString& name : QDir(kModels).entryList(QDir::Files))
            QFile::copy(kModels + name, models + name);
    }
    void TearDown() override
    {
        if (dialog)
            delete dialog.data();
        Clock::setInstance(nullptr);
        MainWindowTest::TearDown();
    }

    // Opens the dialog through the factory and the modal runner and hands it,
    // shown, to `drive`.
    void launch(const std::function<void(TFormCreateCode&)>& drive)
    {
        modal.then([this, drive](QDialog& d) {
            dialog = static_cast<TFormCreateCode*>(&d);
            drive(*dialog);
            return int(QDialog::Rejected);
        });
        QDialog* d = DialogFactory::create(QStringLiteral("TFormCreateCode"), window.get());
        ASSERT_NE(d, nullptr);
        ModalRunner::exec(*d);
    }
    // What the interface tree shows and what the store holds, both as
    // placements, sorted.
    static QStringList interfaceTreeShown(TFormMain& w)
    {
        QStringList out = treebuild::placement(*w.TreeViewInterface);
        out.sort();
        return out;
    }
    QStringList interfaceTreeStored()
    {
        testservice::StoreProject* p = store.project(testservice::demo::kProjectCode);
        if (!p)
            return { "<no project>" };
        const Json list { { "code", "ok" }, { "data", p->lists[QStringLiteral("InterfacesFolderList")] } };
        QStringList out = treebuild::heldPlacement(treerules::TreeKind::Interface, list);
        out.sort();
        return out;
    }
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    // Ticks "生成" of the rows whose code is listed and presses 生成.
    static void tickAndRun(TFormCreateCode& d, const QStringList& codes, bool interfaces = false)
    {
        for (int row = 1; row < d.gridDb->RowCount(); ++row)
            if (codes.contains(d.gridDb->Cells(2, row)))
                d.gridDb->setCells(4, row, QStringLiteral("Y"));
        d.CheckBoxCreateInterface->setChecked(interfaces);
        d.ButtonOk->click();
    }
    // Lists the tables with ids from 500 on; each has a key field (真实主键
    // for the servlets, 主键 for the Spring mappers) until a test gives it
    // fields of its own.
    void scriptTables(const QStringList& codes)
    {
        int id = 500;
        for (const QString& code : codes) {
            Q_UNUSED(code);
            store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(id++),
                Json::array({ Json { { "code", "id" }, { "datatype", "int" }, { "primarykey", "Y" },
                    { "isrealkey", "Y" }, { "isdelete", "Y" }, { "isinfo", "Y" } } }));
        }
        service.script(Listener::Project, "/tarnwick/DatabaseList", tablesReply(codes));
    }
    // t_plain and t_checked listed, t_checked checking for duplicates, and
    // the Check template only it needs gone.
    void scriptCheckTemplateMissing()
    {
        QFile::remove(dir.path() + QStringLiteral("/createcode/models/BugNewCheck.java"));
        scriptTables({ "t_plain", "t_checked" });
        const QString project = testservice::demo::kProjectCode;
        store.setList(project, QStringLiteral("FieldsList/500"),
            Json::array({ fieldJson("id", "int", { "isrealkey" }), fieldJson("title", "varchar", { "isnew" }) }));
        store.setList(project, QStringLiteral("FieldsList/501"),
            Json::array({ fieldJson("id", "int", { "isrealkey" }),
                fieldJson("code", "varchar", { "isnew", "checkduplication" }) }));
    }
    // The table list reply of one database listing `codes` with ids from 500
    // on; a code listed in `withoutId` comes without its "tableid".
    static Reply tablesReply(const QStringList& codes, const QStringList& withoutId = {})
    {
        Json tables = Json::array();
        int id = 500;
        for (const QString& code : codes) {
            Json table { { "tableid", std::to_string(id++) }, { "tablecode", code.toStdString() },
                { "tablename", "%E8%A1%A8" } };
            if (withoutId.contains(code))
                table.erase("tableid");
            tables.push_back(std::move(table));
        }
        const Json reply { { "code", "ok" },
            { "data",
                Json::array(
                    { { { "databaseid", "1" }, { "databasename", "db" }, { "tables", tables } } }) } };
        return Reply::json(QByteArray::fromStdString(reply.dump()));
    }
    QString code(const QString& rest = QString()) const
    {
        return dir.path() + QStringLiteral("/createcode/code/") + rest;
    }
    // The Spring generators live for the program run: each test points them
    // at its own program folder, reading the shipped template trees.
    void pointSpringGeneratorsHere() const
    {
        for (TSpringManager* m : { static_cast<TSpringManager*>(SpringCloudManager()),
                 static_cast<TSpringManager*>(SpringBootManager()) }) {
            const QString kind
                = m == SpringCloudManager() ? QStringLiteral("springcloud") : QStringLiteral("springboot");
            m->setModelPath(kModels + kind);
            m->setTargetFilePath(code(kind));
        }
    }
    // Every file below `folder`, relative to it, sorted.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    // The logged requests of one operation, in order.
    std::vector<testservice::LoggedRequest> requestsTo(const char* op) const
    {
        std::vector<testservice::LoggedRequest> out;
        for (const auto& r : service.requests())
            if (r.path() == QByteArray("/tarnwick/") + op)
                out.push_back(r);
        return out;
    }
    static QString formValue(const QByteArray& body, const QByteArray& key)
    {
        for (const QByteArray& pair : body.split('&'))
            if (pair.startsWith(key + '=')) {
                QByteArray v = pair.mid(key.size() + 1);
                // Form-encoded over the client's own percent-encoding.
                v.replace('+', ' ');
                v = QByteArray::fromPercentEncoding(v);
                v.replace('+', ' ');
                return QString::fromUtf8(QByteArray::fromPercentEncoding(v));
            }
        return QString();
    }

    FixedClock clock;
    QPointer<TFormCreateCode> dialog;
};

} // namespace codegentest
