#include "codegen/JavaNames.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

enum class Kind { Ident, Punct, Other };

struct Token {
    Kind kind;
    QString text;
    // Where the token ends in the text.
    qsizetype end = 0;
    // Followed by kMark: a name the template itself reads.
    bool marked = false;
};

// Put after a name by javaMarkFieldReads; the tokenizer drops it. No Java
// source that a run fills in holds it outside a comment or a literal.
const QChar kMark(0x1);

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool identPart(QChar c)
{
    return identStart(c) || c.isDigit();
}

bool lineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Comments and literals are skipped, so names in them are never read; a
// placeholder becomes one token of its own.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto skipQuoted = [&](QChar quote) {
        for (++i; i < n && s[i] != quote && !lineEnd(s[i]); ++i)
            if (s[i] == QLatin1Char('\\'))
                ++i;
        ++i;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
            // javac ends the comment at a carriage return as at a line feed.
            while (i < n && !lineEnd(s[i]))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == kMark) {
            if (!out.empty())
                out.back().marked = true;
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            skipQuoted(c);
            out.push_back({ Kind::Other, QStringLiteral("literal"), std::min(i, n) });
        } else if (identStart(c)) {
            const qsizetype start = i;
            while (i < n && identPart(s[i]))
                ++i;
            out.push_back({ Kind::Ident, s.mid(start, i - start), i });
        } else if (c.isDigit()) {
            while (i < n && (identPart(s[i]) || s[i] == QLatin1Char('.')))
                ++i;
            out.push_back({ Kind::Other, QStringLiteral("number"), i });
        } else if (c == QLatin1Char('@') && i + 1 < n && identStart(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && identPart(s[j]))
                ++j;
            if (j < n && s[j] == QLatin1Char('@')) {
                i = j + 1;
                out.push_back({ Kind::Other, QStringLiteral("placeholder"), i });
            } else {
                ++i;
                out.push_back({ Kind::Punct, QStringLiteral("@"), i });
            }
        } else {
            ++i;
            out.push_back({ Kind::Punct, QString(c), i });
        }
    }
    return out;
}

const QSet<QString>& keywords()
{
    static const QSet<QString> words { QStringLiteral("abstract"), QStringLiteral("assert"),
        QStringLiteral("break"), QStringLiteral("case"), QStringLiteral("catch"), QStringLiteral("class"),
        QStringLiteral("const"), QStringLiteral("continue"), QStringLiteral("default"), QStringLiteral("do"),
        QStringLiteral("else"), QStringLiteral("enum"), QStringLiteral("extends"), QStringLiteral("final"),
        QStringLiteral("finally"), QStringLiteral("for"), QStringLiteral("goto"), QStringLiteral("if"),
        QStringLiteral("implements"), QStringLiteral("import"), QStringLiteral("instanceof"),
        QStringLiteral("interface"), QStringLiteral("native"), QStringLiteral("new"),
        QStringLiteral("package"), QStringLiteral("private"), QStringLiteral("protected"),
        QStringLiteral("public"), QStringLiteral("return"), QStringLiteral("static"),
        QStringLiteral("strictfp"), QStringLiteral("super"), QStringLiteral("switch"),
        QStringLiteral("synchronized"), QStringLiteral("this"), QStringLiteral("throw"),
        QStringLiteral("throws"), QStringLiteral("transient"), QStringLiteral("try"), QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"), QStringLiteral("true"), QStringLiteral("false"),
        QStringLiteral("null") };
    return words;
}

// The public classes of java.lang that generated code may name without an
// import.
const QSet<QString>& javaLangClasses()
{
    static const QSet<QString> names { QStringLiteral("Boolean"), QStringLiteral("Byte"),
        QStringLiteral("Character"), QStringLiteral("Class"), QStringLiteral("Double"),
        QStringLiteral("Enum"), QStringLiteral("Float"), QStringLiteral("Integer"), QStringLiteral("Long"),
        QStringLiteral("Math"), QStringLiteral("Number"), QStringLiteral("Object"), QStringLiteral("Runtime"),
        QStringLiteral("Short"), QStringLiteral("StrictMath"), QStringLiteral("String"),
        QStringLiteral("StringBuffer"), QStringLiteral("StringBuilder"), QStringLiteral("System"),
        QStringLiteral("Thread") };
    return names;
}

struct Block {
    int parent;
    bool classBody;
};

struct Declaration {
    QString name;
    int block;
    qsizetype at;
    bool field;
    // The type's last name ("int", "String"); empty for an array or a
    // generic type.
    QString type;
};

// A variable bound to a statement parameter by its setter
// ("ps.setInt(1, name)"), and the type that setter takes.
struct Bind {
    QString name;
    QString type;
    int block;
    qsizetype at;
};

QString setterType(const QString& setter)
{
    static const QHash<QString, QString> types { { QStringLiteral("setInt"), QStringLiteral("int") },
        { QStringLiteral("setLong"), QStringLiteral("long") },
        { QStringLiteral("setDouble"), QStringLiteral("double") },
        { QStringLiteral("setFloat"), QStringLiteral("float") },
        { QStringLiteral("setString"), QStringLiteral("String") },
        { QStringLiteral("setTimestamp"), QStringLiteral("Timestamp") },
        { QStringLiteral("setTime"), QStringLiteral("Time") },
        { QStringLiteral("setDate"), QStringLiteral("Date") } };
    return types.value(setter);
}

// A name where it stands, in the block open there.
struct Mention {
    QString name;
    int block;
    qsizetype at;
    bool marked = false;
};

struct Scan {
    std::vector<Block> blocks;
    std::vector<Declaration> declarations;
    std::vector<Mention> qualifiers;
    // Names read as variables: neither declared there nor a member's name
    // after "." nor a method called.
    std::vector<Mention> reads;
    std::vector<Bind> binds;
    QStringList imports;

    // Whether `outer` is `inner` or one of the blocks around it.
    bool encloses(int outer, int inner) const
    {
        for (int b = inner; b >= 0; b = blocks[size_t(b)].parent)
            if (b == outer)
                return true;
        return false;
    }
    // The same within one class: a method of a class declared inside a
    // method (an anonymous one) may hide the outer method's variables.
    bool enclosesInClass(int outer, int inner) const
    {
        for (int b = inner; b >= 0; b = blocks[size_t(b)].parent) {
            if (b == outer)
                return true;
            if (blocks[size_t(b)].classBody)
                return false;
        }
        return false;
    }
};

bool is(const Token& t, const char* text)
{
    return t.text == QLatin1String(text);
}

// Whether the tokens ending at `end` close a type: a name, "[]" or the ">"
// of a type argument list (not a greater-than sign).
bool endsType(const std::vector<Token>& t, qsizetype end)
{
    if (end < 0)
        return false;
    const Token& last = t[size_t(end)];
    if (last.kind == Kind::Ident)
        return !keywords().contains(last.text);
    if (is(last, "]"))
        return end >= 1 && is(t[size_t(end - 1)], "[");
    if (!is(last, ">"))
        return false;
    int depth = 0;
    for (qsizetype i = end; i >= 0; --i) {
        const Token& k = t[size_t(i)];
        if (is(k, ">"))
            ++depth;
        else if (is(k, "<") && --depth == 0)
            return i >= 1 && t[size_t(i - 1)].kind == Kind::Ident;
        else if (!(k.kind == Kind::Ident || is(k, ".") || is(k, ",") || is(k, "?") || is(k, "[")
                     || is(k, "]")))
            return false;
    }
    return false;
}

Scan scan(const std::vector<Token>& t)
{
    Scan s;
    // A text without a class (a fragment) is read as code.
    s.blocks.push_back({ -1, false });
    std::vector<int> open { 0 };
    // What each open parenthesis belongs to: a method's or a for, catch or
    // try header declares into the block that follows it.
    std::vector<bool> headerParens;
    // Whether each open parenthesis follows "new" and a name: the body
    // after it, if any, is an anonymous class.
    std::vector<bool> newParens;
    bool closedNew = false;
    std::vector<Declaration> pending;
    bool classNext = false;
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        const Token& k = t[size_t(i)];
        const int current = open.back();
        if (k.kind == Kind::Ident && (is(k, "package") || is(k, "import"))) {
            qsizetype j = i + 1;
            QString last;
            for (; j < qsizetype(t.size()) && !is(t[size_t(j)], ";"); ++j)
                if (t[size_t(j)].kind == Kind::Ident)
                    last = t[size_t(j)].text;
            if (is(k, "import") && !last.isEmpty() && last != QLatin1String("static"))
                s.imports << last;
            i = j;
            continue;
        }
        if (k.kind == Kind::Ident && (is(k, "class") || is(k, "interface") || is(k, "enum"))
            && !(i > 0 && is(t[size_t(i - 1)], "."))) {
            // "X.class" is a class literal, not a class.
            classNext = true;
        } else if (is(k, "(")) {
            const Token* before = i > 0 ? &t[size_t(i - 1)] : nullptr;
            const bool header = before
                && (is(*before, "for") || is(*before, "catch") || is(*before, "try")
                    || (s.blocks[size_t(current)].classBody && before->kind == Kind::Ident));
            headerParens.push_back(header);
            newParens.push_back(i >= 2 && before->kind == Kind::Ident && is(t[size_t(i - 2)], "new"));
        } else if (is(k, ")")) {
            if (!headerParens.empty())
                headerParens.pop_back();
            closedNew = !newParens.empty() && newParens.back();
            if (!newParens.empty())
                newParens.pop_back();
        } else if (is(k, "{")) {
            const bool anonymous = i > 0 && is(t[size_t(i - 1)], ")") && closedNew;
            s.blocks.push_back({ current, classNext || anonymous });
            classNext = false;
            const int block = int(s.blocks.size()) - 1;
            open.push_back(block);
            if (headerParens.empty()) {
                for (Declaration& d : pending) {
                    d.block = block;
                    s.declarations.push_back(d);
                }
                pending.clear();
            }
        } else if (is(k, "}")) {
            if (open.size() > 1)
                open.pop_back();
        } else if (is(k, ";") && headerParens.empty()) {
            // A header without a body (an abstract method) declares nothing.
            pending.clear();
        } else if (k.kind == Kind::Ident && !keywords().contains(k.text)) {
            const Token* next = i + 1 < qsizetype(t.size()) ? &t[size_t(i + 1)] : nullptr;
            const bool after = i > 0 && is(t[size_t(i - 1)], ".");
            if (next && is(*next, ".") && !after)
                s.qualifiers.push_back({ k.text, current, i });
            // name . setX ( order , variable )
            const QString bound = i + 7 < qsizetype(t.size()) && next && is(*next, ".")
                    && is(t[size_t(i + 3)], "(") && is(t[size_t(i + 5)], ",") && is(t[size_t(i + 7)], ")")
                ? setterType(t[size_t(i + 2)].text)
                : QString();
            if (!bound.isEmpty() && t[size_t(i + 6)].kind == Kind::Ident)
                s.binds.push_back({ t[size_t(i + 6)].text, bound, current, i + 6 });
            const bool declares = next
                && (is(*next, "=") || is(*next, ";") || is(*next, ",") || is(*next, ")") || is(*next, ":"))
                && endsType(t, i - 1);
            if (!declares && !after && !(next && is(*next, "(")))
                s.reads.push_back({ k.text, current, i, k.marked });
            if (declares) {
                const bool inHeader = !headerParens.empty() && headerParens.back();
                const Token& type = t[size_t(i - 1)];
                const QString typeName = type.kind == Kind::Ident ? type.text : QString();
                if (inHeader)
                    pending.push_back({ k.text, -1, i, false, typeName });
                else if (headerParens.empty())
                    s.declarations.push_back(
                        { k.text, current, i, s.blocks[size_t(current)].classBody, typeName });
            }
        }
    }
    return s;
}

} // namespace

QStringList javaDeclaredNames(const QString& text)
{
    const Scan s = scan(tokenize(text));
    QStringList out = s.imports;
    for (const Declaration& d : s.declarations)
        out << d.name;
    out.removeDuplicates();
    return out;
}

QString javaMarkFieldReads(const QString& text)
{
    const std::vector<Token> t = tokenize(text);
    const Scan s = scan(t);
    std::vector<qsizetype> marks;
    for (const Mention& r : s.reads)
        for (const Declaration& f : s.declarations)
            if (f.field && f.name == r.name && r.at > f.at && s.enclosesInClass(f.block, r.block)) {
                marks.push_back(t[size_t(r.at)].end);
                break;
            }
    QString out = text;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        out.insert(*it, kMark);
    return out;
}

QStringList javaClashingNames(const QString& source)
{
    const Scan s = scan(tokenize(source));
    QStringList out;
    const std::vector<Declaration>& all = s.declarations;
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            if (all[b].name != all[a].name || all[a].field != all[b].field)
                continue;
            const Declaration& first = all[a].at < all[b].at ? all[a] : all[b];
            const Declaration& second = all[a].at < all[b].at ? all[b] : all[a];
            // Locals of one method may not hide each other, nor may two
            // fields of one class share a name; a field may be hidden.
            if (first.field ? first.block == second.block : s.enclosesInClass(first.block, second.block))
                out << first.name;
        }
    }
    // A class used as a qualifier ("String.valueOf(...)") where a variable of
    // its name is in scope is read as that variable, which then lacks the
    // member unless it is of that very class. The classes: those imported,
    // those that type a declaration, and those of java.lang, which need no
    // import.
    QSet<QString> types(s.imports.begin(), s.imports.end());
    for (const Declaration& d : all)
        if (!d.type.isEmpty())
            types.insert(d.type);
    for (const Mention& q : s.qualifiers) {
        if (!types.contains(q.name) && !javaLangClasses().contains(q.name))
            continue;
        for (const Declaration& d : all)
            if (d.name == q.name && d.type != q.name && (d.field || d.at < q.at)
                && s.encloses(d.block, q.block))
                out << q.name;
    }
    // A local variable or parameter with the name of a field of its class
    // hides the field: where the template reads the field (a marked read)
    // within the variable's scope, it gets the variable instead.
    for (const Mention& r : s.reads) {
        if (!r.marked)
            continue;
        for (const Declaration& v : all)
            if (!v.field && v.name == r.name && v.at < r.at && s.enclosesInClass(v.block, r.block))
                out << v.name;
    }
    // A variable bound with the setter of another type: the name stands
    // for a variable the field did not declare.
    for (const Bind& b : s.binds) {
        const Declaration* seen = nullptr;
        for (const Declaration& d : all)
            if (d.name == b.name && d.at < b.at && (d.field || s.enclosesInClass(d.block, b.block)))
                seen = &d;
        if (seen && !seen->type.isEmpty() && seen->type != b.type)
            out << b.name;
    }
    out.removeDuplicates();
    return out;
}
