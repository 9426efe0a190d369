// The device journal as tests read it. An entry's fields (and a line of
// `trilune-device log`) are a flat JSON object of strings, whole numbers,
// true/false and null; tests read them by name, so that a check holds
// whatever order the device writes them in, and a field of another type (or
// null) reads as absent.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class JsonFields {
public:
    // Nothing for anything but a flat object of such values.
    static std::optional<JsonFields> Parse(const std::string& json);

    std::optional<std::string> Text(const std::string& name) const;
    std::optional<long long> Number(const std::string& name) const;
    std::optional<bool> Flag(const std::string& name) const;
    bool HasField(const std::string& name) const { return values_.count(name) != 0; }
    // Every field's name, in name order.
    std::vector<std::string> Names() const;

private:
    enum class Type { kText, kNumber, kFlag, kNull };
    struct Value {
        Type type;
        std::string text;  // a string unescaped, the number's digits, or the word
    };
    std::optional<Value> Find(const std::string& name, Type type) const;

    std::map<std::string, Value> values_;
};

// The lines of `trilune-device log`; a line that is not such an object fails
// the test.
std::vector<JsonFields> ParseLogLines(const std::string& log);

struct JournalEntry : JsonFields {
    long long seq = 0;
    std::string program;
    std::string kind;
    std::string fields;  // the JSON object as journaled, for failure messages
};
