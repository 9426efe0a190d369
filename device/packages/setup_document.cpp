#include "device/packages/setup_document.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/wstring.h"

namespace {

using namespace platform;

struct Reader {
    PackagePlan plan;
    std::string error;

    bool Fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    std::u16string Translate(const std::string& text) const {
        std::u16string out = FromUtf8(text);
        const std::pair<std::u16string, std::u16string> macros[] = {
            {u"%InstallDir%", plan.installDir},
            {u"%CE1%", u"\\Program Files"},
            {u"%CE2%", u"\\Windows"},
            {u"%CE4%", u"\\Windows\\StartUp"},
            {u"%CE11%", u"\\Windows\\Start Menu\\Programs"},
        };
        for (const auto& [macro, value] : macros) {
            for (std::size_t at; (at = out.find(macro)) != std::u16string::npos;) out.replace(at, macro.size(), value);
        }
        return out;
    }

    // A device path: a backslash first, parts that are names.
    bool DevicePath(const std::u16string& path, const std::string& what) {
        bool ok = path.size() > 1 && path[0] == u'\\' && path.find_first_of(u"/:%") == std::u16string::npos &&
                  path.back() != u'\\';
        for (std::size_t start = 1; ok && start <= path.size();) {
            std::size_t end = path.find(u'\\', start);
            if (end == std::u16string::npos) end = path.size();
            std::u16string part = path.substr(start, end - start);
            ok = !part.empty() && part != u"." && part != u"..";
            start = end + 1;
        }
        return ok || Fail(what + " outside the device: " + ToUtf8(path));
    }

    bool Install(const pugi::xml_node& node) {
        for (const pugi::xml_node& parm : node.children("parm")) {
            std::string name = parm.attribute("name").value();
            std::string value = parm.attribute("value").value();
            if (name == "AppName") plan.appName = FromUtf8(value);
            else if (name == "InstallDir") plan.installDir = Translate(value);
            else if (name == "SetupDLL") plan.setupLibrary = value;
        }
        if (plan.appName.empty() || plan.appName.find_first_of(u"\\/.:%") != std::u16string::npos) {
            return Fail("the package has no usable AppName");
        }
        return DevicePath(plan.installDir, "install folder");
    }

    // One file, folder or shortcut below `folder`.
    bool Entry(const std::u16string& folder, const pugi::xml_node& node) {
        std::u16string path = Translate(node.attribute("type").value());
        if (path.empty() || path[0] != u'\\') path = folder + u"\\" + path;
        if (!DevicePath(path, "file")) return false;
        bool known = false;
        for (const pugi::xml_node& action : node.children("characteristic")) {
            std::string type = action.attribute("type").value();
            if (type == "MakeDir") {
                plan.folders.push_back(path);
                known = true;
            } else if (type == "Extract") {
                std::string source = action.find_child_by_attribute("parm", "name", "Source").attribute("value").value();
                if (source.empty()) return Fail("no Source for " + ToUtf8(path));
                plan.files.push_back({path, source});
                known = true;
            } else if (type == "Shortcut") {
                std::u16string target =
                    Translate(action.find_child_by_attribute("parm", "name", "Source").attribute("value").value());
                if (!DevicePath(target, "shortcut target")) return false;
                plan.shortcuts.push_back({path, target});
                known = true;
            } else if (!Entry(path, action)) {
                return false;
            } else {
                known = true;
            }
        }
        return known || Fail("nothing to do with " + ToUtf8(path));
    }

    bool Value(HKEY root, const std::u16string& key, const pugi::xml_node& parm) {
        PackageValue value{root, key, FromUtf8(parm.attribute("name").value()), REG_NONE, {}};
        std::string type = parm.attribute("datatype").value();
        std::string text = parm.attribute("value").value();
        if (type == "string" || type.empty()) {
            value.type = REG_SZ;
            std::u16string translated =
                std::strcmp(parm.attribute("translation").value(), "install") == 0 ? Translate(text) : FromUtf8(text);
            value.data = RegistryTextBytes(translated);
        } else if (type == "integer") {
            char* end = nullptr;
            errno = 0;
            unsigned long long number = std::strtoull(text.c_str(), &end, 0);
            if (text.empty() || *end || errno || number > 0xFFFFFFFFull || text[0] == '-') {
                return Fail("bad integer " + text + " for " + ToUtf8(value.name));
            }
            value.type = REG_DWORD;
            for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
        } else {
            return Fail("unknown datatype " + type + " for " + ToUtf8(value.name));
        }
        plan.values.push_back(std::move(value));
        return true;
    }

    bool Registry(const pugi::xml_node& node) {
        for (const pugi::xml_node& keyNode : node.children("characteristic")) {
            std::u16string path = FromUtf8(keyNode.attribute("type").value());
            HKEY root = kNoKey;
            for (const auto& [prefix, hive] : {std::pair{std::u16string(u"HKLM\\"), HKEY_LOCAL_MACHINE},
                                               std::pair{std::u16string(u"HKCU\\"), HKEY_CURRENT_USER}}) {
                if (path.rfind(prefix, 0) == 0) {
                    root = hive;
                    path = path.substr(prefix.size());
                }
            }
            bool ok = root != kNoKey && !path.empty() && path.front() != u'\\' && path.back() != u'\\' &&
                      path.find(u"\\\\") == std::u16string::npos;
            if (!ok) return Fail("registry key outside HKLM and HKCU: " + std::string(keyNode.attribute("type").value()));
            for (const pugi::xml_node& parm : keyNode.children("parm")) {
                if (!Value(root, path, parm)) return false;
            }
        }
        return true;
    }
};

}  // namespace

std::optional<PackagePlan> ReadSetupDocument(const std::string& xml, std::string* error) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        if (error) *error = std::string("malformed _setup.xml: ") + parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = document.child("wap-provisioningdoc");
    Reader reader;
    pugi::xml_node install = root.find_child_by_attribute("characteristic", "type", "Install");
    bool ok = (root && install) ? reader.Install(install) : reader.Fail("_setup.xml is no provisioning document");
    for (const pugi::xml_node& node : root.children("characteristic")) {
        if (!ok) break;
        std::string type = node.attribute("type").value();
        if (type == "FileOperation") {
            for (const pugi::xml_node& entry : node.children("characteristic")) {
                if (!(ok = reader.Entry(u"", entry))) break;
            }
        } else if (type == "Registry") {
            ok = reader.Registry(node);
        }
    }
    if (!ok) {
        if (error) *error = reader.error;
        return std::nullopt;
    }
    return reader.plan;
}
