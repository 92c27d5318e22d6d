#pragma once

#include <QString>
#include <optional>

// The per-user store that stands in for the current user's registry keys.
// A key ("SOFTWARE\\qelvon\\pellmora") is a folder under the store's root and
// its string values live in one JSON file there. Key and value names are
// compared without regard to case, as in the registry.
class UserSettings {
public:
    // Reads value `name` of `key` without creating the key. nullopt when the
    // key does not exist; an empty text when the key exists but the value not.
    static std::optional<QString> read(const QString& key, const QString& name);
    // Writes value `name` of `key`, creating the key when needed. False when
    // the key cannot be created or the value not written.
    static bool write(const QString& key, const QString& name, const QString& value);

    // The store's root folder (under the user's configuration folder).
    static QString root();
    // Points the store at another folder; tests use a temporary one. An empty
    // text restores the default.
    static void setRoot(const QString& folder);
};
