// A compiled resource file (.res) as a list of resources.
//
// The file is a row of entries, each a header (data size, header size, type,
// name, language, ...) and its data, every part aligned to four bytes.
// Parsing checks every length against the bytes there are: an entry that
// does not fit, or whose header makes no sense, ends the list, so a
// truncated or hostile file gives fewer resources, never a read past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources.h"

struct ResourceEntry {
    platform::WORD type = 0;           // ordinal type; 0 for a type given by name
    platform::WORD id = 0;             // ordinal name; 0 for a resource named by a string
    std::u16string typeName, idName;   // the names when they are strings
    platform::WORD language = 0;
    std::span<const std::uint8_t> data;
};

class ResourceImage {
public:
    // Takes its own copy of the bytes.
    static std::shared_ptr<const ResourceImage> Parse(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<const ResourceImage> Load(const std::string& path);

    const std::vector<ResourceEntry>& Entries() const { return entries_; }
    // The resource in `language`, else in the neutral language, else the
    // first one of that type and number; kAnyLanguage takes the first.
    const ResourceEntry* Find(platform::WORD type, platform::WORD id,
                              platform::WORD language = platform::kAnyLanguage) const;
    // The numbers of every resource of `type`, in file order.
    std::vector<platform::WORD> Ids(platform::WORD type) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
};
