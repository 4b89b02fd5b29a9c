#pragma once
// Rows of parameterised tests that carry a `name`: the name is the case's name and what
// the row prints as in listings. A test file takes PrintTo into the namespace of its rows
// (`using axle::testing::PrintTo;`) so that the printer finds it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace axle::testing {

template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

template <class Row>
requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace axle::testing
