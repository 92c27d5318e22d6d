#pragma once

#include "service/BatchInsertList.h"

#include <QString>
#include <nlohmann/json.hpp>

// Rows the imports copy from a parent project's replies, and the progress
// arithmetic of an import run. No widgets.
namespace importrows {

// The progress after the k-th of n checked nodes: k x 100 / n rounded, halves
// to the even neighbour; 100 when there is nothing to count.
int progressPercent(int k, int n);

// A field of the parent's field list as the field batch list carries it: the
// 33 members of the field grid, the code and name kept as the parent has them
// (only the characters the list cannot carry are replaced), every element
// sent, lengths not forced by the type.
BatchRow fieldRow(const nlohmann::ordered_json& field);

// A parameter of the parent's list of every kind: "paramType" first, then the
// 36 members of the parameter grid; the code passes through the JSON filter
// alone and keeps its blanks.
BatchRow paramRow(const nlohmann::ordered_json& param);

// A static dictionary's value: code as stored, name and description decoded.
BatchRow dictionaryValueRow(const nlohmann::ordered_json& value);

} // namespace importrows
