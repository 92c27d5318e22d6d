// What every operation keeps of its reply, checked against the hand-written
// table in tests/data/wire/results.txt: the one field it writes, and that it
// writes no other.
#include "service/OperationCalls.h"
#include "test_http_fixture.h"

#include <QFile>
#include <QMap>

namespace {

// One line of the results table, with columns separated by " | ". The last column holds the rule
// and, after a blank, its target: "id newTableId" gives the rule id and the target newTableId.
struct ResultOp {
    QString name;
    QString success;
    QString rule; // code, cache, id, move, lookup, raw, caller, login, auth, develop
    QString target; // field or member, when the rule names one
};

// Returns the trimmed lines of a table file without blank lines and lines that start with '#'.
// Trimming also removes the carriage return of Windows line ends.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand
        // in a function that returns one. The caller goes on with an empty list, which the count
        // check in the test then stops.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QStringList lines;
    for (const QString& l : QString::fromUtf8(file.readAll()).split('\n'))
        if (!l.trimmed().isEmpty() && !l.trimmed().startsWith('#'))
            lines << l.trimmed();
    return lines;
}

std::vector<ResultOp> loadResults()
{
    std::vector<ResultOp> ops;
    for (const QString& line : readLines(testsupport::dataDir() + "/wire/results.txt")) {
        const QStringList f = line.split(" | ");
        // value() gives an empty string for a missing column, and splitting that still yields one
        // element. So rule[0] exists even for a line that is too short, and the size check can
        // come afterwards.
        const QStringList rule = f.value(2).split(' ');
        if (f.size() != 3 || rule.size() > 2) {
            ADD_FAILURE() << "malformed results line: " << line.toStdString();
            continue;
        }
        // Rules without a target get an empty one.
        ops.push_back({ f[0], f[1], rule[0], rule.value(1) });
    }
    return ops;
}

// The argument count of every operation, from the hand-written wire table.
QMap<QString, int> argumentCounts()
{
    QMap<QString, int> counts;
    for (const QString& line : readLines(testsupport::dataDir() + "/wire/operations.txt")) {
        const QStringList f = line.split(" | ");
        // The second column lists the arguments separated by blanks, with "-" for none: "a b c"
        // counts 3. If a name occurs twice, the later line wins.
        counts.insert(f.value(0), f.value(1) == "-" ? 0 : int(f.value(1).split(' ').size()));
    }
    return counts;
}

using W = Workspace;
// Maps the names used in the text table to the workspace members, so that a rule can name its
// field and the test can go through all of them. A new cache needs a line here, or stray writes to
// it go unnoticed.
const QMap<QString, JsonRef Workspace::*> kCaches {
    { "gJsonProjectList", &W::gJsonProjectList },
    { "gJsonProjectParent", &W::gJsonProjectParent },
    { "gJsonDb", &W::gJsonDb },
    { "gJsonFields", &W::gJsonFields },
    { "gJsonView", &W::gJsonView },
    { "gDbTestData", &W::gDbTestData },
    { "gInterfaceTestData", &W::gInterfaceTestData },
    { "gJsonDbImport", &W::gJsonDbImport },
    { "gJsonTableImport", &W::gJsonTableImport },
    { "gJsonFieldsImport", &W::gJsonFieldsImport },
    { "gJsonTestFromTable", &W::gJsonTestFromTable },
    { "gJsonTestFromDataDictionary", &W::gJsonTestFromDataDictionary },
    { "gJsonDataDictionary", &W::gJsonDataDictionary },
    { "gJsonDataDictionaryOther", &W::gJsonDataDictionaryOther },
    { "gJsonDataDictionaryCopy", &W::gJsonDataDictionaryCopy },
    { "gJsonDataDictionaryCopyOther", &W::gJsonDataDictionaryCopyOther },
    { "gJsonDataDictionaryValue", &W::gJsonDataDictionaryValue },
    { "gJsonDataDictionaryValueByCode", &W::gJsonDataDictionaryValueByCode },
    { "gJsonDataDictionaryValueOther", &W::gJsonDataDictionaryValueOther },
    { "gJsonDataDictionaryValueImport", &W::gJsonDataDictionaryValueImport },
    { "gJsonDataDictionaryValueOtherImport", &W::gJsonDataDictionaryValueOtherImport },
    { "gJsonErrorCode", &W::gJsonErrorCode },
    { "gJsonPrompt", &W::gJsonPrompt },
    { "gJsonRequirementFolder", &W::gJsonRequirementFolder },
    { "gJsonRequirement", &W::gJsonRequirement },
    { "gJsonRequirementHistory", &W::gJsonRequirementHistory },
    { "gJsonRequirementFolderImport", &W::gJsonRequirementFolderImport },
    { "gJsonRequirementImport", &W::gJsonRequirementImport },
    { "gJsonNotesFolder", &W::gJsonNotesFolder },
    { "gJsonNotesFolderPublic", &W::gJsonNotesFolderPublic },
    { "gJsonNotesFolderPrivate", &W::gJsonNotesFolderPrivate },
    { "gJsonNotes", &W::gJsonNotes },
    { "gJsonNotesHistory", &W::gJsonNotesHistory },
    { "gJsonInterfacesFolder", &W::gJsonInterfacesFolder },
    { "gJsonInterfacesFolderCreateCode", &W::gJsonInterfacesFolderCreateCode },
    { "gJsonInterfacesFolderImport", &W::gJsonInterfacesFolderImport },
    { "gJsonInterfaces", &W::gJsonInterfaces },
    { "gJsonInterfacesImport", &W::gJsonInterfacesImport },
    { "gJsonInterfacesDebug", &W::gJsonInterfacesDebug },
    { "gJsonInterfacesDetail", &W::gJsonInterfacesDetail },
    { "gJsonInterfacesDetailAll", &W::gJsonInterfacesDetailAll },
    { "gJsonInterfacesDetailAllImport", &W::gJsonInterfacesDetailAllImport },
    { "gJsonClass", &W::gJsonClass },
    { "gJsonFunction", &W::gJsonFunction },
    { "gJsonBusinessDirction", &W::gJsonBusinessDirction },
    { "gJsonBusinessDirctionList", &W::gJsonBusinessDirctionList },
    { "gJsonField", &W::gJsonField },
};

// The same for the integer fields that the "id" and "move" rules write; these are also the ones
// watched for stray writes.
const QMap<QString, int Workspace::*> kIds {
    { "newDatabaseId", &W::newDatabaseId },
    { "newTableId", &W::newTableId },
    { "newDictionaryId", &W::newDictionaryId },
    { "newRequirementFolderId", &W::newRequirementFolderId },
    { "newRequirementId", &W::newRequirementId },
    { "newNotesFolderId", &W::newNotesFolderId },
    { "newNotesId", &W::newNotesId },
    { "newFolderId", &W::newFolderId },
    { "newInterfaceId", &W::newInterfaceId },
    { "newSelId", &W::newSelId },
    { "newOrderNumber", &W::newOrderNumber },
};

// A reply that carries every member any operation reads, so a rule that
// reads the wrong member or writes the wrong field shows.
QByteArray replyWith(const QString& code)
{
    // The numbers 41 to 46 are all different, so the value that ends up in a field tells which
    // member was read.
    QByteArray body = "{";
    // An empty code leaves the member out altogether, which is not the same as sending an empty
    // code.
    if (!code.isEmpty())
        body += "\"code\":\"" + code.toUtf8() + "\",";
    return body
        + R"("id":"41","newOrderNumber":"42","databaseid":"43","folderid":"44","interfaceFolderId":"45",)"
          R"("Funcs":"f","data":[{"interfaceid":"46"}]})";
}

class ResultTable : public HttpTest {
protected:
    // Caches are compared with this by pointer, so replacing one with an equal object still counts
    // as a write.
    const JsonRef kOld = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json { { "old", 1 } });

    void resetFields()
    {
        // Looping over a QMap this way yields the values, here the member pointers, and not the
        // keys.
        for (auto field : kCaches)
            ws.*field = kOld;
        // 7 occurs nowhere among the numbers in the reply, so any id that is stored shows up as a
        // change.
        for (auto field : kIds)
            ws.*field = 7;
    }

    // Every cache and id field but `except` still holds its old value.
    void expectOthersUnchanged(const QString& op, const QString& except)
    {
        // Iterators are needed here because the key decides on the exception and names the field
        // in the message. An empty `except` matches no key, so every field is checked.
        for (auto it = kCaches.cbegin(); it != kCaches.cend(); ++it) {
            if (it.key() != except) {
                EXPECT_EQ(ws.*it.value(), kOld) << op.toStdString() << " wrote " << it.key().toStdString();
            }
        }
        for (auto it = kIds.cbegin(); it != kIds.cend(); ++it) {
            if (it.key() != except) {
                EXPECT_EQ(ws.*it.value(), 7) << op.toStdString() << " wrote " << it.key().toStdString();
            }
        }
    }
};

TEST_F(ResultTable, EveryOperationKeepsWhatItsRuleSaysAndNothingElse)
{
    const std::vector<ResultOp> ops = loadResults();
    const QMap<QString, int> argc = argumentCounts();
    // Stops at once if the table is short, since the loop below would otherwise pass without
    // having checked the absent operations.
    ASSERT_EQ(ops.size(), 158u);
    QStringList names;
    for (const ResultOp& op : ops)
        names << op.name;
    // List equality includes the order, so the table must follow the order of allOperationNames().
    EXPECT_EQ(names, allOperationNames());

    for (const ResultOp& op : ops) {
        SCOPED_TRACE(op.name.toStdString());
        ASSERT_TRUE(argc.contains(op.name));
        QStringList args;
        for (int i = 0; i < argc[op.name]; ++i)
            args << QString::number(i + 1);
        const bool special = op.rule == "login" || op.rule == "auth" || op.rule == "develop";
        const bool intTarget = op.rule == "id" || op.rule == "move";
        // A move has one fixed field and takes no target from its line. For a lookup the target is
        // a member of the reply and not a workspace field.
        const QString field = op.rule == "move" ? QStringLiteral("newOrderNumber") : op.target;
        // These checks must come before the lookups below: for an unknown name the const map
        // returns a null member pointer, which must not be applied to the workspace.
        ASSERT_TRUE(op.rule != "cache" || kCaches.contains(field)) << field.toStdString();
        ASSERT_TRUE(!intTarget || kIds.contains(field)) << field.toStdString();

        // The success code.
        resetFields();
        QByteArray body = replyWith(op.success);
        answer(body);
        QString result = callOperation(http, op.name, args);
        QString expected = op.rule == "raw" ? QString::fromUtf8(body)
            : op.rule == "lookup"           ? QString(op.target == "databaseid" ? "43" : "44")
            : special                       ? result // checked by the login and rights tests
                                            : op.success;
        EXPECT_EQ(result, expected);
        if (op.rule == "cache") {
            ASSERT_TRUE(ws.*kCaches[field]);
            // The whole reply is kept, including its code, and not just the "data" part.
            EXPECT_EQ(*(ws.*kCaches[field]), nlohmann::ordered_json::parse(body.toStdString()));
        }
        if (intTarget) {
            // 42 is the reply's "newOrderNumber" and 41 its "id".
            EXPECT_EQ(ws.*kIds[field], op.rule == "move" ? 42 : 41);
        }
        // For a rule without a workspace field, such as a lookup, the name matches nothing in the
        // maps, so no field is exempt.
        expectOthersUnchanged(op.name, field);

        // Another code.
        resetFields();
        // "x99" must not be a success code of any operation, or this part would expect the wrong
        // outcome.
        body = replyWith(QStringLiteral("x99"));
        answer(body);
        result = callOperation(http, op.name, args);
        expected = op.rule == "raw" ? QString::fromUtf8(body) : op.rule == "lookup" ? "-1" : "x99";
        EXPECT_EQ(result, expected);
        if (op.rule == "cache") {
            EXPECT_FALSE(ws.*kCaches[field]);
        }
        // An unexpected code clears the operation's own cache, so that one is exempt. Ids are not
        // exempt: they must still be 7, although the reply carries new ones.
        expectOthersUnchanged(op.name, op.rule == "cache" ? field : QString());

        // No code at all: nothing is kept.
        resetFields();
        body = replyWith(QString());
        answer(body);
        result = callOperation(http, op.name, args);
        expected = op.rule == "raw" ? QString::fromUtf8(body) : op.rule == "lookup" ? "-1" : "";
        EXPECT_EQ(result, expected);
        // Without a code even the operation's own cache keeps its old content, unlike after an
        // unexpected code, so nothing is exempt here.
        expectOthersUnchanged(op.name, QString());
    }
}

} // namespace
