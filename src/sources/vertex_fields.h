#pragma once
// Fields 2, 3 and 4 of a vertex line of a text STL file, as 4-byte reals: the line trimmed,
// its runs of blanks collapsed, each field converted by NumberValue. The common field, a
// plain decimal number such as 1.234560e+01, is converted on the spot; anything else goes
// through NumberValue itself, so every field reads exactly as NumberValue reads it.
#include <string_view>

#include "model/model_records.h"

namespace veltra {

void ReadVertexFields(std::string_view line, ModelPoint& point);

// The value of a whole blank-free field when it is a plain decimal number (sign, digits with
// at most one point, an exponent after E or e) that converts exactly in a few operations;
// false for any other field, which is then left to NumberValue.
bool PlainDecimalValue(std::string_view field, double& value);

}  // namespace veltra
