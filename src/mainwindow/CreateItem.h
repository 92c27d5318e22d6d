#pragma once

// The MySQL column definition of one field: the one place where the column
// syntax is decided, for the database script, the alter-table lines, the
// field editor's preview and the business library's script.
#include "service/FField.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

// code + " " + type text + " not null" + " auto_increment" + default text, from
// sCode, sDatatype, sLength, sPrecisions, sDefaultvalue, isNotnull and isaddone
// alone. No trailing comma or line break.
QString getCreateItem(const FField& field);

// The same definition from UTF-8 texts, for writers of many columns at once.
struct ColumnSpec {
    std::string_view code;
    std::string_view datatype;
    std::string_view length;
    std::string_view precisions;
    std::string_view defaultvalue;
    bool notnull = false;
    bool addone = false;
};

// Appends column definitions to a UTF-8 buffer. It remembers its answers for
// the type texts it met, so a script of many columns asks the type rules once
// per distinct type.
class ColumnWriter {
public:
    void append(std::string& out, const ColumnSpec& column);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };
    using Answers = std::unordered_map<std::string, bool, Hash, std::equal_to<>>;
    bool takesNoLength(std::string_view datatype);
    bool unquotedDefault(std::string_view typeText);
    static bool remembered(Answers& answers, std::string_view key, bool (*rule)(const QString&));

    Answers m_noLength;
    Answers m_unquoted;
};
