/*
 * Builds the text of a JSON object, one field per call. Each field method first calls Key, which
 * writes the opening brace or a comma and then the quoted name, and then appends its value and
 * returns the object so that calls chain. body_ is kept without its closing brace, which str()
 * adds to a copy, so more fields can follow after a read. Names are not checked for duplicates.
 */
#include "app/JsonLine.hpp"

#include <cmath>
#include <cstdio>

namespace rudire::app {

namespace {

// JSON has no literal for NaN or infinity, hence null. Large values turn to exponent form, which
// JSON allows: 1234567 becomes 1.23457e+06.
std::string FormatNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

// Length of the UTF-8 sequence starting at text[i], or 0 if it is not well formed.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    // The range of the second byte only; later bytes use the full 80 to BF. E0 and F0 raise the
    // floor to refuse characters that fit a shorter sequence, and F4 lowers the ceiling to end at
    // U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out, as they could only start a two-byte form of an ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the following bytes are read: a sequence cut off by the end of the text is
    // malformed.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        out += buf;
        return;
    }
    out += c;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            AppendEscaped(out, text[i++]);
        } else if (size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
    return out;
}

// An empty body_ is what marks the first field.
void JsonLine::Key(std::string_view key) {
    body_ += body_.empty() ? "{" : ",";
    body_ += JsonString(key);
    body_ += ':';
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Int(std::string_view key, long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
    Key(key);
    body_ += FormatNumber(value);
    return *this;
}

JsonLine& JsonLine::Seconds(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        body_ += "null";
        return *this;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string text = buf;
    // Trims trailing zeros, and the point stops the trimming: 2.500000 becomes 2.5, while
    // 100.000000 becomes "100." and loses its point on the next line, keeping the zeros of the
    // whole part.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    body_ += text;
    return *this;
}

JsonLine& JsonLine::String(std::string_view key, std::string_view value) {
    Key(key);
    body_ += JsonString(value);
    return *this;
}

JsonLine& JsonLine::Vector(std::string_view key, const engine::Vector3& value) {
    Key(key);
    // Appended piece by piece: chained operator+ trips a false -Wrestrict in GCC 12 at -O3.
    body_ += '[';
    body_ += FormatNumber(value.x);
    body_ += ',';
    body_ += FormatNumber(value.y);
    body_ += ',';
    body_ += FormatNumber(value.z);
    body_ += ']';
    return *this;
}

JsonLine& JsonLine::Ints(std::string_view key, const std::vector<int>& values) {
    Key(key);
    body_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += std::to_string(values[i]);
    }
    body_ += ']';
    return *this;
}

JsonLine& JsonLine::Numbers(std::string_view key, std::initializer_list<double> values) {
    Key(key);
    body_ += '[';
    for (const double value : values) {
        // An initializer list has no index to test. The text ends in '[' only before the first
        // value, since no formatted number ends that way.
        if (body_.back() != '[') body_ += ',';
        body_ += FormatNumber(value);
    }
    body_ += ']';
    return *this;
}

// Each item is closed by its own str(), so items nest to any depth; an empty list gives [].
JsonLine& JsonLine::Objects(std::string_view key, const std::vector<JsonLine>& items) {
    Key(key);
    body_ += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += items[i].str();
    }
    body_ += ']';
    return *this;
}

}  // namespace rudire::app
