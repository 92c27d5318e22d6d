#pragma once

#include <QString>
#include <map>
#include <vector>

// The style-model catalogue (createpage/models/models.xml): the models are the
// children of "Bootstrap", in order, each a set of text children read by key
// ("name", "type", "preview", "folder", "file", "businessLable", ... and the
// second function's keys with "2" appended). A missing key reads as empty.
class ModelCatalog {
public:
    // False when the file is missing or no XML; the catalogue is empty then.
    // A model whose "folder", "file" or "preview" is not a plain file name
    // is left out: those texts become parts of paths.
    bool load(const QString& path);
    int count() const { return int(m_models.size()); }
    QString value(int model, const QString& key) const;
    // A count from the catalogue: a decimal integer, 0 when empty or not one.
    int number(int model, const QString& key) const;
    // The first model whose "preview" is `preview`, -1 when none.
    int indexOfPreview(const QString& preview) const;

    // Not empty, no "/", "\" or "..".
    static bool isPlainFileName(const QString& name);

private:
    std::vector<std::map<QString, QString>> m_models;
};
