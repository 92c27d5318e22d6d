#pragma once

#include <QString>
#include <QStringList>

// What a Java source, or a template of one, declares, read by a small
// scanner that knows blocks, declarations and imports but no types. The
// servlet runs use it to find the field codes that would make the generated
// source fail: the templates decide which names a field may not take, so a
// changed template needs no list kept beside it.

// Every name the text declares, in order of first appearance: the simple
// names of its single-type imports, its class fields, the parameters of its
// methods, its local variables (for-loop and catch variables included).
// Template placeholders ("@name@") are passed over.
QStringList javaDeclaredNames(const QString& text);

// A template with a mark after each name it reads that is a field of the
// class reading it. Filled like the template, it is the text to hand to
// javaClashingNames, which then tells the template's own reads of its fields
// from the filled-in code's reads of a variable of the same name. The mark is
// a control character that no filled-in code holds outside its comments and
// literals.
QString javaMarkFieldReads(const QString& text);

// The names that make the source fail to compile, or mean another thing than
// it meant, because of how they are declared: a local variable or parameter
// declared again where an earlier one of the same name is still in scope, two
// fields of one class of one name, a local variable or parameter with the name
// of a class field that the template reads (marked by javaMarkFieldReads)
// within that variable's scope, a variable with the name of a class (imported,
// typing a declaration, or of java.lang) that is used as a qualifier
// ("CommFunc.x(...)", "String.valueOf(...)") within that variable's scope
// while the variable is of another type, or a variable bound to a
// statement with the setter of another type ("ps.setString(1, n)" for an
// "int n"). Each name once.
QStringList javaClashingNames(const QString& source);
