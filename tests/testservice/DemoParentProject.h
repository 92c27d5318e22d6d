#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace testservice {
class CloudServers;
class Store;
} // namespace testservice

// The parent project 基础平台 that the demo project imports from, as its own
// server answers: databases, dictionaries, interfaces and requirement folders
// nine levels deep with documents in the object store. It shares one database
// name, table code, dictionary code and folder name with the demo project.
namespace testservice::demo {

struct ParentObject {
    QString name;
    QByteArray bytes;
};

// The content objects of the parent's documents that the object store holds.
const std::vector<ParentObject>& parentObjects();
// A content object the parent names but the object store has lost.
QString lostParentObject();

// Replaces the parent project's lists with its own data.
void seedParentProject(Store& store);
// Stores the parent's documents in `cloud`.
void putParentDocuments(CloudServers& cloud);

} // namespace testservice::demo
