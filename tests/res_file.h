// The tests' view of compiled resource files (.res): the resources, their
// dialog templates, menus and string tables, as plain records easy to check.
// Read with the device's own loader and decoders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResourceImage;

namespace restest {

// Resource types as the .res format numbers them.
constexpr uint16_t kTypeIcon = 3, kTypeBitmap = 2, kTypeMenu = 4, kTypeDialog = 5,
                   kTypeString = 6, kTypeGroupIcon = 14;

struct Resource {
  uint16_t type = 0;  // numbered types only; named ones are kept as 0
  uint16_t id = 0;    // numbered names only
  std::vector<uint8_t> data;
  std::shared_ptr<const ::ResourceImage> image;  // the file it came from
};

// Every resource of the file, in file order; nullopt when the file cannot be
// read or is not a well-formed .res file.
std::optional<std::vector<Resource>> ReadResFile(const std::string& path);
const Resource* Find(const std::vector<Resource>& all, uint16_t type, uint16_t id);

// A class or title field: an ordinal (0xFFFF followed by a number) or text.
struct Field {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::string text;  // UTF-8
};

struct DialogItem {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;  // the word 0xFFFF (no command) reads as -1
  Field windowClass, title;
};

struct DialogTemplate {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  Field menu, windowClass;
  std::string caption;
  uint16_t pointSize = 0;
  std::string face;
  std::vector<DialogItem> items;
  const DialogItem* Item(int id) const;
};

// Plain (not extended) dialog templates only; nullopt for anything else.
std::optional<DialogTemplate> ParseDialog(const std::vector<uint8_t>& data);

struct MenuItem {
  std::string text;  // empty with separator set
  uint16_t command = 0;
  bool separator = false;
  std::vector<MenuItem> popup;  // non-empty for a popup
  bool isPopup = false;
};
std::optional<std::vector<MenuItem>> ParseMenu(const std::vector<uint8_t>& data);

// String id from the string table blocks of the file, nullopt when missing.
std::optional<std::string> FindString(const std::vector<Resource>& all, uint16_t id);

}  // namespace restest
