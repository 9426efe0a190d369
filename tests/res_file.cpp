#include "res_file.h"

#include <fstream>
#include <iterator>

namespace restest {
namespace {

// Reads little-endian words from a byte range; any read past the end sets
// failed and yields 0, so callers check once at the end.
struct Cursor {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;
  bool failed = false;
  uint16_t Word() {
    if (pos + 2 > bytes.size()) { failed = true; pos = bytes.size(); return 0; }
    uint16_t v = uint16_t(bytes[pos] | bytes[pos + 1] << 8);
    pos += 2;
    return v;
  }
  uint32_t Dword() {
    uint32_t low = Word();
    return low | uint32_t(Word()) << 16;
  }
  void AlignTo4() { pos = (pos + 3) & ~size_t(3); }
};

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string ReadText(Cursor& in) {
  std::string text;
  for (uint16_t c = in.Word(); c != 0 && !in.failed; c = in.Word()) AppendUtf8(text, c);
  return text;
}

Field ReadField(Cursor& in) {
  Field f;
  size_t start = in.pos;
  if (in.Word() == 0xFFFF) {
    f.isOrdinal = true;
    f.ordinal = in.Word();
  } else {
    in.pos = start;
    f.text = ReadText(in);
  }
  return f;
}

bool ReadMenuItems(Cursor& in, std::vector<MenuItem>& items) {
  constexpr uint16_t kPopup = 0x10, kEnd = 0x80;
  for (;;) {
    uint16_t flags = in.Word();
    MenuItem item;
    item.isPopup = flags & kPopup;
    if (!item.isPopup) item.command = in.Word();
    item.text = ReadText(in);
    item.separator = !item.isPopup && item.command == 0 && item.text.empty();
    if (in.failed) return false;
    if (item.isPopup && !ReadMenuItems(in, item.popup)) return false;
    items.push_back(std::move(item));
    if (flags & kEnd) return true;
  }
}

}  // namespace

std::optional<std::vector<Resource>> ReadResFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<Resource> all;
  Cursor in{bytes};
  while (in.pos + 32 <= bytes.size()) {
    size_t header = in.pos;
    uint32_t dataSize = in.Dword();
    uint32_t headerSize = in.Dword();
    Resource r;
    Field type = ReadField(in), name = ReadField(in);
    r.type = type.isOrdinal ? type.ordinal : 0;
    r.id = name.isOrdinal ? name.ordinal : 0;
    size_t dataStart = header + headerSize;
    if (in.failed || dataStart + dataSize > bytes.size()) return std::nullopt;
    r.data.assign(bytes.begin() + long(dataStart), bytes.begin() + long(dataStart + dataSize));
    // The file starts with an empty entry that only marks the format.
    if (dataSize > 0) all.push_back(std::move(r));
    in.pos = dataStart + dataSize;
    in.AlignTo4();
  }
  return all;
}

const Resource* Find(const std::vector<Resource>& all, uint16_t type, uint16_t id) {
  for (const Resource& r : all)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

const DialogItem* DialogTemplate::Item(int id) const {
  for (const DialogItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

std::optional<DialogTemplate> ParseDialog(const std::vector<uint8_t>& data) {
  Cursor in{data};
  DialogTemplate t;
  t.style = in.Dword();
  if ((t.style & 0xFFFF0000) == 0xFFFF0000) return std::nullopt;  // extended template
  t.exStyle = in.Dword();
  uint16_t count = in.Word();
  t.x = int16_t(in.Word());
  t.y = int16_t(in.Word());
  t.cx = int16_t(in.Word());
  t.cy = int16_t(in.Word());
  t.menu = ReadField(in);
  t.windowClass = ReadField(in);
  t.caption = ReadText(in);
  if (t.style & 0x40) {
    t.pointSize = in.Word();
    t.face = ReadText(in);
  }
  for (uint16_t i = 0; i < count && !in.failed; ++i) {
    in.AlignTo4();
    DialogItem item;
    item.style = in.Dword();
    item.exStyle = in.Dword();
    item.x = int16_t(in.Word());
    item.y = int16_t(in.Word());
    item.cx = int16_t(in.Word());
    item.cy = int16_t(in.Word());
    uint16_t id = in.Word();
    item.id = id == 0xFFFF ? -1 : id;
    item.windowClass = ReadField(in);
    item.title = ReadField(in);
    uint16_t extra = in.Word();
    if (extra > 2) in.pos += extra - 2;
    t.items.push_back(std::move(item));
  }
  if (in.failed) return std::nullopt;
  return t;
}

std::optional<std::vector<MenuItem>> ParseMenu(const std::vector<uint8_t>& data) {
  Cursor in{data};
  in.Word();  // version
  in.pos += in.Word();  // header size
  std::vector<MenuItem> items;
  if (!ReadMenuItems(in, items)) return std::nullopt;
  return items;
}

std::optional<std::string> FindString(const std::vector<Resource>& all, uint16_t id) {
  const Resource* block = Find(all, kTypeString, uint16_t(id / 16 + 1));
  if (!block) return std::nullopt;
  Cursor in{block->data};
  for (int i = 0; i < 16; ++i) {
    uint16_t length = in.Word();
    std::string text;
    for (uint16_t n = 0; n < length; ++n) AppendUtf8(text, in.Word());
    if (in.failed) return std::nullopt;
    if (i == id % 16) return length ? std::optional(text) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace restest
