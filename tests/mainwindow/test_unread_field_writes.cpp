// The single field dialog's create and edit whose reply is lost, plain "ok"
// or refused, with the field list read after it good or failing: the user is
// told only what the read shows, and the page's field grid shows what is
// stored.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormNewFields.h"
#include "mainwindow/DialogFactory.h"

#include <QPointer>
#include <atomic>

using testservice::Reply;
using treerules::TreeKind;
using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

// One run of the dialog: `edit` picks changing a stored field over creating one, `answer` is what
// the write gets, and `read` is how the field list read after it turns out.
struct FieldCase {
    bool edit;
    Answer answer;
    Read read;
};

// Gives 11 cases for each dialog mode, 22 in all: four reads times two answers that store the
// field, plus three where nothing is stored. A refused write is paired with a good read alone,
// since no read follows it.
std::vector<FieldCase> fieldCases()
{
    std::vector<FieldCase> all;
    for (const bool edit : { false, true }) {
        for (const Read r : { Read::Good, Read::NoReply, Read::Html, Read::Refusal }) {
            all.push_back({ edit, Answer::LostStored, r });
            all.push_back({ edit, Answer::OkWithoutId, r });
        }
        all.push_back({ edit, Answer::LostUnstored, Read::Good });
        // The two modes share out the failed reads here: the create meets a missing reply, the
        // edit an unusable one.
        all.push_back({ edit, Answer::LostUnstored, edit ? Read::Html : Read::NoReply });
        all.push_back({ edit, Answer::Refused, Read::Good });
    }
    return all;
}

// The table under test; `storedFields` spells the same number in its list key, so the two must
// change together.
constexpr int kTable = 102;
constexpr int kEditedField = 1012;

class UnreadFieldWriteTest : public MainWindowTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DialogFactory::add<TFormNewFields>();
        m_write.listOp = "FieldsList";
        // Each request passes through `m_write`, which the test arms for one write; `store` is
        // handed along so that the outcome can be checked there afterwards.
        service.setBackend([this](const testservice::LoggedRequest& r) { return m_write.reply(r, store); });
        dialogs.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
        modal.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down.
        window.reset();
        MainWindowTest::TearDown();
    }

    // Returns a reference into the store, so a call made after the write sees its effect.
    const nlohmann::ordered_json& storedFields()
    {
        return store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("FieldsList/102")];
    }

    // The grid's rows, id and code, from the first data row on.
    static QStringList gridRows(TFormMain& w)
    {
        // Rows with an empty id cell are skipped, so a grid holding only a blank row yields an
        // empty list.
        QStringList rows;
        for (int r = w.gridDb->FixedRows(); r < w.gridDb->RowCount(); ++r)
            if (!w.gridDb->Cells(0, r).isEmpty())
                rows << w.gridDb->Cells(0, r) + u' ' + w.gridDb->Cells(1, r) + u' ' + w.gridDb->Cells(2, r);
        return rows;
    }

    // The page's held field list as "code/name", read apart from the grid so that a mismatch
    // between the two shows up. Empty when no list is held.
    static QStringList heldCodes(TFormMain& w)
    {
        QStringList codes;
        if (w.gJsonFields && w.gJsonFields->contains("data"))
            for (const auto& f : (*w.gJsonFields)["data"])
                codes << QString::fromStdString(f.value("code", "")) + u'/'
                        + QString::fromStdString(f.value("name", ""));
        return codes;
    }

    // Counts over the whole request log, loading included, so callers compare against a count
    // taken earlier.
    int fieldReads() const
    {
        int n = 0;
        for (const testservice::LoggedRequest& r : service.requests())
            if (r.path().endsWith("/FieldsList"))
                ++n;
        return n;
    }

    unreadwrites::ArmedWrite m_write;
};

// The stored field's row of the store, or null.
const nlohmann::ordered_json* storedField(const nlohmann::ordered_json& fields, const char* code)
{
    // The pointer refers into `fields` and holds only while that list is unchanged.
    for (const auto& f : fields)
        if (f.value("code", "") == code)
            return &f;
    return nullptr;
}

} // namespace

TEST_P(UnreadFieldWriteTest, ToldByWhatTheReadShows)
{
    const FieldCase k = GetParam();
    TFormMain& w = openDemoProjectLoaded();
    selectNode(w.TreeViewDb, kTable, false);
    w.showTreeSelection(TreeKind::Db);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.shownTableId(), kTable);
    // The edit starts from the row of 用户 (user_id).
    int editRow = -1;
    // `editRow` stays -1 if the field is not listed, which the assertion below catches before the
    // row is made current.
    for (int r = 1; r < w.gridDb->RowCount(); ++r)
        if (w.gridDb->Cells(0, r) == QString::number(kEditedField))
            editRow = r;
    ASSERT_GT(editRow, 0);
    w.gridDb->setRow(editRow);
    dialogs.clear();
    const QStringList rowsBefore = gridRows(w);
    const QStringList heldBefore = heldCodes(w);
    // Neither code may be in the table beforehand: finding it in the store is what proves the
    // write was stored.
    const char* code = k.edit ? "buyer_id" : "remark";
    const QString name = k.edit ? QStringLiteral("买家") : QStringLiteral("备注");

    m_write.writeOp = k.edit ? "FieldsUpdate" : "FieldsNew";
    m_write.answer = k.answer;
    m_write.read = k.read;
    // Taken after the table has loaded, so only reads caused by the save count.
    const int readsBefore = fieldReads();
    m_write.armed = true;
    bool closed = false;
    QString codeLeft;
    // Queued before `newGridDb`, because the dialog is driven from inside that call. A dialog
    // destroyed by the click counts as closed; one still open has its text noted and is then
    // rejected so that the call can return.
    modal.then([&](QDialog& d) {
        auto& f = static_cast<TFormNewFields&>(d);
        f.EditCode->setText(QString::fromLatin1(code));
        f.EditName->setText(name);
        QPointer<QDialog> alive(&d);
        f.ButtonOk->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !closed) {
            codeLeft = f.EditCode->text();
            alive->reject();
        }
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    w.newGridDb(k.edit ? QStringLiteral("edit") : QStringLiteral("new"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_write.armed) << "the write was never sent";
    const bool stored = unreadwrites::isStored(k.answer);
    const auto* field = storedField(storedFields(), code);
    // Also protects the later uses of `field`, which are reached only when `stored` is true and
    // the pointer is therefore not null.
    ASSERT_EQ(field != nullptr, stored) << "the store's side of the case";
    EXPECT_EQ(modal.pendingDrivers(), 0u);

    // A refusal is final: no read is made, and the dialog and grid stay as they were.
    if (k.answer == Answer::Refused) {
        EXPECT_EQ(fieldReads(), readsBefore);
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("建字段失败") });
        EXPECT_FALSE(closed);
        EXPECT_EQ(codeLeft, QString::fromLatin1(code));
        EXPECT_EQ(gridRows(w), rowsBefore);
        return;
    }
    EXPECT_EQ(fieldReads(), readsBefore + 1) << "the write is followed by one read of the list";
    if (k.read != Read::Good) {
        // Only the failed read is told.
        const QString told = k.read == Read::NoReply ? kServiceUnreachable : loadfailure::kFieldsUnloaded;
        EXPECT_EQ(dialogs.texts(), QStringList { told });
        if (k.answer == Answer::OkWithoutId) {
            // A plain "ok" was read: the save is over, and the page shows
            // none of the rows it may no longer hold.
            EXPECT_TRUE(closed);
            EXPECT_TRUE(gridRows(w).isEmpty());
            EXPECT_EQ(w.shownTableId(), 0);
            return;
        }
        // Not known stored: the dialog keeps what was typed, the page as it was.
        EXPECT_FALSE(closed);
        EXPECT_EQ(codeLeft, QString::fromLatin1(code));
        EXPECT_EQ(gridRows(w), rowsBefore);
        EXPECT_EQ(heldCodes(w), heldBefore);
        EXPECT_EQ(w.shownTableId(), kTable);
        return;
    }
    // Only a lost, unstored write with a good read gets here: the list lacks the new code, so the
    // user is told the same as after a refusal.
    if (!stored) {
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("建字段失败") });
        EXPECT_FALSE(closed);
        EXPECT_EQ(codeLeft, QString::fromLatin1(code));
        EXPECT_EQ(gridRows(w), rowsBefore);
        return;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed);
    // The grid and its list show the store; the written field is current.
    const QString id = QString::fromStdString(field->value("id", ""));
    EXPECT_TRUE(heldCodes(w).contains(QString::fromLatin1(code) + u'/'
        + QString::fromStdString(field->value("name", ""))));
    // Comparing with the store's own count fits both modes, as a create adds a row and an edit
    // does not.
    EXPECT_EQ(gridRows(w).size(), int(storedFields().size()));
    // Row 0 is the header, so a current row above it is needed before its id is read.
    ASSERT_GT(w.gridDb->Row(), 0);
    EXPECT_EQ(w.gridDb->Cells(0, w.gridDb->Row()), id);
    if (k.edit) {
        // The edit must change field 1012 in place, so the row now coded buyer_id keeps its id.
        EXPECT_EQ(id, QString::number(kEditedField));
    }
}

INSTANTIATE_TEST_SUITE_P(FieldWrites, UnreadFieldWriteTest, ::testing::ValuesIn(fieldCases()),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        // Mode, answer and read together are unique for each case, as GoogleTest requires of
        // parameter names.
        return std::string(info.param.edit ? "EditField" : "NewField") + "_" + unreadwrites::answerName(info.param.answer) + "_"
            + unreadwrites::readName(info.param.read);
    });
