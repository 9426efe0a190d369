#include "device/registry/registry_text.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "common/wstring.h"
#include "device/registry/registry_store.h"

using namespace platform;

namespace {

const char* const kHeader = "Windows Registry Editor Version 5.00";

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A REG_SZ that the quoted form can carry: whole characters, one final
// null, none inside, no line breaks.
bool IsPlainText(const std::vector<std::uint8_t>& data, std::u16string* text) {
    std::u16string chars = RegistryText(data);
    if (RegistryTextBytes(chars) != data) return false;
    for (char16_t c : chars) {
        if (c == u'\r' || c == u'\n') return false;
    }
    *text = chars;
    return true;
}

std::string HexBytes(std::string prefix, const std::vector<std::uint8_t>& data) {
    std::string out = prefix;
    std::size_t column = prefix.size();
    for (std::size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        out += byte;
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

std::string RootName(std::int64_t root) {
    return root == RegistryStore::kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

void ExportKey(RegistryStore& registry, std::int64_t key, const std::string& path, std::string* text) {
    *text += "\n[" + path + "]\n";
    for (const auto& value : registry.Values(key)) {
        *text += FormatRegistryValue(value.name, value.value.type, value.value.data) + "\n";
    }
    for (const auto& subkey : registry.Subkeys(key)) {
        ExportKey(registry, subkey.id, path + "\\" + ToUtf8(subkey.name), text);
    }
}

struct Operation {
    enum Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue } kind;
    std::int64_t root = 0;
    std::u16string path;
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
};

bool ParseHexBytes(const std::string& text, std::vector<std::uint8_t>* data) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::size_t start = item.find_first_not_of(" \t");
        std::size_t end = item.find_last_not_of(" \t");
        if (start == std::string::npos) {
            if (list.eof() && data->empty()) return true;
            return false;
        }
        item = item.substr(start, end - start + 1);
        if (item.size() > 2 || item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        data->push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
    }
    return true;
}

// Parses `"name"` or `@` at the start of `line`; `rest` is what follows '='.
bool ParseValueLine(const std::string& line, std::u16string* name, std::string* rest) {
    std::size_t at = 0;
    if (line[0] == '@') {
        at = 1;
    } else {
        std::string raw;
        std::size_t i = 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            raw += line[i];
        }
        if (i >= line.size()) return false;
        *name = FromUtf8(raw);
        at = i + 1;
    }
    if (at >= line.size() || line[at] != '=') return false;
    *rest = line.substr(at + 1);
    return true;
}

bool ParseData(const std::string& rest, Operation* op) {
    if (rest == "-") {
        op->kind = Operation::kDeleteValue;
        return true;
    }
    op->kind = Operation::kSetValue;
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        std::string raw;
        for (std::size_t i = 1; i + 1 < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 2 < rest.size()) ++i;
            else if (rest[i] == '"') return false;
            raw += rest[i];
        }
        std::u16string text = FromUtf8(raw);
        op->type = REG_SZ;
        op->data = RegistryTextBytes(text);
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        DWORD value = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
        op->type = REG_DWORD;
        op->data.resize(4);
        std::memcpy(op->data.data(), &value, 4);
        return true;
    }
    if (rest.rfind("hex:", 0) == 0) {
        op->type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), &op->data);
    }
    if (rest.rfind("hex(", 0) == 0) {
        std::size_t close = rest.find("):");
        if (close == std::string::npos || close <= 4) return false;
        std::string type = rest.substr(4, close - 4);
        if (type.size() > 8 || type.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        op->type = static_cast<DWORD>(std::stoul(type, nullptr, 16));
        return ParseHexBytes(rest.substr(close + 2), &op->data);
    }
    return false;
}

std::string Utf8Text(const std::string& text) {
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        std::u16string wide((text.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), text.data() + 2, wide.size() * 2);
        return ToUtf8(wide);
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) return text.substr(3);
    return text;
}

}  // namespace

std::string FormatRegistryValue(const std::u16string& name, unsigned type, const std::vector<std::uint8_t>& data) {
    std::string out = name.empty() ? "@=" : Quote(ToUtf8(name)) + "=";
    std::u16string text;
    if (type == REG_SZ && IsPlainText(data, &text)) return out + Quote(ToUtf8(text));
    if (type == REG_DWORD && data.size() == 4) {
        DWORD value;
        std::memcpy(&value, data.data(), 4);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", value);
        return out + digits;
    }
    if (type == REG_BINARY) return HexBytes(out + "hex:", data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", type);
    return HexBytes(out + prefix, data);
}

std::int64_t SplitRootPath(const std::string& fullPath, std::u16string* subPath) {
    std::size_t slash = fullPath.find('\\');
    std::string root = fullPath.substr(0, slash);
    for (char& c : root) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    *subPath = slash == std::string::npos ? std::u16string() : FromUtf8(fullPath.substr(slash + 1));
    if (root == "HKEY_LOCAL_MACHINE" || root == "HKLM") return RegistryStore::kLocalMachine;
    if (root == "HKEY_CURRENT_USER" || root == "HKCU") return RegistryStore::kCurrentUser;
    return 0;
}

bool ExportRegistry(RegistryStore& registry, const std::string& fullPath, std::string* text, std::string* error) {
    *text = std::string(kHeader) + "\n";
    if (fullPath.empty()) {
        for (std::int64_t root : {RegistryStore::kLocalMachine, RegistryStore::kCurrentUser}) {
            ExportKey(registry, root, RootName(root), text);
        }
        return true;
    }
    std::u16string subPath;
    std::int64_t root = SplitRootPath(fullPath, &subPath);
    std::int64_t key = 0;
    if (!root || registry.OpenKey(root, subPath, &key) != kErrorSuccess) {
        *error = "no such key: " + fullPath;
        return false;
    }
    std::string canonical = RootName(root);
    if (!subPath.empty()) {
        // Spell the path as the keys were created.
        std::int64_t at = root;
        std::stringstream parts(ToUtf8(subPath));
        std::string part;
        while (std::getline(parts, part, '\\')) {
            if (part.empty()) continue;
            for (const auto& subkey : registry.Subkeys(at)) {
                if (FoldName(subkey.name) == FoldName(FromUtf8(part))) {
                    canonical += "\\" + ToUtf8(subkey.name);
                    at = subkey.id;
                    break;
                }
            }
        }
    }
    ExportKey(registry, key, canonical, text);
    return true;
}

bool ImportRegistry(RegistryStore& registry, const std::string& input, std::string* error) {
    std::stringstream lines(Utf8Text(input));
    std::string line;
    std::vector<Operation> operations;
    int number = 0;
    bool headerSeen = false;
    bool inKey = false;
    Operation current;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Continuation lines of long hex data.
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
            std::string next;
            if (!std::getline(lines, next)) break;
            ++number;
            if (!next.empty() && next.back() == '\r') next.pop_back();
            line.pop_back();
            line += next.substr(next.find_first_not_of(" \t") == std::string::npos ? next.size()
                                                                                  : next.find_first_not_of(" \t"));
        }
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == ';') continue;
        line = line.substr(start);
        if (!headerSeen) {
            if (line != kHeader && line != "REGEDIT4") return fail("not a registry file (expected \"" + std::string(kHeader) + "\")");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']') return fail("unterminated key");
            bool remove = line.size() > 1 && line[1] == '-';
            std::string path = line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2));
            Operation op;
            op.root = SplitRootPath(path, &op.path);
            if (!op.root) return fail("unknown root key in [" + path + "]");
            op.kind = remove ? Operation::kDeleteKey : Operation::kCreateKey;
            if (remove && op.path.empty()) return fail("a root key cannot be deleted");
            current = op;
            inKey = !remove;
            operations.push_back(op);
            continue;
        }
        if (line[0] != '"' && line[0] != '@') return fail("unexpected text");
        if (!inKey) return fail("value outside a key");
        Operation op = current;
        std::string rest;
        if (!ParseValueLine(line, &op.name, &rest) || !ParseData(rest, &op)) return fail("malformed value");
        operations.push_back(op);
    }
    if (!headerSeen) {
        *error = "not a registry file (expected \"" + std::string(kHeader) + "\")";
        return false;
    }
    std::int64_t key = 0;
    for (const Operation& op : operations) {
        LONG result = kErrorSuccess;
        switch (op.kind) {
            case Operation::kCreateKey: result = registry.CreateKey(op.root, op.path, &key); break;
            case Operation::kDeleteKey:
                result = registry.DeleteKey(op.root, op.path);
                if (result == kErrorFileNotFound) result = kErrorSuccess;
                break;
            case Operation::kSetValue: result = registry.Set(key, op.name, op.type, op.data.data(), op.data.size()); break;
            case Operation::kDeleteValue:
                result = registry.DeleteValue(key, op.name);
                if (result == kErrorFileNotFound) result = kErrorSuccess;
                break;
        }
        if (result != kErrorSuccess) {
            *error = "cannot apply the import (registry error " + std::to_string(result) + ")";
            return false;
        }
    }
    return true;
}
