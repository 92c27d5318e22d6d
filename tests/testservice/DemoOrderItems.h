#pragma once

#include "testservice/Store.h"

namespace testservice {
namespace demo {

// Fields of t_order_item, one for each way the test-data generator picks a
// value, and two records. Kept out of the base demo, where the order items
// are the table without fields.
void seedOrderItems(Store& store);

} // namespace demo
} // namespace testservice
