#pragma once

// The field grid editor and its pickers against the demo project: the
// database page active, a node of the database tree selected, the editor
// opened through the factory as the launchers do.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormFieldEdit.h"

#include <QUrl>

class FieldEditTest : public DialogTest {
protected:
    // The demo project on its database page with node `id` selected.
    TFormMain& openOn(int id)
    {
        TFormMain& w = openDemoProject();
        w.selectPage(1);
        w.initDb();
        w.TreeViewDb->setSelected(node(w, id));
        w.TreeViewDbClick(); // the page shows the table, as a click does
        return w;
    }

    static QTreeWidgetItem* node(TFormMain& w, int id)
    {
        for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }

    // The editor, shown and held open.
    TFormFieldEdit* openEditor(const QString& sign = QString())
    {
        modal.then(hold());
        launch(QStringLiteral("TFormFieldEdit"), { { "sign", sign } });
        return held<TFormFieldEdit>();
    }

    std::vector<QByteArray> bodies(const char* op) const
    {
        std::vector<QByteArray> out;
        for (const auto& r : service.requests(testservice::Listener::Project))
            if (r.path().endsWith(QByteArray("/") + op))
                out.push_back(r.body);
        return out;
    }
    int sent(const char* op) const { return int(bodies(op).size()); }

    // The form value `key` of a raw body, form-decoded once.
    static QByteArray formValueBytes(const QByteArray& body, const char* key = "insertList")
    {
        for (const QByteArray& pair : body.split('&'))
            if (pair.startsWith(QByteArray(key) + "=")) {
                QByteArray value = pair.mid(int(qstrlen(key)) + 1);
                value.replace('+', ' ');
                return QByteArray::fromPercentEncoding(value);
            }
        return "<none>";
    }
    static QString formValue(const QByteArray& body, const char* key)
    {
        return QString::fromUtf8(formValueBytes(body, key));
    }
    // The insert list of a batch body: form-decoded, then percent-decoded as
    // the service decodes it.
    static QString insertListOf(const QByteArray& body)
    {
        QByteArray encoded = formValueBytes(body);
        encoded.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    }
    // The keys of a raw body in order.
    static QStringList formKeys(const QByteArray& body)
    {
        QStringList keys;
        for (const QByteArray& pair : body.split('&'))
            keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
        return keys;
    }

    static QStringList column(const TJStringDataGrid& g, int col)
    {
        QStringList out;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            out << g.Cells(col, r);
        return out;
    }
};
