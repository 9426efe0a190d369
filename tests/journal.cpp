#include "journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// Reads JSON from `at`, one piece at a time; each step fails on what it does
// not expect.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    bool AtEnd() { return at_ == text_.size(); }
    bool Take(char c) {
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool TakeWord(const std::string& word) {
        if (text_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }
    bool Digits(std::string* out) {
        std::size_t from = at_;
        Take('-');
        std::size_t first = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        if (at_ == first) return false;
        *out = text_.substr(from, at_ - from);
        return true;
    }
    bool String(std::string* out) {
        if (!Take('"')) return false;
        out->clear();
        while (at_ < text_.size()) {
            char c = text_[at_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (at_ == text_.size()) return false;
            switch (char e = text_[at_++]) {
                case '"': case '\\': case '/': *out += e; break;
                case 'n': *out += '\n'; break;
                case 'r': *out += '\r'; break;
                case 't': *out += '\t'; break;
                case 'b': *out += '\b'; break;
                case 'f': *out += '\f'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(&code) || (code >= 0xD800 && code < 0xE000)) return false;
                    AppendUtf8(code, out);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

private:
    bool Hex4(unsigned* code) {
        if (text_.size() - at_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            char c = text_[at_++];
            unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : 16;
            if (digit == 16) return false;
            *code = *code * 16 + digit;
        }
        return true;
    }
    static void AppendUtf8(unsigned code, std::string* out) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | code >> 6);
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xE0 | code >> 12);
            *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonFields> JsonFields::Parse(const std::string& json) {
    JsonFields fields;
    Reader in(json);
    if (!in.Take('{')) return std::nullopt;
    bool first = true;
    while (!in.Take('}')) {
        if (!first && !in.Take(',')) return std::nullopt;
        first = false;
        std::string name;
        if (!in.String(&name) || !in.Take(':')) return std::nullopt;
        Value value;
        if (in.String(&value.text)) value.type = Type::kText;
        else if (in.Digits(&value.text)) value.type = Type::kNumber;
        else if (in.TakeWord("true")) value = {Type::kFlag, "true"};
        else if (in.TakeWord("false")) value = {Type::kFlag, "false"};
        else if (in.TakeWord("null")) value = {Type::kNull, "null"};
        else return std::nullopt;
        // A name twice would make a check depend on which one it reads.
        if (!fields.values_.emplace(name, value).second) return std::nullopt;
    }
    if (!in.AtEnd()) return std::nullopt;
    return fields;
}

std::optional<JsonFields::Value> JsonFields::Find(const std::string& name, Type type) const {
    auto found = values_.find(name);
    if (found == values_.end() || found->second.type != type) return std::nullopt;
    return found->second;
}

std::optional<std::string> JsonFields::Text(const std::string& name) const {
    auto value = Find(name, Type::kText);
    if (!value) return std::nullopt;
    return value->text;
}

std::optional<long long> JsonFields::Number(const std::string& name) const {
    auto value = Find(name, Type::kNumber);
    if (!value) return std::nullopt;
    return std::strtoll(value->text.c_str(), nullptr, 10);
}

std::optional<bool> JsonFields::Flag(const std::string& name) const {
    auto value = Find(name, Type::kFlag);
    if (!value) return std::nullopt;
    return value->text == "true";
}

std::vector<std::string> JsonFields::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : values_) names.push_back(name);
    return names;
}

std::vector<JsonFields> ParseLogLines(const std::string& log) {
    std::vector<JsonFields> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        auto fields = JsonFields::Parse(line);
        if (fields) lines.push_back(*fields);
        else ADD_FAILURE() << "not a flat JSON object: " << line;
    }
    return lines;
}
