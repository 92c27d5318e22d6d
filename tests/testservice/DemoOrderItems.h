#pragma once

#include "testservice/Store.h"

namespace testservice {
namespace demo {

// The demo project's t_order_item: fields covering every way the test-data
// generator picks a value, with the flags the code generator reads, and two
// test records. The seed of the test-data area.
void seedOrderItems(Store& store);

} // namespace demo
} // namespace testservice
