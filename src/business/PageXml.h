#pragma once

#include <QString>
#include <pugixml.hpp>

class QFile;
class QFileDevice;
#include <string>

// Reading and writing the page designer's XML files (pages, main.xml,
// process.xml): blank-only values survive a load, indentation adds no nodes,
// files are saved as UTF-8 with tab indentation and attributes stay in the
// order written.
namespace pagexml {

// Values the page descriptions share.
inline const QString kNo = QStringLiteral("no");
inline const QString kLeft = QStringLiteral("left");
inline const QString kDefaultStyle = QStringLiteral("默认");

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Loads `path` into `doc`; false (with the reason in `error`) when the file
// cannot be read or is no well-formed XML. `doc` is empty after a failure.
bool load(pugi::xml_document& doc, const QString& path, QString* error = nullptr);
bool loadText(pugi::xml_document& doc, const QByteArray& text, QString* error = nullptr);
// Saves `doc` whole to `path`; false with the reason when it cannot be written.
bool save(const pugi::xml_document& doc, const QString& path, QString* error = nullptr);
QByteArray saveText(const pugi::xml_document& doc);
// The same for the registry files main.xml and process.xml: an empty element
// keeps its end tag ("<updateNote></updateNote>"), the form their entries
// have, so that a run's save leaves the entries it does not own as they were.
bool saveRegistry(const pugi::xml_document& doc, const QString& path, QString* error = nullptr);

// Why `file` could not be opened for reading, or written, in the words the
// program shows the user.
QString readFault(const QFile& file);
QString writeFault(const QFileDevice& file);

// The UTF-8 form of `s` without the characters XML 1.0 forbids (control
// characters but tab, line feed and carriage return; U+FFFE, U+FFFF): one of
// them would make the whole file unreadable.
std::string xmlSafe(const QString& s);

// `s` can be an element's tag: a letter, "_" or a character beyond ASCII,
// then also digits, "-" and "."; no blanks, no control characters.
bool isXmlName(const QString& s);

// The first child element called `name`, appended empty when missing.
pugi::xml_node child(pugi::xml_node parent, const char* name);
// A new last child element; a blank-only text left over from a hand-written
// file is dropped first, so the parent never holds mixed content.
pugi::xml_node append(pugi::xml_node parent, const char* name);
// Replaces the element's text.
void setText(pugi::xml_node node, const QString& value);
void setText(pugi::xml_node node, const char* utf8);
QString text(pugi::xml_node node);
// Number of element children.
int elementCount(pugi::xml_node parent);

} // namespace pagexml
