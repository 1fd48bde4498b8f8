#pragma once
// What a JSON value is, in the words of the data readers' messages ("expected a number, found a string").
#include <string>

#include <nlohmann/json.hpp>

namespace content {

inline std::string DescribeJson(const nlohmann::json& value) {
    if (value.is_number()) return value.dump();
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return value.dump();
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    return "an object";
}

} // namespace content
