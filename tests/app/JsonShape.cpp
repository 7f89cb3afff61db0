/*
 * Reads JSON text into Json values by strict recursive descent. ParseJson runs one Reader over a
 * whole text, and ParseJsonLines does so for each line, turning bad lines into test failures.
 * Inside Reader, Value picks Object, Array, String or Number from the next character, and the
 * containers call Value again for their items. All of them move the shared position pos_ forward;
 * a failure travels up as an empty optional or false and ends the parse, so nothing needs to
 * rewind.
 */
#include "tests/app/JsonShape.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <sstream>

namespace rudire::test {

namespace {

// Three bytes are enough, since four hex digits reach at most 0xFFFF. For 0xE9 the two-byte branch
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsDigit(char c) {
    // The cast matters for bytes of UTF-8 text: where char is signed they are negative, and
    // std::isdigit is undefined for such values.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Json> Document() {
        auto value = Value();
        Space();
        // Anything left after the value and its trailing space makes the text invalid, so "1 2" is
        // refused.
        if (!value || pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    // The end of the text reads as a NUL, which matches no JSON token, so callers can compare
    // without a bounds check.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void Space() {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')
            ++pos_;
    }

    bool Eat(char c) {
        Space();
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }

    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Null is the default kind and needs no branch of its own. Number comes last and doubles as
    // the refusal of any other character.
    std::optional<Json> Value() {
        Space();
        Json v;
        if (Peek() == '{') return Object();
        if (Peek() == '[') return Array();
        if (Peek() == '"') {
            v.kind = Json::Kind::String;
            if (!String(v.string)) return std::nullopt;
        } else if (Word("true")) {
            v.kind = Json::Kind::Bool;
            v.boolean = true;
        } else if (Word("false")) {
            v.kind = Json::Kind::Bool;
        } else if (!Word("null")) {
            return Number();
        }
        return v;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<Json> Number() {
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        // A leading zero stands alone: for "012" the number ends after the 0, and the caller then
        // fails on the "12" left over.
        if (Peek() == '0') {
            ++pos_;
        } else if (!Digits()) {
            return std::nullopt;
        }
        // The comma operator steps over the point before asking for digits, so "1." is refused.
        if (Peek() == '.' && (++pos_, !Digits())) return std::nullopt;
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!Digits()) return std::nullopt;
        }
        Json v;
        v.kind = Json::Kind::Number;
        // The grammar above has already fixed where the number ends, and std::from_chars ignores
        // the locale, so the decimal point is the same everywhere.
        std::from_chars(text_.data() + start, text_.data() + pos_, v.number);
        return v;
    }

    bool Digits() {
        const size_t start = pos_;
        while (IsDigit(Peek()))
            ++pos_;
        return pos_ > start;
    }

    // Skips one character unseen, so the caller must have checked for the quote first.
    bool String(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Raw control characters must be written as escapes in JSON. The cast keeps UTF-8
            // bytes of 0x80 and above from counting as less than 0x20.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
            } else if (!Escape(out)) {
                return false;
            }
        }
        return false;
    }

    bool Escape(std::string& out) {
        static constexpr std::string_view kNames = "\"\\/bfnrt";
        // Runs parallel to kNames: 'n' is found at index 5, and index 5 here is the newline. Keep
        // both in the same order.
        static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
        const char e = Peek();
        ++pos_;
        if (auto k = kNames.find(e); k != std::string_view::npos) {
            out += kMeant[k];
            return true;
        }
        if (e != 'u' || pos_ + 4 > text_.size()) return false;
        unsigned code = 0;
        const char* end = text_.data() + pos_ + 4;
        // Parsing stops at the first character that is not a hex digit, so ptr falls short of end
        // for input such as "12G4".
        auto [ptr, ec] = std::from_chars(text_.data() + pos_, end, code, 16);
        pos_ += 4;
        // The trace never needs surrogate pairs: it writes UTF-8 as it is.
        if (ec != std::errc{} || ptr != end || (code >= 0xD800 && code <= 0xDFFF)) return false;
        AppendUtf8(out, code);
        return true;
    }

    std::optional<Json> Array() {
        ++pos_;
        Json v;
        v.kind = Json::Kind::Array;
        if (Eat(']')) return v;
        // An item must follow each comma, so "[1,]" fails when Value meets the bracket.
        do {
            auto item = Value();
            if (!item) return std::nullopt;
            v.array.push_back(*item);
        } while (Eat(','));
        if (!Eat(']')) return std::nullopt;
        return v;
    }

    std::optional<Json> Object() {
        ++pos_;
        Json v;
        v.kind = Json::Kind::Object;
        if (Eat('}')) return v;
        do {
            std::string key;
            Space();
            if (Peek() != '"' || !String(key) || !Eat(':')) return std::nullopt;
            auto item = Value();
            // A repeated key makes the object invalid instead of replacing the earlier value.
            if (!item || v.object.count(key)) return std::nullopt;
            v.object.emplace(key, *item);
        } while (Eat(','));
        if (!Eat('}')) return std::nullopt;
        return v;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    return Reader(text).Document();
}

std::vector<Json> ParseJsonLines(std::string_view text) {
    std::vector<Json> lines;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto json = ParseJson(line);
        // The expectation does not stop the loop, so one run reports each bad line by its number.
        // A blank line is bad too.
        EXPECT_TRUE(json && json->kind == Json::Kind::Object)
            << "line " << number << " is not a JSON object: " << line;
        // Only lines that fail to parse are dropped; a valid value that is no object is reported
        // but kept.
        if (json) lines.push_back(*json);
    }
    return lines;
}

}  // namespace rudire::test
