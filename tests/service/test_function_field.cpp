/*
 * Checks how a JSON field object is copied into an FField record by asignValue. The tests start
 * from an object whose members are all present and neutral, change a few of them and compare the
 * record afterwards. Some texts are decoded and others kept as sent, flags are true for one exact
 * value, and members that are missing or of an unfit type reset their target. Records are often
 * filled with old values first, to prove that they are overwritten.
 */
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
TFormFunction fieldFn;

using Json = nlohmann::ordered_json;

// A field object as a field list reply carries it: all members as texts.
Json fieldObject()
{
    // Empty texts and "N" are neutral, so whatever a test finds set in the record comes from the
    // member it changed itself.
    Json o = Json::object();
    for (const char* key : { "code", "name", "datatype", "length", "precisions", "defaultvalue", "comment",
             "mutiselectcondition", "filtercondition", "dictionarycode" })
        o[key] = "";
    for (const char* key : { "primarykey", "notnull", "isnew", "isupdate", "isdelete", "islist", "isinfo",
             "ismutiselect", "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication",
             "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser",
             "isnew2", "isupdate2", "islist2" })
        o[key] = "N";
    return o;
}

// Each flag of the record beside the member of the field object it comes from.
struct FlagMember {
    const char* key;
    // A pointer to member lets one loop read any flag of a record as ff.*(f.flag).
    bool FField::*flag;
};
const FlagMember kFlags[] = {
    { "notnull", &FField::isNotnull },
    { "primarykey", &FField::isPrimarykey },
    { "isrealkey", &FField::isrealkey },
    { "isaddone", &FField::isaddone },
    { "iscreatetime", &FField::iscreatetime },
    { "isupdatetime", &FField::isupdatetime },
    { "checkduplication", &FField::checkduplication },
    { "checkbykey", &FField::checkbykey },
    { "isstatus", &FField::isstatus },
    { "ischinese", &FField::ischinese },
    { "isfilter", &FField::isfilter },
    { "isorder", &FField::isorder },
    { "iscreateuser", &FField::iscreateuser },
    { "isupdateuser", &FField::isupdateuser },
    { "isnew", &FField::isnew },
    { "isupdate", &FField::isupdate },
    { "isdelete", &FField::isdelete },
    { "islist", &FField::islist },
    { "isinfo", &FField::isinfo },
    { "ismutiselect", &FField::ismutiselect },
    { "isnew2", &FField::isnew2 },
    { "isupdate2", &FField::isupdate2 },
    { "islist2", &FField::islist2 },
};
} // namespace

TEST(FieldRecord, TextsAsSentOrDecoded)
{
    // The percent form of the UTF-8 bytes E5 90 8D and E7 A7 B0. The same text goes into a decoded
    // and an undecoded member, so the two treatments can be told apart.
    const char* encodedName = "%E5%90%8D%E7%A7%B0"; // 名称
    Json o = fieldObject();
    o["code"] = "user_name";
    o["name"] = encodedName;
    o["datatype"] = encodedName; // not decoded
    o["length"] = "0";
    o["precisions"] = " 2 ";
    // Here + stays +, while in the comment below it becomes a blank. Only name, comment and
    // dictionarycode are decoded in this test; "%41" likewise stays as it is and does not turn
    // into "A".
    o["defaultvalue"] = "a+b";
    o["comment"] = "%E6%B3%A8+x";
    o["mutiselectcondition"] = "%41";
    o["filtercondition"] = "1-9";
    o["dictionarycode"] = "t.%E5%90%8D";

    FField ff;
    fieldFn.asignValue(o, ff);
    EXPECT_EQ(ff.sCode, "user_name");
    EXPECT_EQ(ff.sName, QString::fromUtf8("名称"));
    EXPECT_EQ(ff.sDatatype, encodedName);
    EXPECT_EQ(ff.sLength, "0");
    EXPECT_EQ(ff.sPrecisions, " 2 ");
    EXPECT_EQ(ff.sDefaultvalue, "a+b");
    EXPECT_EQ(ff.sComment, QString::fromUtf8("注 x"));
    EXPECT_EQ(ff.sMutiselectcondition, "%41");
    EXPECT_EQ(ff.sFiltercondition, "1-9");
    EXPECT_EQ(ff.sDictionarycode, QString::fromUtf8("t.名"));

    o["name"] = "100%"; // malformed: empty, no error
    o["comment"] = "%zz";
    fieldFn.asignValue(o, ff);
    EXPECT_EQ(ff.sName, "");
    EXPECT_EQ(ff.sComment, "");
}

TEST(FieldRecord, EachFlagIsReadFromItsOwnMember)
{
    // One member is "Y" per round and all 23 flags are compared, 529 checks in total. A flag read
    // from a neighbour's member fails twice: it is missing in its own round and set in the other.
    for (const FlagMember& target : kFlags) {
        Json o = fieldObject();
        o[target.key] = "Y";
        FField ff;
        fieldFn.asignValue(o, ff);
        for (const FlagMember& f : kFlags)
            EXPECT_EQ(ff.*(f.flag), f.flag == target.flag)
                << "member " << target.key << ", flag of " << f.key;
    }
}

TEST(FieldRecord, OnlyUpperCaseYIsTrue)
{
    // The comparison is exact, without trimming or change of case. The JSON number 1, true and
    // null also count as false and must not raise a type error.
    const std::pair<Json, bool> values[] = {
        { "Y", true },
        { "y", false },
        { "N", false },
        { "1", false },
        { "", false },
        { " Y", false },
        { 1, false },
        { true, false },
        { nullptr, false },
    };
    for (const auto& [value, expected] : values) {
        Json o = fieldObject();
        o["primarykey"] = value;
        FField ff;
        // Starting from the opposite value proves that the flag is really written and not just
        // left at a fitting default.
        ff.isPrimarykey = !expected;
        fieldFn.asignValue(o, ff);
        EXPECT_EQ(ff.isPrimarykey, expected) << value.dump();
    }
}

TEST(FieldRecord, ReusedRecordKeepsOnlyItsId)
{
    Json first = fieldObject();
    first["code"] = "a";
    first["primarykey"] = "Y";
    first["isaddone"] = "Y";
    first["comment"] = "c";
    Json second = fieldObject();
    second["code"] = "b";
    second["notnull"] = "Y";

    FField ff;
    // The field object has no member for the id, so a value set by the caller has to outlive both
    // calls.
    ff.sId = "17";
    fieldFn.asignValue(first, ff);
    // The second object holds "" and "N" where the first had values, and these must replace them:
    // comment goes from "c" to "" and isaddone from true to false.
    fieldFn.asignValue(second, ff);
    EXPECT_EQ(ff.sId, "17");
    EXPECT_EQ(ff.sCode, "b");
    EXPECT_EQ(ff.sComment, "");
    EXPECT_FALSE(ff.isPrimarykey);
    EXPECT_FALSE(ff.isaddone);
    EXPECT_TRUE(ff.isNotnull);
}

TEST(FieldRecord, MissingNullAndNumberMembers)
{
    Json o = Json::object();
    o["code"] = "c";
    // Numbers are taken over as their text, 32 as "32" and 2.5 as "2.5", whereas null and an array
    // give an empty text.
    o["length"] = 32;
    o["precisions"] = 2.5;
    o["defaultvalue"] = nullptr;
    o["datatype"] = Json::array({ "int" });

    FField ff;
    // Old values that must be gone afterwards, whether the member is missing (name, isnew) or null
    // (defaultvalue).
    ff.sName = "old";
    ff.sDefaultvalue = "old";
    ff.isnew = true;
    fieldFn.asignValue(o, ff);
    EXPECT_EQ(ff.sCode, "c");
    EXPECT_EQ(ff.sLength, "32");
    EXPECT_EQ(ff.sPrecisions, "2.5");
    EXPECT_EQ(ff.sDefaultvalue, "");
    EXPECT_EQ(ff.sName, "");
    EXPECT_EQ(ff.sDatatype, "");
    EXPECT_FALSE(ff.isnew);

    // Not an object at all: every member reads as missing.
    ff.sCode = "old";
    fieldFn.asignValue(Json::array(), ff);
    EXPECT_EQ(ff.sCode, "");
}
