#include "mainwindow/DialogFactory.h"

#include <QHash>

namespace {

QHash<QString, DialogFactory::Creator>& creators()
{
    static QHash<QString, DialogFactory::Creator> table;
    return table;
}

} // namespace

void DialogFactory::add(const QString& className, Creator creator)
{
    creators().insert(className, std::move(creator));
}

QDialog* DialogFactory::create(const QString& className, QWidget* parent)
{
    const auto it = creators().constFind(className);
    return it == creators().constEnd() || !*it ? nullptr : (*it)(parent);
}

bool DialogFactory::has(const QString& className)
{
    return creators().contains(className);
}
