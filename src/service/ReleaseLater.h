#pragma once

#include "service/Workspace.h"

// A replaced cached reply can hold hundreds of thousands of nodes; freeing it
// takes a noticeable part of a reload. The replaced reply is kept until the
// event loop is next idle, so the new view is built and shown first. Dialogs
// that share the reply keep it alive as before: only this extra hold ends.
namespace releaselater {

// Keeps `old` until the event loop is next idle; a reply already waiting is
// freed now. Without an application, or off the application's thread, `old`
// is dropped at once.
void releaseLater(JsonRef old);

// How many replies wait to be freed.
int pending();

// Total time spent freeing replies on idle (not while a request runs), in
// nanoseconds.
long long spentNs();

} // namespace releaselater
