#pragma once
// What the typed readers of content/data/*.json share: the field checks with their messages, reading a
// file and parsing it into a document, and the read-once asset, so every data file is refused in the same
// words. Nothing here throws out of a reader.
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/DescribeJson.h"
#include "content/GameDataReader.h"
#include "engine/core/Debug.h"

namespace content {

/// "path[index]".
std::string Indexed(const std::string& path, size_t index);

/// "path.name", or just "name" at the top of the document.
std::string Member(const std::string& path, const char* name);

/// The typed checks of one document's fields. A reader's checker derives from it, walks the document with
/// these and stops at the first broken rule, which is left in the DataError it was given.
class FieldChecker {
public:
    enum class Sign { Positive, NotNegative };

    explicit FieldChecker(DataError& error) : error_(error) {}

    /// Records the broken rule; always false, so a check can end with `return Fail(...)`.
    bool Fail(std::string field, std::string rule);

    /// `required` fields must be there; `optional` ones may be; nothing else may.
    bool Object(const nlohmann::json& value, const std::string& path,
                std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional = {});

    /// A whole number that fits an int and is at least `minimum` (else "<belowRule>, found <value>").
    bool Int(const nlohmann::json& object, const std::string& path, const char* name, int& out,
             long long minimum, const char* belowRule);

    /// A finite number that fits a float, above 0 or not negative as `sign` says. `belowRule` replaces the
    /// sign's own words ("must be above 0", "must not be negative") when given.
    bool Float(const nlohmann::json& object, const std::string& path, const char* name, float& out, Sign sign,
               const char* belowRule = nullptr);

    bool Bool(const nlohmann::json& object, const std::string& path, const char* name, bool& out);

    bool String(const nlohmann::json& object, const std::string& path, const char* name, std::string& out);

    /// The document's free-text "notes", when it has any, must be text.
    bool Notes(const nlohmann::json& root);

    bool List(const nlohmann::json& object, const std::string& path, const char* name);

private:
    DataError& error_;
};

/// Parses `text` into `root`; false with `error`'s field (the position, when the parser gives one) and rule
/// filled when it is not JSON.
bool ParseDocument(std::string_view text, nlohmann::json& root, DataError& error);

/// Reads all of `file` into `text`; false with `error` filled (field "(file)") when it is missing, not a
/// regular file or cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, DataError& error);

/// Parses `text` and hands the document to `check(root, data, error)`, which fills a new Data. Null, with
/// `*error` (when given) filled, on any failure.
template <class Data, class Check>
std::shared_ptr<Data> ParseData(std::string_view text, const std::string& fileLabel, DataError* error,
                                Check check) {
    DataError found{fileLabel, "", ""};
    try {
        nlohmann::json root;
        if (ParseDocument(text, root, found)) {
            auto data = std::make_shared<Data>();
            if (check(root, *data, found)) return data;
        }
    } catch (const std::exception& e) {
        // Only an allocation failure or a checker slip can get here; either way the file is unusable.
        found.field = found.field.empty() ? "(document)" : found.field;
        found.rule = std::string("cannot be read: ") + e.what();
    }
    if (error) *error = found;
    return nullptr;
}

/// Reads `file` and hands its text to `parse(text, fileLabel, error)`, a reader's Parse function.
template <class Parse> auto ReadData(const std::filesystem::path& file, DataError* error, Parse parse) {
    DataError found;
    std::string text;
    if (!ReadTextFile(file, text, found)) {
        if (error) *error = found;
        return decltype(parse(text, found.file, error)){};
    }
    return parse(text, found.file, error);
}

/// A shipped asset as it was read, kept for the rest of the process by its reader.
template <class Pointer> struct LoadedAsset {
    Pointer data;
    DataError error;

    /// Reads `file` with `read(file, error)`, logging a failure once.
    template <class Read> static LoadedAsset Load(const char* file, Read read) {
        LoadedAsset result;
        result.data = read(file, &result.error);
        if (!result.data) engine::Debug::LogError(result.error.message());
        return result;
    }

    /// The asset, or null with the remembered failure in `*error` (when given).
    Pointer Get(DataError* out) const {
        if (!data && out) *out = error;
        return data;
    }
};

} // namespace content
