#include "device/resources/resource_image.h"

#include <fstream>
#include <iterator>

#include "platform/byte_reader.h"

using namespace platform;

namespace {

// Fixed part of an entry header after the two names: data version,
// memory flags, language, version, characteristics.
constexpr std::size_t kHeaderTail = 16;
constexpr std::size_t kSmallestHeader = 8 + 4 + 4 + kHeaderTail;

}  // namespace

std::shared_ptr<const ResourceImage> ResourceImage::Parse(std::span<const std::uint8_t> bytes) {
    auto image = std::make_shared<ResourceImage>();
    image->bytes_.assign(bytes.begin(), bytes.end());
    std::span<const std::uint8_t> all(image->bytes_);
    std::size_t at = 0;
    while (at + kSmallestHeader <= all.size()) {
        ByteReader in(all, at);
        std::uint32_t dataSize = in.U32();
        std::uint32_t headerSize = in.U32();
        if (!in.Ok() || headerSize < kSmallestHeader || headerSize > all.size() - at) break;
        // Everything of the header is read inside the header's own bytes.
        ByteReader header(all.subspan(at, headerSize), 8);
        auto type = header.Name();
        auto name = header.Name();
        header.Align(4);
        header.U32();
        header.U16();
        WORD language = header.U16();
        header.U32();
        header.U32();
        if (!header.Ok()) break;
        std::size_t dataAt = at + headerSize;
        if (dataSize > all.size() - dataAt) break;
        if (dataSize != 0 || type.number != 0 || !type.isNumber) {
            ResourceEntry entry;
            entry.type = type.isNumber ? type.number : 0;
            entry.typeName = type.text;
            entry.id = name.isNumber ? name.number : 0;
            entry.idName = name.text;
            entry.language = language;
            entry.data = all.subspan(dataAt, dataSize);
            image->entries_.push_back(std::move(entry));
        }
        std::size_t next = dataAt + dataSize;
        at = (next + 3) / 4 * 4;
    }
    return image;
}

std::shared_ptr<const ResourceImage> ResourceImage::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes);
}

const ResourceEntry* ResourceImage::Find(WORD type, WORD id, WORD language) const {
    const ResourceEntry *first = nullptr, *neutral = nullptr;
    for (const ResourceEntry& entry : entries_) {
        if (entry.type != type || entry.id != id || entry.id == 0 || entry.type == 0) continue;
        if (language != kAnyLanguage && entry.language == language) return &entry;
        if (!neutral && entry.language == 0) neutral = &entry;
        if (!first) first = &entry;
    }
    return neutral ? neutral : first;
}

std::vector<WORD> ResourceImage::Ids(WORD type) const {
    std::vector<WORD> ids;
    for (const ResourceEntry& entry : entries_) {
        if (entry.type == type && entry.id != 0) ids.push_back(entry.id);
    }
    return ids;
}
