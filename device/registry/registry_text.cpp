#include "device/registry/registry_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/sqlite_db.h"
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

LONG ExportKey(RegistryStore& registry, std::int64_t key, const std::string& path, std::string* text) {
    *text += "\n[" + path + "]\n";
    std::vector<RegistryStore::NamedValue> values;
    std::vector<RegistryStore::Subkey> subkeys;
    if (LONG read = registry.Values(key, &values); read != kErrorSuccess) return read;
    for (const auto& value : values) {
        *text += FormatRegistryValue(value.name, value.value.type, value.value.data) + "\n";
    }
    if (LONG read = registry.Subkeys(key, &subkeys); read != kErrorSuccess) return read;
    for (const auto& subkey : subkeys) {
        if (LONG read = ExportKey(registry, subkey.id, path + "\\" + ToUtf8(subkey.name), text); read != kErrorSuccess)
            return read;
    }
    return kErrorSuccess;
}

// Why a registry call failed, in words.
std::string FailureWords(RegistryStore& registry, LONG result) {
    if (result == kErrorBadDatabase || result == kErrorAccessDenied) return registry.Owner().DbFailure();
    if (result == kErrorKeyDeleted) return "the key was deleted meanwhile";
    return "registry error " + std::to_string(result);
}

struct Operation {
    enum Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue } kind;
    int line = 0;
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
            if (rest[i] == '\\') {
                // A backslash takes the next character: one that would take
                // the closing quote leaves the text unterminated.
                if (i + 2 >= rest.size()) return false;
                ++i;
            } else if (rest[i] == '"') {
                return false;
            }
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

// Without the blanks and the carriage return at either end.
std::string Trimmed(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    return line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
}

// The text's lines as UTF-8. With a byte-order mark the text is UTF-16 or
// UTF-8; without one, a REGEDIT4 file is in the ANSI code page
// (Windows-1252), as regedit wrote it, and any other is UTF-8. A line that
// is not valid in its encoding is refused rather than read with
// replacement characters; *badLine is its number.
bool DecodeLines(const std::string& text, std::vector<std::string>* lines, int* badLine) {
    auto split = [](const auto& all, auto newline, auto each) {
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find(newline, start);
            if (end == all.npos) end = all.size();
            if (!each(all.substr(start, end - start))) return false;
            start = end + 1;
        }
        return true;
    };
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        std::u16string wide((text.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), text.data() + 2, wide.size() * 2);
        return split(wide, u'\n', [&](const std::u16string& line) {
            lines->push_back(ToUtf8(line));
            // Only a lone surrogate fails to come back the same.
            if (FromUtf8(lines->back()) != line) *badLine = static_cast<int>(lines->size());
            return *badLine == 0;
        });
    }
    bool unicode = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::string body = unicode ? text.substr(3) : text;
    bool ansi = false;
    if (!unicode) {
        split(body, '\n', [&](const std::string& line) {
            std::string first = Trimmed(line);
            ansi = first == "REGEDIT4";
            return first.empty();  // on to the first line that holds something
        });
    }
    return split(body, '\n', [&](const std::string& line) {
        lines->push_back(ansi ? WString::FromAnsi(line).ToUtf8() : line);
        if (!ansi && ToUtf8(FromUtf8(line)) != line) *badLine = static_cast<int>(lines->size());
        return *badLine == 0;
    });
}

// A name that the store would refuse, in words; empty when it fits.
std::string NameProblem(const std::u16string& path, const std::u16string& valueName) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find(u'\\', start), path.size());
        if (end - start > RegistryStore::kMaxKeyNameChars)
            return "a key name longer than " + std::to_string(RegistryStore::kMaxKeyNameChars) + " characters";
        start = end + 1;
    }
    if (valueName.size() > RegistryStore::kMaxValueNameChars)
        return "a value name longer than " + std::to_string(RegistryStore::kMaxValueNameChars) + " characters";
    return "";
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
            if (LONG read = ExportKey(registry, root, RootName(root), text); read != kErrorSuccess) {
                *error = FailureWords(registry, read);
                return false;
            }
        }
        return true;
    }
    std::u16string subPath;
    std::int64_t root = SplitRootPath(fullPath, &subPath);
    std::int64_t key = 0;
    LONG opened = root ? registry.OpenKey(root, subPath, &key) : kErrorFileNotFound;
    if (opened != kErrorSuccess) {
        *error = opened == kErrorBadDatabase ? FailureWords(registry, opened) : "no such key: " + fullPath;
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
            std::vector<RegistryStore::Subkey> subkeys;
            if (LONG read = registry.Subkeys(at, &subkeys); read != kErrorSuccess) {
                *error = FailureWords(registry, read);
                return false;
            }
            for (const auto& subkey : subkeys) {
                if (FoldName(subkey.name) == FoldName(FromUtf8(part))) {
                    canonical += "\\" + ToUtf8(subkey.name);
                    at = subkey.id;
                    break;
                }
            }
        }
    }
    if (LONG read = ExportKey(registry, key, canonical, text); read != kErrorSuccess) {
        *error = FailureWords(registry, read);
        return false;
    }
    return true;
}

bool ImportRegistry(RegistryStore& registry, const std::string& input, std::string* error) {
    std::vector<std::string> lines;
    std::vector<Operation> operations;
    int number = 0;
    bool headerSeen = false;
    bool inKey = false;
    Operation current;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    if (!DecodeLines(input, &lines, &number)) return fail("not valid text in the file's encoding");
    for (std::size_t at = 0; at < lines.size(); ++at) {
        number = static_cast<int>(at) + 1;
        std::string line = lines[at];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Continuation lines of long hex data.
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos && at + 1 < lines.size()) {
            std::string next = lines[++at];
            number = static_cast<int>(at) + 1;
            if (!next.empty() && next.back() == '\r') next.pop_back();
            line.pop_back();
            line += next.substr(next.find_first_not_of(" \t") == std::string::npos ? next.size()
                                                                                  : next.find_first_not_of(" \t"));
        }
        // The store's names and texts end at a NUL; one inside a line would
        // cut them short.
        if (line.find('\0') != std::string::npos) return fail("a NUL character in the line");
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == ';') continue;
        line = line.substr(start);
        if (!headerSeen) {
            std::string header = Trimmed(line);
            if (header != kHeader && header != "REGEDIT4")
                return fail("not a registry file (expected \"" + std::string(kHeader) + "\")");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']') return fail("unterminated key");
            bool remove = line.size() > 1 && line[1] == '-';
            std::string path = line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2));
            Operation op;
            op.line = number;
            op.root = SplitRootPath(path, &op.path);
            if (!op.root) return fail("unknown root key in [" + path + "]");
            op.kind = remove ? Operation::kDeleteKey : Operation::kCreateKey;
            if (remove && op.path.empty()) return fail("a root key cannot be deleted");
            if (std::string problem = NameProblem(op.path, u""); !problem.empty()) return fail(problem);
            current = op;
            inKey = !remove;
            operations.push_back(op);
            continue;
        }
        if (line[0] != '"' && line[0] != '@') return fail("unexpected text");
        if (!inKey) return fail("value outside a key");
        Operation op = current;
        op.line = number;
        std::string rest;
        if (!ParseValueLine(line, &op.name, &rest) || !ParseData(rest, &op)) return fail("malformed value");
        if (std::string problem = NameProblem(u"", op.name); !problem.empty()) return fail(problem);
        operations.push_back(op);
    }
    if (!headerSeen) {
        *error = "not a registry file (expected \"" + std::string(kHeader) + "\")";
        return false;
    }
    // One transaction: a failure, or the end of the process, leaves the
    // registry as it was before the import.
    WriteTransaction transaction(registry.Owner().Db());
    if (!transaction.Ok()) {
        *error = "cannot apply the import: " + registry.Owner().DbFailure();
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
            *error = "line " + std::to_string(op.line) + ": cannot apply the import: " + FailureWords(registry, result);
            return false;
        }
    }
    if (!transaction.Commit()) {
        *error = "cannot apply the import: " + registry.Owner().DbFailure();
        return false;
    }
    return true;
}
