#pragma once

#include "testservice/DemoDocuments.h"

// The earlier versions of the demo documents, as the object store holds them
// and the history lists name them (newest first, after the current version).
namespace testservice::demo {

struct Version {
    Document::Kind kind;
    QString itemId;
    QString object;
    QString createtime; // "yyyy-MM-dd hh:mm:ss"
    QByteArray bytes;
};

// Every earlier version, newest first within each document.
const std::vector<Version>& earlierVersions();
// The creation time of a current demo document, read from its object name.
QString createtimeOf(const Document& d);

void putEarlierVersions(CloudServers& cloud);

} // namespace testservice::demo
