#pragma once
// A small JSON reader for checking the shape of trace lines in tests.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rudire::test {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> array;
    std::map<std::string, Json> object;

    bool Has(const std::string& key) const { return object.count(key) > 0; }
    const Json& operator[](const std::string& key) const { return object.at(key); }
};

// The whole text as one JSON value, or nothing if it is not valid JSON.
std::optional<Json> ParseJson(std::string_view text);

// Every line of a JSON-lines text; fails the calling test on a line that is not a JSON object.
std::vector<Json> ParseJsonLines(std::string_view text);

}  // namespace rudire::test
