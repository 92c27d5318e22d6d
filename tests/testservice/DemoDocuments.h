#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace testservice {
class CloudServers;
}

// The documents of the demo project's requirements and notes, as the object
// store holds them (one with a picture), and the older format that the client
// cannot show, for the tests that need it.
namespace testservice::demo {

struct Document {
    enum Kind { Requirement, Note };
    Kind kind;
    QString itemId; // the requirement's or note's id
    QString object; // its content object name
    QByteArray bytes;
};

const std::vector<Document>& documents();

// What a document of the older format looks like to the client: bytes of
// another program's own layout.
QByteArray olderFormat();

// Puts a document of the older format in `cloud` under the object that the
// demo item `itemId` (a requirement's or note's id) names as its content.
void putOlderFormat(CloudServers& cloud, const QString& itemId);

// Stores every demo document in `cloud`.
void putDocuments(CloudServers& cloud);

} // namespace testservice::demo
