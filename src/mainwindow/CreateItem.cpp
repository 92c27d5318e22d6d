/*
 * Writes one MySQL column definition as text. getCreateItem turns a field's texts into UTF-8 and
 * passes views of them to ColumnWriter::append, which adds name, type, flags and default to the
 * end of the buffer. Two yes/no questions about the type go to TFormFunction through `remembered`,
 * which keeps the answers per writer; getCreateItem uses a fresh writer each time, so only a
 * shared writer gains from them.
 */
#include "mainwindow/CreateItem.h"

#include "service/UnitFunction.h"

namespace {

bool noLengthRule(const QString& datatype)
{
    return TFormFunction().isNoLength(QStringLiteral("mysql"), datatype);
}

// Number types take their default bare; decimal with a length is quoted.
bool unquotedRule(const QString& typeText)
{
    return TFormFunction().inType(typeText, QStringLiteral("int, bigint, decimal"));
}

} // namespace

QString getCreateItem(const FField& field)
{
    // The byte arrays must be named locals: the views in ColumnSpec point into them until append
    // returns.
    const QByteArray code = field.sCode.toUtf8();
    const QByteArray datatype = field.sDatatype.toUtf8();
    const QByteArray length = field.sLength.toUtf8();
    const QByteArray precisions = field.sPrecisions.toUtf8();
    const QByteArray defaultvalue = field.sDefaultvalue.toUtf8();
    auto sv = [](const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); };
    std::string out;
    ColumnWriter().append(out,
        { sv(code), sv(datatype), sv(length), sv(precisions), sv(defaultvalue), field.isNotnull,
            field.isaddone });
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

void ColumnWriter::append(std::string& out, const ColumnSpec& column)
{
    out += column.code;
    out += ' ';
    // An offset rather than a pointer, because appending may move the buffer.
    const std::size_t typeStart = out.size();
    out += column.datatype;
    if (!column.length.empty() && !takesNoLength(column.datatype)) {
        out += '(';
        out += column.length;
        if (!column.precisions.empty() && column.precisions != "0") {
            out += ',';
            out += column.precisions;
        }
        out += ')';
    }
    // This view points into `out`, so the default rule is asked before the next append can
    // invalidate it.
    const std::string_view typeText(out.data() + typeStart, out.size() - typeStart);
    const bool unquoted = !column.defaultvalue.empty() && unquotedDefault(typeText);
    if (column.notnull)
        out += " not null";
    if (column.addone)
        out += " auto_increment";
    if (column.defaultvalue.empty())
        return;
    if (unquoted) {
        out += " default ";
        out += column.defaultvalue;
        return;
    }
    // A quote inside the value is doubled, so the statement stays whole.
    out += " default '";
    // For it's the first pass copies it' and adds a second quote, leaving s; the result is
    // 'it''s'.
    std::string_view rest = column.defaultvalue;
    for (std::size_t quote; (quote = rest.find('\'')) != std::string_view::npos;) {
        out += rest.substr(0, quote + 1);
        out += '\'';
        rest.remove_prefix(quote + 1);
    }
    out += rest;
    out += '\'';
}

bool ColumnWriter::takesNoLength(std::string_view datatype)
{
    return remembered(m_noLength, datatype, noLengthRule);
}

bool ColumnWriter::unquotedDefault(std::string_view typeText)
{
    return remembered(m_unquoted, typeText, unquotedRule);
}

bool ColumnWriter::remembered(Answers& answers, std::string_view key, bool (*rule)(const QString&))
{
    // The transparent hash finds a string_view directly, so a std::string key is built only for a
    // new type.
    const auto found = answers.find(key);
    if (found != answers.end())
        return found->second;
    const bool answer = rule(QString::fromUtf8(key.data(), qsizetype(key.size())));
    answers.emplace(std::string(key), answer);
    return answer;
}
