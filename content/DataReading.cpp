/*
 * Turns a JSON file into checked values in three stages: ReadTextFile fetches the bytes,
 * ParseDocument builds the document, and the FieldChecker methods test it field by field. Each
 * stage reports failure by returning false with the shared DataError filled in, so callers chain
 * the checks and stop at the first false. Object has to accept a value before the typed checks
 * look inside it, because they fetch fields with at(), which throws when the name is absent.
 */
#include "content/DataReading.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace content {

using nlohmann::json;

// Paths grow by nesting: Indexed("data", 2) gives "data[2]", and Member on that with "level" gives
// "data[2].level".
std::string Indexed(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// Leaves error_.file alone; the label was put there by whoever created the DataError.
bool FieldChecker::Fail(std::string field, std::string rule) {
    error_.field = std::move(field);
    error_.rule = std::move(rule);
    return false;
}

bool FieldChecker::Object(const json& value, const std::string& path,
                          std::initializer_list<const char*> required,
                          std::initializer_list<const char*> optional) {
    if (!value.is_object())
        return Fail(path.empty() ? "(document)" : path, "expected an object, found " + DescribeJson(value));
    // Unknown names are looked for before missing ones, so a misspelt required field is reported
    // under the spelling found in the file instead of as a missing field.
    for (const auto& item : value.items()) {
        bool known = false;
        for (const char* name : required) known = known || item.key() == name;
        for (const char* name : optional) known = known || item.key() == name;
        if (!known) return Fail(Member(path, item.key().c_str()), "unknown field");
    }
    for (const char* name : required) {
        if (!value.contains(name)) return Fail(Member(path, name), "missing");
    }
    return true;
}

bool FieldChecker::Int(const json& object, const std::string& path, const char* name, int& out,
                       long long minimum, const char* belowRule) {
    const json& value = object.at(name);
    const std::string field = Member(path, name);
    // The test is on how the number is written: 3 passes, while 3.0 is stored as floating point
    // and is refused.
    if (!value.is_number_integer())
        return Fail(field, "expected a whole number, found " + DescribeJson(value));
    // Must come before the signed conversion below: 18446744073709551615 read as a long long would
    // wrap to -1 and could pass the range test.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX)
        return Fail(field, "too large, found " + value.dump());
    const long long number = value.get<long long>();
    if (number < INT_MIN || number > INT_MAX) return Fail(field, "out of range, found " + value.dump());
    // With minimum 0 and the rule "a price must not be negative", a value of -5 gives "a price
    // must not be negative, found -5".
    if (number < minimum) return Fail(field, std::string(belowRule) + ", found " + value.dump());
    out = static_cast<int>(number);
    return true;
}

bool FieldChecker::Float(const json& object, const std::string& path, const char* name, float& out, Sign sign,
                         const char* belowRule) {
    const json& value = object.at(name);
    const std::string field = Member(path, name);
    if (!value.is_number()) return Fail(field, "expected a number, found " + DescribeJson(value));
    const double number = value.get<double>();
    // Compared as a double, before the cast, because converting a value outside float's range is
    // undefined; 1e39 is refused here.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
        return Fail(field, "out of range, found " + value.dump());
    if (sign == Sign::Positive && !(number > 0))
        return Fail(field,
                    std::string(belowRule ? belowRule : "must be above 0") + ", found " + value.dump());
    if (sign == Sign::NotNegative && number < 0)
        return Fail(field,
                    std::string(belowRule ? belowRule : "must not be negative") + ", found " + value.dump());
    out = static_cast<float>(number);
    return true;
}

bool FieldChecker::Bool(const json& object, const std::string& path, const char* name, bool& out) {
    const json& value = object.at(name);
    if (!value.is_boolean())
        return Fail(Member(path, name), "expected true or false, found " + DescribeJson(value));
    out = value.get<bool>();
    return true;
}

bool FieldChecker::String(const json& object, const std::string& path, const char* name, std::string& out) {
    const json& value = object.at(name);
    if (!value.is_string())
        return Fail(Member(path, name), "expected a string, found " + DescribeJson(value));
    out = value.get<std::string>();
    return true;
}

// Only the type is checked; the text goes into a local and is dropped.
bool FieldChecker::Notes(const json& root) {
    std::string notes;
    return !root.contains("notes") || String(root, "", "notes", notes);
}

bool FieldChecker::List(const json& object, const std::string& path, const char* name) {
    const json& value = object.at(name);
    if (!value.is_array()) return Fail(Member(path, name), "expected a list, found " + DescribeJson(value));
    return true;
}

// nlohmann's parse errors read "[json.exception.parse_error.101] parse error at line 3, column 7: ...";
// split that into a position for the field and the reason for the rule.
static void DescribeParseError(const std::string& what, DataError& error) {
    std::string text = what;
    // rfind with position 0 matches only at the start of the text, so a "] " later in a message
    // without the prefix is not cut.
    if (const size_t bracket = text.find("] ");
        text.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
        text = text.substr(bracket + 2);
    const std::string at = "parse error at ";
    if (const size_t colon = text.find(": "); text.rfind(at, 0) == 0 && colon != std::string::npos) {
        error.field = text.substr(at.size(), colon - at.size());
        error.rule = "not valid JSON: " + text.substr(colon + 2);
    } else {
        error.field = "(document)";
        error.rule = "not valid JSON: " + text;
    }
}

bool ParseDocument(std::string_view text, json& root, DataError& error) {
    try {
        root = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) { // syntax errors, and numbers too large for a double
        DescribeParseError(e.what(), error);
        return false;
    }
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text, DataError& error) {
    // Filled in before any work so that each failure below only has to set the rule. ReadData also
    // takes its file label from here after a successful read.
    error = DataError{file.string(), "(file)", ""};
    try {
        std::error_code ec;
        // The error_code overload reports a failed lookup through the status instead of throwing.
        const auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status)) {
            error.rule = "file not found";
            return false;
        }
        if (!std::filesystem::is_regular_file(status)) {
            error.rule = "not a regular file";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream contents;
        if (in) contents << in.rdbuf();
        // Only the input stream is tested. Inserting an empty buffer sets the fail bit on
        // `contents`, not on `in`, so an empty file is read successfully as "" and is refused
        // later by the parser.
        if (!in || in.bad()) {
            error.rule = "cannot be read";
            return false;
        }
        text = contents.str();
        return true;
    } catch (const std::exception& e) {
        error.rule = std::string("cannot be read: ") + e.what();
        return false;
    }
}

} // namespace content
