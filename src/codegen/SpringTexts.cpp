/*
 * Turns one table's values and field list into an ordered list of placeholder and replacement text
 * pairs for Java and MyBatis mapper templates. buildSpringTexts walks the fields once: wordsOf
 * derives a field's spellings and types, small helpers render one item each from them, and
 * appendItem joins the items in an array slot per placeholder. One macro list yields both the slot
 * indexes and the placeholder names, which keeps the two in step. The helpers write generated code
 * as plain strings, so names used in one item, such as a criteria method, must match those another
 * item declares.
 */
#include "codegen/SpringTexts.h"
#include "codegen/TextLayout.h"

#include "platform/Trim.h"

#include <array>
#include <initializer_list>

namespace {

// The placeholders in replacement order; the names double as indexes.
#define PM_SPRING_PLACEHOLDERS(X)                                                                            \
    X(java_classPath)                                                                                        \
    X(createuser)                                                                                            \
    X(createdatetime)                                                                                        \
    X(tableCode_real)                                                                                        \
    X(tableCode_big)                                                                                         \
    X(tableCode_low)                                                                                         \
    X(tableName)                                                                                             \
    X(java_define)                                                                                           \
    X(java_db_primarykey)                                                                                    \
    X(java_db_primarykey_attribute)                                                                          \
    X(java_db_column_list)                                                                                   \
    X(java_db_insert_values)                                                                                 \
    X(java_db_insertselective)                                                                               \
    X(java_db_insertselective_values)                                                                        \
    X(java_db_updatebyexampleselective)                                                                      \
    X(java_db_updatebyexample)                                                                               \
    X(java_db_updatebyprimarykeyselective)                                                                   \
    X(java_db_updatebyprimarykey)                                                                            \
    X(java_db_map)                                                                                           \
    X(java_model_field)                                                                                      \
    X(java_model_field_rw)                                                                                   \
    X(java_model_criteria)                                                                                   \
    X(java_requestentity)                                                                                    \
    X(java_requestentity_rw)                                                                                 \
    X(java_requestentity_query)                                                                              \
    X(java_service_list_field)                                                                               \
    X(java_service_info_field)                                                                               \
    X(java_list_header)                                                                                      \
    X(java_list_properties)                                                                                  \
    X(java_list_requestparam)

// The unscoped enum sits in a struct so that common words such as tableName do not leak into the
// namespace, while its values still convert to int and can index the text array directly.
struct SpringPart {
    // Values run from 0 in list order, so the closing PlaceholderCount equals the number of
    // placeholders, now 30. An entry added to the macro list gets its index, array slot and name
    // together, but its text stays empty until buildSpringTexts fills the slot.
    enum : int {
#define PM_ENUM(name) name,
        PM_SPRING_PLACEHOLDERS(PM_ENUM)
#undef PM_ENUM
            PlaceholderCount
    };
};

const QString kBlankLine = QStringLiteral("\r\n\r\n");

// One line: `indent` blanks, then the text.
QString ln(int indent, const QString& text)
{
    return QString(indent, QLatin1Char(' ')) + text;
}

// The lines of an item, CR LF between them and none after the last.
QString lines(std::initializer_list<QString> items)
{
    QString r;
    // A flag rather than a test for an empty result: an empty item stands for a blank line and
    // still needs its line break. The items "a", "" and "b" give "a", a blank line, then "b".
    bool first = true;
    for (const QString& item : items) {
        if (!first)
            r += kCrLf;
        first = false;
        r += item;
    }
    return r;
}

// One row of the type mapping. `type` must be lower case because the lookup compares it with a
// lower-cased name; `db` goes into jdbcType, and `model` is the Java type of the entity's member.
// A new `model` value also needs a matching conversion in fromText, whose last case assumes a
// class with a static valueOf.
struct TypeRow {
    const char* type;
    const char* db;
    const char* model;
};

// Both generators map every type the field list can hold; a type outside
// the list is held as text, so that no unknown name reaches the sources.
const TypeRow kTypes[] = {
    { "int", "INTEGER", "Integer" },
    { "varchar", "VARCHAR", "String" },
    { "datetime", "TIMESTAMP", "Date" },
    { "bigint", "BIGINT", "Long" },
    { "decimal", "DECIMAL", "BigDecimal" },
    { "tinyint", "TINYINT", "Integer" },
    { "smallint", "SMALLINT", "Integer" },
    { "float", "REAL", "Float" },
    { "double", "DOUBLE", "Double" },
    { "char", "CHAR", "String" },
    { "text", "LONGVARCHAR", "String" },
    { "longtext", "LONGVARCHAR", "String" },
    { "date", "DATE", "Date" },
    { "timestamp", "TIMESTAMP", "Date" },
    { "time", "TIME", "Date" },
    { "bit", "BIT", "Boolean" },
    { "blob", "BLOB", "byte[]" },
};

const TypeRow kOtherType = { "", "VARCHAR", "String" };

// Finds the row by whole name, ignoring ASCII case: "VARCHAR" finds the varchar row, while
// "varchar(50)" equals no row and gets kOtherType. The returned reference points into static data
// and stays valid.
const TypeRow& typeRow(const QString& dataType)
{
    const QString low = asciiLower(dataType);
    for (const TypeRow& row : kTypes)
        if (low == QLatin1String(row.type))
            return row;
    return kOtherType;
}

// The request entity holds every filter other than an Integer as text; the
// query turns it into the entity's type.
QString fromText(const QString& mt, const QString& text)
{
    // An Integer filter is already held as Integer in the request entity, so like a String it
    // needs no conversion.
    if (mt == QLatin1String("String") || mt == QLatin1String("Integer"))
        return text;
    if (mt == QLatin1String("Date"))
        return QStringLiteral("KolsaStringUtils.toDate(") + text + QLatin1Char(')');
    if (mt == QLatin1String("BigDecimal"))
        return QStringLiteral("new java.math.BigDecimal(") + text + QLatin1Char(')');
    if (mt == QLatin1String("byte[]"))
        return text + QStringLiteral(".getBytes(java.nio.charset.StandardCharsets.UTF_8)");
    // Reached by the wrapper classes Long, Float, Double and Boolean. For Long and
    // "this.getSize()" the result is "Long.valueOf(this.getSize())".
    return mt + QStringLiteral(".valueOf(") + text + QLatin1Char(')');
}

// What the items of one field are made of.
struct FieldWords {
    // The field's code as spelled in the field list. It is used for SQL columns and for the keys
    // of the result maps, where the spelling reaches the outside.
    QString code;
    // Java member and mapper property name. The mapper's property attribute, the #{...} parameters
    // and the entity's member all take this one spelling and have to agree.
    QString low;
    // Suffix of getters, setters and criteria methods. It is built from the lower-cased code, so
    // inner capitals are lost: "UserName" gives "Username" and hence getUsername.
    QString cap;
    QString name;
    QString mt; // entity type
    QString dt; // mapper type
    QString qt; // request-entity type
    QString p; // #{low,jdbcType=DT}
    QString r; // #{record.low,jdbcType=DT}
};

// Order matters here: cap is built from low, qt from mt, and p and r from low and dt. For code
// "UserName" of type varchar, p is "#{username,jdbcType=VARCHAR}" and r is
// "#{record.username,jdbcType=VARCHAR}".
FieldWords wordsOf(SpringKind kind, const FField& ff)
{
    FieldWords w;
    w.code = ff.sCode;
    w.low = asciiLower(ff.sCode);
    w.cap = upperFirst(w.low);
    w.name = ff.sName;
    w.mt = springModelFieldType(kind, ff.sDatatype);
    w.dt = springDBFieldType(kind, ff.sDatatype);
    w.qt = w.mt == QLatin1String("Integer") ? QStringLiteral("Integer") : QStringLiteral("String");
    w.p = QStringLiteral("#{") + w.low + QStringLiteral(",jdbcType=") + w.dt + QLatin1Char('}');
    w.r = QStringLiteral("#{record.") + w.low + QStringLiteral(",jdbcType=") + w.dt + QLatin1Char('}');
    return w;
}

// Wraps `body` in a MyBatis test that leaves the column out when the property is null. The comma
// follows every body, the last field's too, because which tests pass is known only when the
// statement runs; the enclosing mapper element must cope with a trailing comma. `prefix` is empty
// or ends in a dot, as "record." does.
QString ifNotNull(const QString& prefix, const FieldWords& w, const QString& body)
{
    return lines({ ln(6, QStringLiteral("<if test=\"") + prefix + w.low + QStringLiteral(" != null\" >")),
        ln(8, body + QLatin1Char(',')), ln(6, QStringLiteral("</if>")) });
}

QString modelField(SpringKind kind, const FieldWords& w)
{
    const QString member
        = ln(4, QStringLiteral("private ") + w.mt + QLatin1Char(' ') + w.low + QLatin1Char(';'));
    // Only the Cloud entity carries the annotation. It keeps the field's own spelling in the JSON,
    // which the lower-cased member name would otherwise replace.
    if (kind == SpringKind::Boot)
        return lines({ ln(4, QStringLiteral("//") + w.name), member });
    return lines({ ln(4, QStringLiteral("//") + w.name),
        ln(4, QStringLiteral("@JsonProperty(value = \"") + w.code + QStringLiteral("\")")), member });
}

// Writes a getter and a setter that returns the entity, so calls can be chained. `big` becomes the
// setter's return type and therefore has to be the name of the class these methods are placed in.
QString modelAccessors(const FieldWords& w, const QString& big)
{
    // Text is trimmed on its way into the entity. The generated null test comes first because
    // calling trim() on a null String would throw.
    const QString value = w.mt == QLatin1String("String")
        ? w.low + QStringLiteral(" == null ? null : ") + w.low + QStringLiteral(".trim()")
        : w.low;
    return lines(
        { ln(4, QStringLiteral("public ") + w.mt + QStringLiteral(" get") + w.cap + QStringLiteral("() {")),
            ln(8, QStringLiteral("return ") + w.low + QLatin1Char(';')), ln(4, QStringLiteral("}")),
            QString(),
            ln(4,
                QStringLiteral("public ") + big + QStringLiteral(" set") + w.cap + QLatin1Char('(') + w.mt
                    + QLatin1Char(' ') + w.low + QStringLiteral(") {")),
            ln(8, QStringLiteral("this.") + w.low + QStringLiteral(" = ") + value + QLatin1Char(';')),
            QStringLiteral("\t\treturn this;"), ln(4, QStringLiteral("}")) });
}

// Writes the condition methods of one field for the example class: twelve for every type and two
// more, Like and NotLike, for String. Request queries call some of them by name, so changing a
// head here means changing equalQuery and rangeQuery as well.
QString criteria(const FieldWords& w)
{
    const QString& mt = w.mt;
    const QString one = QLatin1Char('(') + mt + QStringLiteral(" value) {");
    const QString many = QStringLiteral("(List<") + mt + QStringLiteral("> values) {");
    const QString two
        = QLatin1Char('(') + mt + QStringLiteral(" value1, ") + mt + QStringLiteral(" value2) {");
    // Closes the string literal and the call that the generated addCriterion line has opened.
    const QString tail = QStringLiteral("\");");
    const QString low = w.low + tail;
    // `head` is the rest of the method name with its parameters; `test` continues a Java string
    // literal left open after the column name. For an int field "Age", the EqualTo entry yields
    // addCriterion("Age =", value, "age"); with the column, the value and the property name as
    // arguments.
    struct Method {
        QString head;
        QString test;
    };
    std::vector<Method> methods {
        { QStringLiteral("IsNull() {"), QStringLiteral(" is null\");") },
        { QStringLiteral("IsNotNull() {"), QStringLiteral(" is not null\");") },
        { QStringLiteral("EqualTo") + one, QStringLiteral(" =\", value, \"") + low },
        { QStringLiteral("NotEqualTo") + one, QStringLiteral(" <>\", value, \"") + low },
        { QStringLiteral("GreaterThan") + one, QStringLiteral(" >\", value, \"") + low },
        { QStringLiteral("GreaterThanOrEqualTo") + one, QStringLiteral(" >=\", value, \"") + low },
        { QStringLiteral("LessThan") + one, QStringLiteral(" <\", value, \"") + low },
        { QStringLiteral("LessThanOrEqualTo") + one, QStringLiteral(" <=\", value, \"") + low },
    };
    // Pattern matching is offered for text only. The entries go in here so that they stand between
    // the comparisons and the In methods.
    if (mt == QLatin1String("String")) {
        methods.push_back({ QStringLiteral("Like") + one, QStringLiteral(" like\", value, \"") + low });
        methods.push_back(
            { QStringLiteral("NotLike") + one, QStringLiteral(" not like\", value, \"") + low });
    }
    methods.push_back({ QStringLiteral("In") + many, QStringLiteral(" in\", values, \"") + low });
    methods.push_back({ QStringLiteral("NotIn") + many, QStringLiteral(" not in\", values, \"") + low });
    methods.push_back(
        { QStringLiteral("Between") + two, QStringLiteral(" between\", value1, value2, \"") + low });
    methods.push_back(
        { QStringLiteral("NotBetween") + two, QStringLiteral(" not between\", value1, value2, \"") + low });
    QString r;
    for (const Method& m : methods)
        appendItem(r,
            lines({ ln(8, QStringLiteral("public Criteria and") + w.cap + m.head),
                ln(12, QStringLiteral("addCriterion(\"") + w.code + m.test),
                ln(12, QStringLiteral("return (Criteria) this;")), ln(8, QStringLiteral("}")) }),
            kBlankLine);
    return r;
}

// Declares the filter with its request type, not the entity's. A datetime filter is thus a String,
// which lets it carry a whole range for rangeQuery to split.
QString requestMember(const FieldWords& w)
{
    return lines({ ln(4, QStringLiteral("//") + w.name),
        ln(4, QStringLiteral("private ") + w.qt + QLatin1Char(' ') + w.low + QLatin1Char(';')) });
}

// Unlike the entity's accessors, the setter returns nothing and stores the text untrimmed.
QString requestAccessors(const FieldWords& w)
{
    return lines(
        { ln(4, QStringLiteral("public ") + w.qt + QStringLiteral(" get") + w.cap + QStringLiteral("() {")),
            ln(6, QStringLiteral("return ") + w.low + QLatin1Char(';')), ln(4, QStringLiteral("}")),
            QString(),
            ln(4,
                QStringLiteral("public void set") + w.cap + QLatin1Char('(') + w.qt + QLatin1Char(' ') + w.low
                    + QStringLiteral(") {")),
            ln(6, QStringLiteral("this.") + w.low + QStringLiteral(" = ") + w.low + QLatin1Char(';')),
            ln(4, QStringLiteral("}")) });
}

// Adds an equality condition when the filter is set. The generated lines rely on a criteria
// variable `c` in the method around them. For a bigint field "Size" the call is
// c.andSizeEqualTo(Long.valueOf(this.getSize()));.
QString equalQuery(const FieldWords& w)
{
    return lines({ ln(4, QStringLiteral("if (Objects.nonNull(this.get") + w.cap + QStringLiteral("())) {")),
        ln(6,
            QStringLiteral("c.and") + w.cap + QStringLiteral("EqualTo(")
                + fromText(w.mt, QStringLiteral("this.get") + w.cap + QStringLiteral("()"))
                + QStringLiteral(");")),
        ln(4, QStringLiteral("}")) });
}

// Reads a text filter of the form "a至b" as a date range: two dates give Between, a single one
// gives an open range on the matching side, and none adds no condition. The generated variables
// are declared inside the outer if, so several date filters can follow one another in one method
// without their names clashing.
QString rangeQuery(const FieldWords& w)
{
    return lines({ ln(4,
                       QStringLiteral("if (KolsaStringUtils.isNotEmpty(this.get") + w.cap
                           + QStringLiteral("())) {")),
        ln(6, QStringLiteral("String [] dateRange = this.get") + w.cap + QStringLiteral("().split(\"至\");")),
        ln(6, QStringLiteral("if (Objects.nonNull(dateRange) && dateRange.length > 0) {")),
        ln(8,
            QStringLiteral(
                "Date from = KolsaStringUtils.toDate(KolsaStringUtils.trimToEmpty(dateRange[0]));")),
        // "a至" splits into one value: the range is open at its end.
        ln(8,
            QStringLiteral("Date to = dateRange.length > 1 ? "
                           "KolsaStringUtils.toDate(KolsaStringUtils.trimToEmpty(dateRange[1])) : null;")),
        ln(8, QStringLiteral("if (Objects.nonNull(from) && Objects.nonNull(to)) {")),
        ln(10, QStringLiteral("c.and") + w.cap + QStringLiteral("Between(from, to);")),
        ln(8, QStringLiteral("} else if (Objects.nonNull(from)) {")),
        ln(10, QStringLiteral("c.and") + w.cap + QStringLiteral("GreaterThanOrEqualTo(from);")),
        ln(8, QStringLiteral("} else if (Objects.nonNull(to)) {")),
        ln(10, QStringLiteral("c.and") + w.cap + QStringLiteral("LessThanOrEqualTo(to);")),
        ln(8, QStringLiteral("}")), ln(6, QStringLiteral("}")), ln(4, QStringLiteral("}")) });
}

// The list and info texts of one list field.
struct ServiceItems {
    QString list;
    QString info;
    // True for a field treated as the workflow state. buildSpringTexts gathers it over all list
    // fields to decide whether the button entries are added.
    bool workflow = false;
};

// `key` is put in quotes, but `value` is written as a Java expression. A caller that wants a text
// literal must pass the quotes itself, as the empty values "\"\"" do.
QString put(const QString& map, const QString& key, const QString& value)
{
    return map + QStringLiteral(".put(\"") + key + QStringLiteral("\", ") + value + QStringLiteral(");");
}

QString comment(const QString& name)
{
    return ln(4, QStringLiteral("//") + name);
}

// The generated service code must hold the entity in a variable named `t`.
QString getter(const FieldWords& w)
{
    return QStringLiteral("t.get") + w.cap + QStringLiteral("()");
}

// Opens a block and leaves it open: each caller has to add the closing brace at four blanks.
QString ifValue(const FieldWords& w)
{
    return ln(4, QStringLiteral("if (Objects.nonNull(") + getter(w) + QStringLiteral(")) {"));
}

// A value and its name looked up in a dictionary.
QString dictionaryName(const QString& map, const FieldWords& w, const QString& dict)
{
    // Stores the raw value under the code and the looked-up name under the code plus "_Name", so
    // "Status" also gives "Status_Name". The second entry is written only if both the value and
    // its dictionary row exist. `dict` is declared inside the if, so blocks for several fields can
    // share a method.
    return lines({ comment(w.name), ln(4, put(map, w.code, getter(w))),
        comment(w.name + QStringLiteral("_名称")), ifValue(w),
        ln(6,
            QStringLiteral("Dictionary dict = dictionaryService.selectByCodeAndVal(\"") + dict
                + QStringLiteral("\", ") + getter(w) + QStringLiteral(");")),
        ln(6, QStringLiteral("if (Objects.nonNull(dict)) {")),
        ln(8, put(map, w.code + QStringLiteral("_Name"), QStringLiteral("dict.getValuecontent()"))),
        ln(6, QStringLiteral("}")), ln(4, QStringLiteral("}")) });
}

// A value and an empty block where Spring Cloud looks its name up.
QString emptyName(const QString& map, const FieldWords& w)
{
    return lines({ comment(w.name), ln(4, put(map, w.code, getter(w))),
        comment(w.name + QStringLiteral("_名称")), ifValue(w), ln(4, QStringLiteral("}")) });
}

QString plainValue(const QString& map, const FieldWords& w, const FField& ff)
{
    // A datetime is put into the map as formatted text; values of other types go in as the getter
    // returns them.
    const QString value = ff.sDatatype == QLatin1String("datetime")
        ? QStringLiteral("KolsaStringUtils.formatFullDate(") + getter(w) + QLatin1Char(')')
        : getter(w);
    return lines({ comment(w.name), ln(4, put(map, w.code, value)) });
}

// Picks the list and info texts of a field. The order of the cases decides: a dictionary code
// comes before the name "flowstatus", so a flowstatus field with its own dictionary code is
// treated as a dictionary field and leaves `workflow` false.
ServiceItems serviceItems(SpringKind kind, const FieldWords& w, const FField& ff)
{
    const QString dataMap = QStringLiteral("dataMap");
    const QString infoMap = QStringLiteral("infoMap");
    // Trimmed first, so a dictionary code made only of blanks counts as none.
    const QString dict = Trim(ff.sDictionarycode);
    ServiceItems s;
    if (!dict.isEmpty() && kind == SpringKind::Boot) {
        // For Boot the dictionary service is not called. A dotted code gives the list an empty
        // block for the field, and a plain code gives it an empty text under the field's key.
        s.list = dict.contains(QLatin1Char('.'))
            ? lines({ comment(w.name), ifValue(w), ln(4, QStringLiteral("}")) })
            : lines({ comment(w.name), ln(4, put(dataMap, w.code, QStringLiteral("\"\""))) });
        s.info = emptyName(infoMap, w);
    } else if (!dict.isEmpty() && dict.contains(QLatin1Char('.'))) {
        // A reference to another table's row: its name comes through the
        // dictionary service by table, since the referenced table's own
        // classes exist only when that table is generated alongside and
        // named as the code spells it.
        const QString table = Trim(dict.left(dict.indexOf(QLatin1Char('.'))));
        // `key` differs between the two uses. The list shows the name in place of the id, under
        // the field's own code; the info map keeps the id there and puts the name under the code
        // plus "_Name".
        auto lookup = [&](const QString& map, const QString& key) {
            return lines({ ifValue(w),
                ln(6,
                    QStringLiteral("Dictionary ref = dictionaryService.selectByTableAndId(\"") + table
                        + QStringLiteral("\", ") + getter(w) + QStringLiteral(");")),
                ln(6, QStringLiteral("if (Objects.nonNull(ref)) {")),
                ln(8, put(map, key, QStringLiteral("ref.getValuecontent()"))), ln(6, QStringLiteral("}")),
                ln(4, QStringLiteral("}")) });
        };
        s.list = lines({ comment(w.name), lookup(dataMap, w.code) });
        s.info = lines({ comment(w.name), ln(4, put(infoMap, w.code, getter(w))),
            comment(w.name + QStringLiteral("_名称")), lookup(infoMap, w.code + QStringLiteral("_Name")) });
    } else if (!dict.isEmpty()) {
        s.list = lines({ comment(w.name),
            ln(4,
                put(dataMap, w.code,
                    QStringLiteral("dictionaryService.selectByCodeAndVal(\"") + dict + QStringLiteral("\", ")
                        + getter(w) + QStringLiteral(").getValuecontent()"))) });
        s.info = dictionaryName(infoMap, w, dict);
    } else if (w.low == QLatin1String("flowstatus")) {
        // Set for both kinds, although only Cloud looks the state's name up, in the dictionary
        // "WorkflowDefinition"; Boot gets an empty block in its place.
        s.workflow = true;
        if (kind == SpringKind::Boot) {
            s.list = emptyName(dataMap, w);
            s.info = emptyName(infoMap, w);
        } else {
            s.list = dictionaryName(dataMap, w, QStringLiteral("WorkflowDefinition"));
            s.info = dictionaryName(infoMap, w, QStringLiteral("WorkflowDefinition"));
        }
    } else {
        s.list = plainValue(dataMap, w, ff);
        s.info = plainValue(infoMap, w, ff);
    }
    return s;
}

// Two entries with empty texts for the button columns. They belong to the row rather than to a
// field, so they are added once per map and not from serviceItems.
QString workflowButtons(const QString& map)
{
    return lines({ ln(4, QStringLiteral("//按钮控制")),
        ln(4, put(map, QStringLiteral("ValidBtn"), QStringLiteral("\"\""))),
        ln(4, put(map, QStringLiteral("InvalidBtn"), QStringLiteral("\"\""))) });
}

} // namespace

// The kind has no influence on the result: both generators read the same table. The same holds for
// springModelFieldType.
QString springDBFieldType(SpringKind, const QString& dataType)
{
    return QLatin1String(typeRow(dataType).db);
}

QString springModelFieldType(SpringKind, const QString& dataType)
{
    return QLatin1String(typeRow(dataType).model);
}

// The list is built on the first call and shared afterwards. Its order follows the macro list, so
// names[i] belongs to slot i. The closing "@" keeps names apart that begin alike:
// "@java_db_primarykey@" does not occur inside "@java_db_primarykey_attribute@".
const QStringList& springPlaceholders()
{
    static const QStringList names = {
#define PM_NAME(name) QStringLiteral("@" #name "@"),
        PM_SPRING_PLACEHOLDERS(PM_NAME)
#undef PM_NAME
    };
    return names;
}

// Kept out of the macro list, so it has no slot and is missing from springPlaceholders;
// buildSpringTexts adds its pair separately.
QString springImportMark()
{
    return QStringLiteral("@java_import@");
}

std::vector<Replacement> buildSpringTexts(
    SpringKind kind, const SpringTableValues& table, const std::vector<FField>& fields)
{
    // All slots start empty, and one that no field fills is still returned. A table without
    // filters therefore gets empty request texts instead of placeholders without a pair.
    std::array<QString, SpringPart::PlaceholderCount> t;
    t[SpringPart::java_classPath] = table.classPath;
    t[SpringPart::createuser] = table.createUser;
    t[SpringPart::createdatetime] = table.createDateTime;
    t[SpringPart::tableCode_real] = table.tableCode_real;
    t[SpringPart::tableCode_big] = table.tableCode_big;
    t[SpringPart::tableCode_low] = table.tableCode_low;
    t[SpringPart::tableName] = table.tableName;

    const QString comma = QStringLiteral(",");
    const QString commaBlank = QStringLiteral(", ");
    // Holds the line break and the six blanks of the next assignment. The items themselves have no
    // indent, so the first one takes its position from the placeholder in the template.
    const QString setSep = QStringLiteral(",\r\n      ");
    bool workflow = false;
    for (const FField& ff : fields) {
        const FieldWords w = wordsOf(kind, ff);
        if (ff.isPrimarykey) {
            t[SpringPart::java_db_primarykey] = w.low;
            t[SpringPart::java_db_primarykey_attribute] = w.p;
        }
        appendItem(t[SpringPart::java_db_column_list], w.code, commaBlank);
        appendItem(t[SpringPart::java_db_insert_values], w.p, commaBlank);
        // The column part and the value part test the same property in the same field order, so
        // the two lists of the INSERT keep matching whichever fields are null.
        appendItem(t[SpringPart::java_db_insertselective], ifNotNull(QString(), w, w.code), kCrLf);
        appendItem(t[SpringPart::java_db_insertselective_values], ifNotNull(QString(), w, w.p), kCrLf);
        appendItem(t[SpringPart::java_db_updatebyexampleselective],
            ifNotNull(QStringLiteral("record."), w, w.code + QStringLiteral(" = ") + w.r), kCrLf);
        appendItem(t[SpringPart::java_db_updatebyexample], w.code + QStringLiteral(" = ") + w.r, setSep);
        // The key picks the row in an update by primary key, so it is left out of the assignments.
        // The updates by example above do assign it.
        if (!ff.isPrimarykey) {
            appendItem(t[SpringPart::java_db_updatebyprimarykeyselective],
                ifNotNull(QString(), w, w.code + QStringLiteral(" = ") + w.p), kCrLf);
            appendItem(
                t[SpringPart::java_db_updatebyprimarykey], w.code + QStringLiteral(" = ") + w.p, setSep);
        }
        // MyBatis marks the identifying column of a result map with <id>, the others with
        // <result>.
        appendItem(t[SpringPart::java_db_map],
            ln(4,
                (ff.isPrimarykey ? QStringLiteral("<id column=\"") : QStringLiteral("<result column=\""))
                    + w.code + QStringLiteral("\" property=\"") + w.low + QStringLiteral("\" jdbcType=\"")
                    + w.dt + QStringLiteral("\" />")),
            kCrLf);
        appendItem(t[SpringPart::java_model_field], modelField(kind, w), kBlankLine);
        appendItem(t[SpringPart::java_model_field_rw], modelAccessors(w, table.tableCode_big), kBlankLine);
        appendItem(t[SpringPart::java_model_criteria], criteria(w), kBlankLine);
        if (ff.isfilter) {
            appendItem(t[SpringPart::java_requestentity], requestMember(w), kBlankLine);
            appendItem(t[SpringPart::java_requestentity_rw], requestAccessors(w), kBlankLine);
            // Cloud queries a datetime filter as a range. Boot writes no condition for a datetime
            // filter or for the department id, though both still get their request member,
            // accessors and request parameter.
            const bool datetime = ff.sDatatype == QLatin1String("datetime");
            if (kind == SpringKind::Cloud)
                appendItem(t[SpringPart::java_requestentity_query], datetime ? rangeQuery(w) : equalQuery(w),
                    kBlankLine);
            else if (!datetime && w.cap != QLatin1String("Departmentid"))
                appendItem(t[SpringPart::java_requestentity_query], equalQuery(w), kBlankLine);
            appendItem(t[SpringPart::java_list_requestparam],
                QStringLiteral(" @RequestParam(required = false) ") + w.qt + QLatin1Char(' ') + w.cap, comma);
        }
        if (ff.islist) {
            const ServiceItems s = serviceItems(kind, w, ff);
            // Or-ed, so that a later ordinary field does not clear what an earlier workflow field
            // has set.
            workflow = workflow || s.workflow;
            appendItem(t[SpringPart::java_service_list_field], s.list, kBlankLine);
            appendItem(t[SpringPart::java_service_info_field], s.info, kBlankLine);
            // No reference needs a member of its own: "@java_define@" stays empty.
        }
        // Headers and properties are added for every field, whether or not it is a list field, and
        // in the same order, so the n-th header belongs to the n-th property.
        appendItem(t[SpringPart::java_list_header], QLatin1Char('"') + w.name + QLatin1Char('"'), comma);
        appendItem(t[SpringPart::java_list_properties], QLatin1Char('"') + w.code + QLatin1Char('"'), comma);
    }
    // Placed after the loop so that the button entries follow all fields and appear once, even if
    // more than one field sets the flag.
    if (workflow) {
        appendItem(
            t[SpringPart::java_service_list_field], workflowButtons(QStringLiteral("dataMap")), kBlankLine);
        appendItem(
            t[SpringPart::java_service_info_field], workflowButtons(QStringLiteral("infoMap")), kBlankLine);
    }

    // Pairs name and text by index in macro order, then adds the import mark with an empty text,
    // giving 31 pairs. The texts are moved out, so `t` must not be read after this loop.
    std::vector<Replacement> out;
    out.reserve(SpringPart::PlaceholderCount + 1);
    const QStringList& names = springPlaceholders();
    for (int i = 0; i < SpringPart::PlaceholderCount; ++i)
        out.emplace_back(names[i], std::move(t[i]));
    out.emplace_back(springImportMark(), QString());
    return out;
}
