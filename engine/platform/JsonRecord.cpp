/*
 * Turns JSON text into a Node tree and converts single values between their text and C++ types.
 * Parse feeds the parser's events to a builder that hangs each value under the innermost open
 * container; the record reader then looks members up by name and passes leaves to the Read
 * functions, while the Append functions write the opposite way. Numbers stay text until a field's
 * type is known, so a float or a 64-bit integer is not first squeezed through a double. The Read
 * functions return null or a fixed reason, and set their output only on success.
 */
#include "engine/platform/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine::json_record_detail {
namespace {

using Json = nlohmann::json;

// Deeper texts are not records of ours; the limit also keeps the tree's recursive teardown shallow.
constexpr int kMaxDepth = 256;

// Largest magnitude below which every whole double is an exact integer.
constexpr double kExactWholeLimit = 9007199254740992.0; // 2^53

// Builds a Node tree from the parser's events. Number events keep the text of the number as written
// (integers are printed back exactly), so float fields are read straight from the decimal form.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(Node& root) : root_(root) {}

    std::string error;

    bool null() override { return Add(Node::Kind::Null); }
    bool boolean(bool value) override {
        Node* node = Add(Node::Kind::Bool);
        node->boolean = value;
        return true;
    }
    // Both integer events are turned back into decimal text. An integer too large for 64 bits
    // arrives as a float event instead, with its digits intact, and is refused later by the
    // integer readers.
    bool number_integer(number_integer_t value) override { return AddInteger(value); }
    bool number_unsigned(number_unsigned_t value) override { return AddInteger(value); }
    bool number_float(number_float_t, const string_t& text) override {
        Add(Node::Kind::Number)->text = text;
        return true;
    }
    bool string(string_t& value) override {
        Add(Node::Kind::String)->text = std::move(value);
        return true;
    }
    bool binary(binary_t&) override {
        error = "not valid JSON: binary value";
        return false;
    }
    bool start_object(std::size_t) override { return Open(Node::Kind::Object); }
    bool key(string_t& name) override {
        // The name comes before its value, and the value's event then appends to items, so keys[i]
        // and items[i] belong together.
        open_.back()->keys.push_back(std::move(name));
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Node::Kind::Array); }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep its line, column and reason.
        std::string_view what = e.what();
        // The tag is recognised by its brackets, not its wording, so other parser errors, such as
        // a number overflow, lose theirs too.
        if (auto close = what.find("] "); what.starts_with('[') && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        error = "not valid JSON: " + std::string(what);
        return false;
    }

private:
    // The buffer holds the longest 64-bit value: 20 characters, sign included.
    template <class I> bool AddInteger(I value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        Add(Node::Kind::Number)->text.assign(buffer, result.ptr);
        return true;
    }

    // The new value's node: the root, or the next element / member of the innermost open container.
    Node* Add(Node::Kind kind) {
        Node* node = &root_;
        if (!open_.empty()) {
            Node& parent = *open_.back();
            parent.items.emplace_back();
            node = &parent.items.back();
        }
        // The returned pointer is good until the same parent gains another value, since that may
        // move its items.
        node->kind = kind;
        return node;
    }

    bool Open(Node::Kind kind) {
        // Checked before the node is added: with 256 containers open, the next one stops the
        // parse.
        if (static_cast<int>(open_.size()) >= kMaxDepth) {
            error = "not valid JSON we can read: nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        // Only the innermost container grows, so pointers to the open ones stay valid.
        open_.push_back(Add(kind));
        return true;
    }

    Node& root_;
    std::vector<Node*> open_;
};

// Tells 20 from 2.0 and 2e1. The first is parsed directly as an integer and keeps all 64 bits; the
// others go through WholeValue.
bool IsPlainInteger(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

// F must stay the field's own type: 0.1f prints as 0.1, but widened to double first it would print
// as 0.10000000149011612.
template <class F> void AppendShortest(std::string& out, F value) {
    // JSON has no numbers for these, so they are written as strings, which ReadReal accepts in
    // exactly this spelling.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        if (text.find('.') == std::string_view::npos) out += ".0"; // a whole value still reads as a float
        return;
    }
    // "1e-08" → "1e-8", "3.4e+38" → "3.4e38"
    out += text.substr(0, e + 1);
    // For "1e-08", "1e" is already out; the minus is copied, the zero skipped and "8" appended.
    // The skipping stops before the last digit, so the exponent is never left empty.
    size_t i = e + 1;
    if (text[i] == '+') {
        ++i;
    } else if (text[i] == '-') {
        out += '-';
        ++i;
    }
    while (i + 1 < text.size() && text[i] == '0') ++i;
    out += text.substr(i);
}

template <class F> const char* ReadReal(const Node& node, F& out) {
    if (node.kind == Node::Kind::String) {
        if (node.text == "NaN") {
            out = std::numeric_limits<F>::quiet_NaN();
        } else if (node.text == "Infinity") {
            out = std::numeric_limits<F>::infinity();
        } else if (node.text == "-Infinity") {
            out = -std::numeric_limits<F>::infinity();
        } else {
            return "expected a number";
        }
        return nullptr;
    }
    if (node.kind != Node::Kind::Number) return "expected a number";
    const char* begin = node.text.data();
    const char* end = begin + node.text.size();
    F value{};
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // For a float field, 1e-50 is out of range but reads as a small double and becomes 0, while
    // 1e50 is at least 1 in size and is refused.
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold reads as the nearest value (zero); too large is a fault.
        double wide = 0;
        auto [widePtr, wideEc] = std::from_chars(begin, end, wide);
        if (wideEc != std::errc() || widePtr != end || std::fabs(wide) >= 1) return "number out of range";
        value = static_cast<F>(wide);
    } else if (ec != std::errc() || ptr != end) {
        // Parsing must also end at the last character, so a number followed by anything else is
        // not accepted in part.
        return "expected a number";
    }
    out = value;
    return nullptr;
}

// The whole value of a number written with a fraction or an exponent (2.0, 1e3), when it is one.
const char* WholeValue(const Node& node, double& out) {
    double value = 0;
    const char* end = node.text.data() + node.text.size();
    auto [ptr, ec] = std::from_chars(node.text.data(), end, value);
    if (ec == std::errc::result_out_of_range) return "integer out of range";
    if (ec != std::errc() || ptr != end) return "expected an integer";
    if (value != std::trunc(value)) return "expected an integer";
    // Beyond this limit neighbouring integers share one double, so the written value may be lost.
    // 1e3 gives 1000, 2.5 is no integer, and 1e16 is out of range although the same number in
    // plain digits fits a 64-bit field.
    if (std::fabs(value) > kExactWholeLimit) return "integer out of range";
    out = value;
    return nullptr;
}

} // namespace

// Searches from the end so that the last repeat wins: {"a":1,"a":2} gives 2. The pointer leads
// into this node and lives no longer than it.
const Node* Node::Member(std::string_view key) const {
    for (size_t i = keys.size(); i-- > 0;)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

bool Parse(std::string_view text, Node& root, std::string& error) {
    // The tree is cleared at the start and again on failure, so a caller never sees a half-built
    // one.
    root = Node();
    TreeBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        // Covers exceptions thrown while building, such as running out of memory; ok is still
        // false then, and the common failure path below runs.
        builder.error = std::string("not valid JSON: ") + e.what();
    }
    if (!ok) {
        error = builder.error.empty() ? "not valid JSON" : builder.error;
        root = Node();
    }
    return ok;
}

std::string RepeatedMember(const Node& root) {
    // Iterative, so a deep text cannot run the stack out; objects of saved records are small.
    struct Pending {
        const Node* node;
        std::string path;
    };
    std::vector<Pending> pending{{&root, ""}};
    while (!pending.empty()) {
        // Taken out by value, because the pushes below may move the vector's storage. The node
        // itself lies in the tree and stays put.
        Pending next = std::move(pending.back());
        pending.pop_back();
        const Node& node = *next.node;
        if (node.kind == Node::Kind::Object) {
            // A fresh set for each object: the same name may occur in different objects. Its views
            // point into node.keys, which does not change during the walk.
            std::unordered_set<std::string_view> seen;
            for (size_t i = 0; i < node.keys.size(); ++i) {
                // For {"a":{"b":[0,{"c":1,"c":2}]}} the path grows from "a" to "a.b" to "a.b[1]",
                // and the second c returns "a.b[1].c".
                std::string path = next.path.empty() ? node.keys[i] : next.path + "." + node.keys[i];
                if (!seen.insert(node.keys[i]).second) return path;
                pending.push_back({&node.items[i], std::move(path)});
            }
        } else if (node.kind == Node::Kind::Array) {
            for (size_t i = 0; i < node.items.size(); ++i)
                pending.push_back({&node.items[i], next.path + "[" + std::to_string(i) + "]"});
        }
    }
    return {};
}

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass the test
        // below as control characters. As unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float value) { AppendShortest(out, value); }
void AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

// min and max are the limits of the field's type, so the caller can narrow the result without
// loss.
const char* ReadSigned(const Node& node, long long min, long long max, long long& out) {
    if (node.kind != Node::Kind::Number) return "expected an integer";
    long long value = 0;
    if (IsPlainInteger(node.text)) {
        const char* end = node.text.data() + node.text.size();
        auto [ptr, ec] = std::from_chars(node.text.data(), end, value);
        if (ec == std::errc::result_out_of_range) return "integer out of range";
        if (ec != std::errc() || ptr != end) return "expected an integer";
    } else {
        double whole = 0;
        if (const char* why = WholeValue(node, whole)) return why;
        // WholeValue has limited the size to 2^53, so this cast cannot overflow.
        value = static_cast<long long>(whole);
    }
    if (value < min || value > max) return "integer out of range";
    out = value;
    return nullptr;
}

const char* ReadUnsigned(const Node& node, unsigned long long max, unsigned long long& out) {
    if (node.kind != Node::Kind::Number) return "expected an integer";
    unsigned long long value = 0;
    if (IsPlainInteger(node.text)) {
        // from_chars takes no minus for an unsigned type, so without this test -1 would be
        // reported as not an integer instead of out of range.
        if (node.text.starts_with('-')) return "integer out of range";
        const char* end = node.text.data() + node.text.size();
        auto [ptr, ec] = std::from_chars(node.text.data(), end, value);
        if (ec == std::errc::result_out_of_range) return "integer out of range";
        if (ec != std::errc() || ptr != end) return "expected an integer";
    } else {
        double whole = 0;
        if (const char* why = WholeValue(node, whole)) return why;
        // -0.0 is not below zero, so it passes and reads as 0.
        if (whole < 0) return "integer out of range";
        value = static_cast<unsigned long long>(whole);
    }
    if (value > max) return "integer out of range";
    out = value;
    return nullptr;
}

const char* ReadFloat(const Node& node, float& out) { return ReadReal(node, out); }
const char* ReadDouble(const Node& node, double& out) { return ReadReal(node, out); }

} // namespace engine::json_record_detail
