#pragma once
// The JSON of plain records (the tower layout, the chosen guns): one compact line, keys in field order, so
// a file reads back byte for byte as it was written. A record lists its public fields in declaration order:
//
//     template <class V> void Fields(V& v) { v("buildIndex", buildIndex); v("gunLevel", gunLevel); }
//
// Field types: bool, integers, enums (as their integer), float, double, std::string, nested records and
// std::vector of any of these. Reading keeps the value of every field the text leaves out and skips members
// it does not know, but rejects a member of the wrong type, so a damaged file is reported, never half-read.
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace json_record_detail {

/// A parsed JSON value. Numbers keep their text so each field type reads them exactly.
struct Node {
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;              ///< a string's value, or a number as written
    std::vector<std::string> keys; ///< an object's member names, in text order
    std::vector<Node> items;       ///< an array's elements, or an object's values (parallel to keys)

    /// The member named `key` (the last one when the text repeats it), or null.
    const Node* Member(std::string_view key) const;
};

/// Parses one JSON text (nothing but white space after it). On failure `error` holds a one-line reason.
bool Parse(std::string_view text, Node& root, std::string& error);

/// The path of the first object member whose name the same object already has (`a.b[2].c`), or an empty
/// string when no object repeats a name.
std::string RepeatedMember(const Node& root);

void AppendString(std::string& out, std::string_view text);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);

// Leaf readers: null on success, else the reason.
const char* ReadSigned(const Node& node, long long min, long long max, long long& out);
const char* ReadUnsigned(const Node& node, unsigned long long max, unsigned long long& out);
const char* ReadFloat(const Node& node, float& out);
const char* ReadDouble(const Node& node, double& out);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

struct ProbeVisitor {
    template <class U> void operator()(const char*, U&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, ProbeVisitor& visitor) {
    record.Fields(visitor);
};

template <class> inline constexpr bool kUnsupported = false;

class Writer {
public:
    std::string out;

    template <class U> void operator()(const char* key, const U& value) {
        if (!first_) out += ',';
        first_ = false;
        AppendString(out, key);
        out += ':';
        Write(value);
    }

    template <class U> void Write(const U& value) {
        if constexpr (std::is_same_v<U, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<U>) {
            Write(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_integral_v<U>) {
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            out.append(buffer, result.ptr);
        } else if constexpr (std::is_same_v<U, float>) {
            AppendFloat(out, value);
        } else if constexpr (std::is_same_v<U, double>) {
            AppendDouble(out, value);
        } else if constexpr (std::is_same_v<U, std::string>) {
            AppendString(out, value);
        } else if constexpr (IsVector<U>::value) {
            out += '[';
            bool firstItem = true;
            for (const auto& item : value) {
                if (!firstItem) out += ',';
                firstItem = false;
                Write(item);
            }
            out += ']';
        } else if constexpr (Record<U>) {
            const bool outer = first_;
            first_ = true;
            out += '{';
            // Fields only reads through the visitor; the cast lets one member template serve both ways.
            const_cast<U&>(value).Fields(*this);
            out += '}';
            first_ = outer;
        } else {
            static_assert(kUnsupported<U>, "field type not supported by JsonRecord");
        }
    }

private:
    bool first_ = true;
};

class Reader {
public:
    /// `exact`: every field of every record must be in the text.
    explicit Reader(const Node& root, bool exact = false) : current_(&root), exact_(exact) {}

    const std::string& error() const { return error_; }

    template <class U> void operator()(const char* key, U& value) {
        if (!error_.empty()) return;
        const Node* node = current_->Member(key);
        if (!node && !exact_) return;
        const size_t mark = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += key;
        if (node)
            Read(*node, value);
        else
            Fail("missing");
        path_.resize(mark);
    }

private:
    template <class U> void Read(const Node& node, U& value) {
        if constexpr (std::is_same_v<U, bool>) {
            if (node.kind == Node::Kind::Bool)
                value = node.boolean;
            else
                Fail("expected true or false");
        } else if constexpr (std::is_enum_v<U>) {
            std::underlying_type_t<U> raw{};
            Read(node, raw);
            if (error_.empty()) value = static_cast<U>(raw);
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            long long raw = 0;
            if (const char* why =
                    ReadSigned(node, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), raw))
                Fail(why);
            else
                value = static_cast<U>(raw);
        } else if constexpr (std::is_integral_v<U>) {
            unsigned long long raw = 0;
            if (const char* why = ReadUnsigned(node, std::numeric_limits<U>::max(), raw))
                Fail(why);
            else
                value = static_cast<U>(raw);
        } else if constexpr (std::is_same_v<U, float>) {
            if (const char* why = ReadFloat(node, value)) Fail(why);
        } else if constexpr (std::is_same_v<U, double>) {
            if (const char* why = ReadDouble(node, value)) Fail(why);
        } else if constexpr (std::is_same_v<U, std::string>) {
            if (node.kind == Node::Kind::String)
                value = node.text;
            else
                Fail("expected a string");
        } else if constexpr (IsVector<U>::value) {
            if (node.kind != Node::Kind::Array) return Fail("expected a list");
            U items;
            items.reserve(node.items.size());
            const size_t mark = path_.size();
            for (size_t i = 0; i < node.items.size(); ++i) {
                // A new element starts from its type's defaults, as a freshly made record would.
                typename U::value_type item = typename U::value_type();
                path_ += '[';
                path_ += std::to_string(i);
                path_ += ']';
                Read(node.items[i], item);
                path_.resize(mark);
                if (!error_.empty()) return;
                items.push_back(std::move(item));
            }
            value = std::move(items);
        } else if constexpr (Record<U>) {
            if (node.kind != Node::Kind::Object) return Fail("expected an object");
            const Node* outer = current_;
            current_ = &node;
            value.Fields(*this);
            current_ = outer;
        } else {
            static_assert(kUnsupported<U>, "field type not supported by JsonRecord");
        }
    }

    void Fail(const char* why) {
        if (error_.empty()) error_ = path_ + ": " + why;
    }

    const Node* current_;
    bool exact_;
    std::string path_;
    std::string error_;
};

} // namespace json_record_detail

class JsonRecord {
public:
    /// The compact JSON of `record`: no white space, keys in field order, integers in decimal, floats in
    /// their shortest round-trip form with a point or an exponent (1.0, 0.1, 1e-8), NaN and infinities as
    /// the strings "NaN", "Infinity", "-Infinity".
    template <json_record_detail::Record T> static std::string ToJson(const T& record) {
        json_record_detail::Writer writer;
        writer.Write(record);
        return std::move(writer.out);
    }

    /// Fills `record` from `text`. Fields the text leaves out keep their value; unknown members are
    /// skipped. On any fault (not JSON, not an object, a member of the wrong type or out of range) returns
    /// false with a one-line reason naming the field path (`buildUIDataList[2].gunLevel: expected an
    /// integer`) and leaves `record` as it was. Never throws.
    template <json_record_detail::Record T>
    static bool FromJson(std::string_view text, T& record, std::string& error) {
        return Read(text, record, error, false);
    }

    /// FromJson for files that must hold exactly what a save writes: besides its faults, a field left out
    /// (`buildUIDataList[0].gunIndex: missing`) or a member named twice in one object is rejected.
    template <json_record_detail::Record T>
    static bool FromJsonExact(std::string_view text, T& record, std::string& error) {
        return Read(text, record, error, true);
    }

private:
    template <json_record_detail::Record T>
    static bool Read(std::string_view text, T& record, std::string& error, bool exact) {
        try {
            json_record_detail::Node root;
            if (!json_record_detail::Parse(text, root, error)) return false;
            if (root.kind != json_record_detail::Node::Kind::Object) {
                error = "(document): expected an object";
                return false;
            }
            if (exact) {
                if (std::string repeated = json_record_detail::RepeatedMember(root); !repeated.empty()) {
                    error = repeated + ": named twice";
                    return false;
                }
            }
            T copy = record;
            json_record_detail::Reader reader(root, exact);
            copy.Fields(reader);
            if (!reader.error().empty()) {
                error = reader.error();
                return false;
            }
            record = std::move(copy);
            error.clear();
            return true;
        } catch (const std::exception& e) {
            error = std::string("cannot read: ") + e.what();
        } catch (...) {
            error = "cannot read: unknown failure";
        }
        return false;
    }
};

} // namespace engine
