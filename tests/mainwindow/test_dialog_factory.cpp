/*
 * Checks that DialogFactory makes dialogs from a class name given as text. The probe dialog is
 * registered, looked up and created with a parent, then its name is registered again with a
 * lambda, so the order of the steps matters.
 */
#include "common/TestSupport.h"
#include "mainwindow/DialogFactory.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TFormFactoryProbe : public QDialog {
    Q_OBJECT
public:
    explicit TFormFactoryProbe(QWidget* parent)
        : QDialog(parent)
    {
    }
};

} // namespace

TEST(DialogFactory, MakesARegisteredDialogByClassNameParentedToTheCaller)
{
    DialogFactory::add<TFormFactoryProbe>();
    QWidget owner;
    ASSERT_TRUE(DialogFactory::has("TFormFactoryProbe"));
    QDialog* made = DialogFactory::create("TFormFactoryProbe", &owner);
    ASSERT_NE(qobject_cast<TFormFactoryProbe*>(made), nullptr);
    EXPECT_EQ(made->parent(), &owner);

    EXPECT_FALSE(DialogFactory::has("TFormNoSuchDialog"));
    EXPECT_EQ(DialogFactory::create("TFormNoSuchDialog", &owner), nullptr);

    // A second registration replaces the first.
    DialogFactory::add("TFormFactoryProbe", [](QWidget* parent) {
        // A plain QDialog with an object name of its own shows which maker ran.
        auto* d = new QDialog(parent);
        d->setObjectName("replacement");
        return d;
    });
    // With no parent, the unique_ptr is the sole owner.
    std::unique_ptr<QDialog> second(DialogFactory::create("TFormFactoryProbe", nullptr));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectName(), "replacement");
}

#include "test_dialog_factory.moc"
