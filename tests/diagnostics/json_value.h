// json_value.h: a small JSON reader for tests of JSON output; it refuses anything that is not
// one well-formed JSON document.
//
//     JsonValue doc = ParseJson(text);            // throws std::runtime_error with the offset
//     doc["scenes"][0]["name"].string             // UTF-8 as written
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;  // UTF-8
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
    std::vector<std::string> keys;  // in the order written

    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    bool isNull() const { return type == Type::Null; }
    bool has(const std::string& key) const { return members.count(key) > 0; }
};

JsonValue ParseJson(const std::string& text);
// A JSON string's text with each code point U+0000 to U+00FF taken back to the byte it stands
// for; throws for a code point above U+00FF.
std::string Latin1Bytes(const std::string& utf8);
