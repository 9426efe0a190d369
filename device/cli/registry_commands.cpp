// reg query|set|delete|export|import.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/registry/registry_store.h"
#include "device/registry/registry_text.h"

namespace {

// Reads, changes, exports and imports the registry kept in a device folder. Reg acts on the verb:
// query and export open the device for reading, the others need it writable, and a RegistryStore
// then works on that device. OpenKeyPath turns a typed path into a key that must exist, while set
// creates its key. ExpectReadable keeps a database failure from passing as a missing key or value.
// ValueData writes one value as type and data for "reg query KEY VALUE"; the listing of a whole
// key uses the regedit form instead.
std::string ValueData(const platform::RegistryValue& value) {
    using namespace platform;
    std::string hex;
    for (auto byte : value.data) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    // A dword whose data is not four bytes long cannot be shown as a number and falls through to
    // the hex form: the bytes 01 00 come out as "hex(4) 0100".
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number;
        std::memcpy(&number, value.data.data(), 4);
        return "dword " + std::to_string(number);
    }
    if (value.type == REG_SZ) return "sz " + ToUtf8(RegistryText(value.data));
    if (value.type == REG_BINARY) return "binary " + hex;
    // Large enough for the longest case: "hex(", eight hex digits, ") " and the end mark take 15
    // characters.
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x) ", value.type);
    return type + hex;
}

// Ends the command when the store could not be read.
void ExpectReadable(RegistryStore& registry, platform::LONG result) {
    // Other results go back to the caller, which knows whether a key or a value was missing.
    if (result == platform::kErrorBadDatabase) Die(1, registry.Owner().DbFailure());
}

// An unknown root is a mistake in the command line and exits with 2; a key that is not there exits
// with 1.
std::int64_t OpenKeyPath(RegistryStore& registry, const std::string& path) {
    std::u16string subPath;
    std::int64_t root = SplitRootPath(path, &subPath);
    if (!root) Usage("unknown root key in " + path);
    std::int64_t key = 0;
    platform::LONG opened = registry.OpenKey(root, subPath, &key);
    // Must come before the general test below, or a database that cannot be read would be reported
    // as a missing key.
    ExpectReadable(registry, opened);
    if (opened != platform::kErrorSuccess) Die(1, "no such key: " + path);
    return key;
}

int Reg(const std::string& folder, const CliArgs& args) {
    using namespace platform;
    Expect(!args.empty(), "reg needs query, set, delete, export or import");
    const std::string& verb = args[0];
    if (verb == "import") {
        Expect(args.size() == 2, "reg import FILE");
        // Binary mode keeps the bytes as they are, so a byte order mark and the line ends reach
        // ImportRegistry unchanged. The file is read in full before the device is opened.
        std::ifstream in(args[1], std::ios::binary);
        if (!in) Die(1, "cannot read " + args[1]);
        std::stringstream text;
        text << in.rdbuf();
        auto device = OpenDevice(folder);
        RegistryStore registry(*device);
        std::string error;
        if (!ImportRegistry(registry, text.str(), &error)) Die(1, args[1] + ": " + error);
        return 0;
    }
    // A verb that is not known also takes the writable path and is refused further down.
    auto device = verb == "query" || verb == "export" ? OpenDeviceToRead(folder) : OpenDevice(folder);
    RegistryStore registry(*device);
    if (verb == "export") {
        Expect(args.size() <= 2, "reg export [KEY]");
        std::string text, error;
        std::u16string subPath;
        // Only checks the root, to give a usage error; ExportRegistry gets the path as typed and
        // splits it itself or not as it needs.
        if (args.size() == 2) Expect(SplitRootPath(args[1], &subPath) != 0, "unknown root key in " + args[1]);
        if (!ExportRegistry(registry, args.size() == 2 ? args[1] : "", &text, &error)) Die(1, error);
        // Written by length, so the text goes out whole whatever characters it holds.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    Expect(args.size() >= 2, "reg " + verb + " needs a KEY");
    if (verb == "query") {
        Expect(args.size() <= 3, "reg query KEY [VALUE]");
        std::int64_t key = OpenKeyPath(registry, args[1]);
        if (args.size() == 3) {
            RegistryValue value;
            LONG found = registry.Query(key, FromUtf8(args[2]), &value);
            ExpectReadable(registry, found);
            if (found != kErrorSuccess) Die(1, "no such value: " + args[2]);
            std::printf("%s\n", ValueData(value).c_str());
            return 0;
        }
        std::vector<RegistryStore::NamedValue> values;
        std::vector<RegistryStore::Subkey> subkeys;
        // Both lists are read before the first line is printed, so a failed read leaves no partial
        // listing on stdout.
        ExpectReadable(registry, registry.Values(key, &values));
        ExpectReadable(registry, registry.Subkeys(key, &subkeys));
        for (const auto& value : values) {
            std::printf("%s\n", FormatRegistryValue(value.name, value.value.type, value.value.data).c_str());
        }
        // The closing backslash tells a subkey from the value lines above it.
        for (const auto& subkey : subkeys) std::printf("%s\\\n", ToUtf8(subkey.name).c_str());
        return 0;
    }
    if (verb == "set") {
        Expect(args.size() == 5, "reg set KEY VALUE (dword|sz|binary) DATA");
        std::u16string subPath;
        std::int64_t root = SplitRootPath(args[1], &subPath);
        if (!root) Usage("unknown root key in " + args[1]);
        const std::string& type = args[3];
        const std::string& data = args[4];
        std::vector<std::uint8_t> bytes;
        DWORD regType;
        if (type == "dword") {
            unsigned long number = Number(data, "dword");
            // unsigned long can be wider than a DWORD, so the range is tested before the cast:
            // 4294967295 passes, 4294967296 would be cut to 0.
            Expect(number <= 0xFFFFFFFFul, "dword out of range: " + data);
            DWORD value = static_cast<DWORD>(number);
            bytes.resize(4);
            std::memcpy(bytes.data(), &value, 4);
            regType = REG_DWORD;
        } else if (type == "sz") {
            bytes = RegistryTextBytes(FromUtf8(data));
            regType = REG_SZ;
        } else if (type == "binary") {
            std::string digits;
            for (char c : data) {
                // Blanks and commas may stand anywhere, so "01,02 ff" becomes 0102ff and then the
                // bytes 01, 02 and ff. Empty data gives a value of no bytes.
                if (c == ' ' || c == ',') continue;
                // isxdigit is undefined for negative values, which a plain char can have beyond
                // ASCII, hence the cast. Since each digit is checked here, stoul below cannot
                // throw.
                Expect(std::isxdigit(static_cast<unsigned char>(c)), "bad hex data: " + data);
                digits += c;
            }
            Expect(digits.size() % 2 == 0, "odd number of hex digits: " + data);
            for (std::size_t i = 0; i < digits.size(); i += 2) {
                bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
            }
            regType = REG_BINARY;
        } else {
            Usage("unknown type " + type + " (dword, sz or binary)");
        }
        std::int64_t key = 0;
        // The data has been parsed in full by now, so a bad DATA creates no key. Set runs only if
        // CreateKey succeeded, because it needs the key that call fills in.
        if (registry.CreateKey(root, subPath, &key) != kErrorSuccess ||
            registry.Set(key, FromUtf8(args[2]), regType, bytes.data(), bytes.size()) != kErrorSuccess) {
            Die(1, "cannot set " + args[2] + " in " + args[1]);
        }
        return 0;
    }
    if (verb == "delete") {
        Expect(args.size() <= 3, "reg delete KEY [VALUE]");
        // Opened for both forms, so a missing key is reported as such before any deletion is
        // tried.
        std::int64_t key = OpenKeyPath(registry, args[1]);
        if (args.size() == 3) {
            if (registry.DeleteValue(key, FromUtf8(args[2])) != kErrorSuccess) Die(1, "no such value: " + args[2]);
            return 0;
        }
        std::u16string subPath;
        // DeleteKey wants the root and the path below it, not the opened key, so the path is split
        // again. The root is known to be valid, as OpenKeyPath would have ended the command
        // otherwise.
        std::int64_t root = SplitRootPath(args[1], &subPath);
        if (registry.DeleteKey(root, subPath) != kErrorSuccess) Die(1, "cannot delete " + args[1]);
        return 0;
    }
    Usage("unknown reg command: " + verb);
}

}  // namespace

TRILUNE_CLI_COMMAND(Reg, "reg", 20, R"(  reg query KEY            the key's values as regedit lines ("Name"="Silent",
                           "Ring"=dword:00000004, "SimPin"=hex:00,00,00,00),
                           then one line per subkey: NAME\
  reg query KEY VALUE      one line: TYPE DATA, with TYPE dword (DATA decimal),
                           sz (the text), binary (hex digits) or hex(N) (hex)
  reg set KEY VALUE (dword|sz|binary) DATA
                           dword DATA: decimal or 0x hex; binary DATA: hex
                           digits, blanks and commas ignored
  reg delete KEY [VALUE]   a value, or a key with its whole subtree
  reg export [KEY]         regedit text ("Windows Registry Editor Version 5.00")
  reg import FILE          applies regedit text (UTF-8, or UTF-16 with BOM; a
                           REGEDIT4 file without BOM in Windows-1252) all at
                           once or not at all: nothing is changed when any
                           line is malformed or cannot be applied, and the
                           error names the line
        KEY is HKEY_LOCAL_MACHINE\... or HKEY_CURRENT_USER\... (HKLM, HKCU).
)", Reg);
