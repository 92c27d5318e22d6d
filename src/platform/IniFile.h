#pragma once

#include <QString>

// A configuration file in the classic INI layout ("[Section]" headers and
// "key=value" lines). Section and key names are compared without regard to
// case; a value is the whole text after the first "=", read raw (blanks kept,
// so a name typed with blanks comes back with them). Every call opens the
// file afresh, as the program expects edits made by hand while it runs to be
// seen. A write keeps every other line (comments, other sections, unknown keys
// and their order) and replaces the file as a whole, so a failed write never
// leaves half a file behind.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }

    // `def` when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // `def` when missing or not a decimal integer that fits 32 bits.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Replaces the key's value where it stands, or appends the key to its
    // section (appending the section when missing); creates the file on the
    // first write. False when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);

private:
    QString m_path;
};
