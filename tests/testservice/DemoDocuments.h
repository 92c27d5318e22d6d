#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace testservice {
class CloudServers;
}

// The documents of the demo project's requirements and notes, as the object
// store holds them: one with a picture, one in the older format that the
// client cannot show.
namespace testservice::demo {

struct Document {
    enum Kind { Requirement, Note };
    Kind kind;
    QString itemId; // the requirement's or note's id
    QString object; // its content object name
    QByteArray bytes;
};

const std::vector<Document>& documents();

// Stores every demo document in `cloud`.
void putDocuments(CloudServers& cloud);

} // namespace testservice::demo
