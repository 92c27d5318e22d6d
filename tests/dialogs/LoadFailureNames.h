#pragma once

// The names the load-failure tests use for the hostile replies and what the
// user is told of them.
#include "testservice/HostileReplies.h"

using hostile::kFieldsUnloaded;
using hostile::kListUnloaded;
using hostile::kUnreachable;
using Hostile = hostile::Case;
