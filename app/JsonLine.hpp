#pragma once
// One JSON object built field by field, written as one line of the trace.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace rudire::app {

class JsonLine {
public:
    JsonLine& Bool(std::string_view key, bool value);
    JsonLine& Int(std::string_view key, long value);
    // Six significant digits; non-finite values become null.
    JsonLine& Number(std::string_view key, double value);
    // Fixed to the microsecond, so times keep their precision however long a run lasts.
    JsonLine& Seconds(std::string_view key, double value);
    JsonLine& String(std::string_view key, std::string_view value);
    JsonLine& Vector(std::string_view key, const engine::Vector3& value);
    // Arrays of numbers, each written as Number writes it, and of objects.
    JsonLine& Numbers(std::string_view key, std::initializer_list<double> values);
    JsonLine& Objects(std::string_view key, const std::vector<JsonLine>& items);
    JsonLine& Ints(std::string_view key, const std::vector<int>& values);

    // The object with its closing brace, without a line break.
    std::string str() const { return body_.empty() ? "{}" : body_ + "}"; }

private:
    void Key(std::string_view key);
    std::string body_;
};

// The text as a quoted JSON string; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace rudire::app
