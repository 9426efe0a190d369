// Draws every icon, bitmap and button skin that the deliverables ship, into
// OUT_DIR/icons, OUT_DIR/bitmaps and OUT_DIR/skins. The pictures in art/ are
// this program's output, checked in so that the build needs no drawing step;
// after changing a picture here, run `trilune-draw-art art` from the source
// root and commit both. A test redraws them and compares byte for byte.
//
// Icons are 16x16 with the 16 standard colours (4 bits per pixel and a mask);
// bitmaps are 24-bit, bottom-up. Magenta (0xFF00FF) is the transparent colour
// of the skin strips.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Colour = uint32_t;  // 0xRRGGBB

constexpr Colour kBlack = 0x000000, kMaroon = 0x800000, kGreen = 0x008000, kOlive = 0x808000,
                 kNavy = 0x000080, kPurple = 0x800080, kTeal = 0x008080, kSilver = 0xC0C0C0,
                 kGrey = 0x808080, kRed = 0xFF0000, kLime = 0x00FF00, kYellow = 0xFFFF00,
                 kBlue = 0x0000FF, kMagenta = 0xFF00FF, kAqua = 0x00FFFF, kWhite = 0xFFFFFF;

// The 16 colours an icon can use, in the order of its palette.
constexpr Colour kPalette[16] = {kBlack, kMaroon, kGreen,  kOlive, kNavy, kPurple,
                                 kTeal,  kSilver, kGrey,   kRed,   kLime, kYellow,
                                 kBlue,  kMagenta, kAqua,  kWhite};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
  Canvas(int w, int h, Colour fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  void Set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = c;
  }
  Colour Get(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

void FillRect(Canvas& c, int x, int y, int w, int h, Colour colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) c.Set(i, j, colour);
}

void FrameRect(Canvas& c, int x, int y, int w, int h, Colour colour) {
  for (int i = x; i < x + w; ++i) {
    c.Set(i, y, colour);
    c.Set(i, y + h - 1, colour);
  }
  for (int j = y; j < y + h; ++j) {
    c.Set(x, j, colour);
    c.Set(x + w - 1, j, colour);
  }
}

// Pixels whose centre lies within radius r of (cx, cy); centres may be halves.
void Disc(Canvas& c, double cx, double cy, double r, Colour colour) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) c.Set(x, y, colour);
    }
}

void Ring(Canvas& c, double cx, double cy, double r, double thickness, Colour colour) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d <= r && d > r - thickness) c.Set(x, y, colour);
    }
}

void Line(Canvas& c, int x0, int y0, int x1, int y1, Colour colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    c.Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

// A 5x7 capital font with the few characters the pictures write.
struct Glyph {
  char ch;
  const char* rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

constexpr int kAdvance = 6;  // 5 pixels and one blank column

int TextWidth(const std::string& text, int scale) { return int(text.size()) * kAdvance * scale - scale; }

// Writes text left to right with its top left at (x, y); with upward set,
// the text runs from bottom to top instead, starting at (x, y) as its bottom
// left.
void Text(Canvas& c, int x, int y, const std::string& text, Colour colour, int scale = 1,
          bool upward = false) {
  for (size_t n = 0; n < text.size(); ++n) {
    const Glyph* g = FindGlyph(text[n]);
    if (!g) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (g->rows[row][col] != '#') continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int u = int(n) * kAdvance * scale + col * scale + sx;  // along the text
            int v = row * scale + sy;                               // across it
            if (upward)
              c.Set(x + v, y - u, colour);
            else
              c.Set(x + u, y + v, colour);
          }
      }
  }
}

// ---------------------------------------------------------------- pictures
// Each draws into a square of side s (16 for icons, 20 for skin images) at
// (ox, oy), so that an icon and the matching skin image look alike.

void DrawCard(Canvas& c, int ox, int oy, int s) {
  int m = s / 8;
  FillRect(c, ox + m, oy + m + 1, s - 2 * m, s - 2 * m - 2, kWhite);
  FrameRect(c, ox + m, oy + m + 1, s - 2 * m, s - 2 * m - 2, kBlack);
  FillRect(c, ox + m + 1, oy + m + 2, s - 2 * m - 2, s / 5, kNavy);
  for (int line = 0; line < 3; ++line)
    Line(c, ox + m + 2, oy + m + 3 + s / 5 + 2 * line, ox + s - m - 4 - line * 2,
         oy + m + 3 + s / 5 + 2 * line, kGrey);
}

void ClockHands(Canvas& c, int ox, int oy, int s) {
  int cx = ox + s / 2, cy = oy + s / 2;
  Line(c, cx, cy, cx, cy - s / 4 - 1, kBlack);
  Line(c, cx, cy, cx + s / 5, cy, kBlack);
  c.Set(cx, cy, kRed);
}

void DrawBoxedClock(Canvas& c, int ox, int oy, int s) {
  FillRect(c, ox, oy, s, s, kOlive);
  FrameRect(c, ox, oy, s, s, kBlack);
  Disc(c, ox + s / 2.0, oy + s / 2.0, s / 2.0 - 2, kWhite);
  Ring(c, ox + s / 2.0, oy + s / 2.0, s / 2.0 - 2, 1, kBlack);
  ClockHands(c, ox, oy, s);
}

void DrawGreyClock(Canvas& c, int ox, int oy, int s) {
  Disc(c, ox + s / 2.0, oy + s / 2.0, s / 2.0, kGrey);
  Disc(c, ox + s / 2.0, oy + s / 2.0, s / 2.0 - 2, kWhite);
  Ring(c, ox + s / 2.0, oy + s / 2.0, s / 2.0, 1, kBlack);
  ClockHands(c, ox, oy, s);
}

// A disc with two white arrows chasing each other: the calendar switch.
void DrawSyncDisc(Canvas& c, int ox, int oy, int s, Colour disc) {
  Disc(c, ox + s / 2.0, oy + s / 2.0, s / 2.0, disc);
  Ring(c, ox + s / 2.0, oy + s / 2.0, s / 2.0, 1, kBlack);
  int l = ox + s / 4, r = ox + s - s / 4 - 1;
  int top = oy + s / 3, bottom = oy + s - s / 3 - 1;
  Line(c, l, top, r, top, kWhite);
  Line(c, r, top, r - 2, top - 2, kWhite);
  Line(c, r, top, r - 2, top + 2, kWhite);
  Line(c, l, bottom, r, bottom, kWhite);
  Line(c, l, bottom, l + 2, bottom - 2, kWhite);
  Line(c, l, bottom, l + 2, bottom + 2, kWhite);
}

// "P1" to "P5" in red on a grey tile: the tray's slot icons.
void DrawSlotTile(Canvas& c, int slot) {
  FillRect(c, 0, 0, 16, 16, kSilver);
  FrameRect(c, 0, 0, 16, 16, kGrey);
  std::string label = "P" + std::to_string(slot);
  Text(c, (16 - TextWidth(label, 1)) / 2, 4, label, kRed);
}

// ---------------------------------------------------------------- writers

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageBytes,
                   uint32_t colours) {
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(width), 4);
  PutLe(out, uint32_t(height), 4);
  PutLe(out, 1, 2);
  PutLe(out, uint32_t(bits), 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, imageBytes, 4);
  PutLe(out, 2835, 4);  // 72 dots per inch, as metres
  PutLe(out, 2835, 4);
  PutLe(out, colours, 4);
  PutLe(out, 0, 4);
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WriteBmp(const std::filesystem::path& path, const Canvas& c) {
  int stride = (c.width * 3 + 3) & ~3;
  uint32_t imageBytes = uint32_t(stride) * c.height;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 14 + 40 + imageBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, 14 + 40, 4);
  PutInfoHeader(out, c.width, c.height, 24, imageBytes, 0);
  for (int y = c.height - 1; y >= 0; --y) {
    for (int x = 0; x < c.width; ++x) {
      Colour p = c.Get(x, y);
      out.push_back(uint8_t(p));
      out.push_back(uint8_t(p >> 8));
      out.push_back(uint8_t(p >> 16));
    }
    for (int pad = c.width * 3; pad < stride; ++pad) out.push_back(0);
  }
  return WriteFile(path, out);
}

int PaletteIndex(Colour colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = long(colour >> 16 & 0xFF) - long(kPalette[i] >> 16 & 0xFF);
    long dg = long(colour >> 8 & 0xFF) - long(kPalette[i] >> 8 & 0xFF);
    long db = long(colour & 0xFF) - long(kPalette[i] & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// A one-image icon file: 16x16, 16 colours; magenta pixels are transparent.
bool WriteIcon(const std::filesystem::path& path, const Canvas& c) {
  const int size = 16;
  const uint32_t colourBytes = size * size / 2, maskBytes = size * 4;
  const uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;
  std::vector<uint8_t> out;
  PutLe(out, 0, 2);
  PutLe(out, 1, 2);  // an icon
  PutLe(out, 1, 2);  // one image
  out.push_back(size);
  out.push_back(size);
  out.push_back(16);
  out.push_back(0);
  PutLe(out, 1, 2);
  PutLe(out, 4, 2);
  PutLe(out, imageBytes, 4);
  PutLe(out, 6 + 16, 4);
  PutInfoHeader(out, size, 2 * size, 4, colourBytes + maskBytes, 16);
  for (Colour p : kPalette) {
    out.push_back(uint8_t(p));
    out.push_back(uint8_t(p >> 8));
    out.push_back(uint8_t(p >> 16));
    out.push_back(0);
  }
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; x += 2) {
      auto index = [&](int px) { return c.Get(px, y) == kMagenta ? 0 : PaletteIndex(c.Get(px, y)); };
      out.push_back(uint8_t(index(x) << 4 | index(x + 1)));
    }
  for (int y = size - 1; y >= 0; --y) {
    uint32_t bits = 0;
    for (int x = 0; x < size; ++x)
      if (c.Get(x, y) == kMagenta) bits |= 1u << (15 - x);
    out.push_back(uint8_t(bits >> 8));
    out.push_back(uint8_t(bits));
    out.push_back(0);
    out.push_back(0);
  }
  return WriteFile(path, out);
}

// ---------------------------------------------------------------- the art

template <typename Draw>
Canvas Icon(Draw draw) {
  Canvas c(16, 16, kMagenta);
  draw(c);
  return c;
}

// Quick-switch chooser background: banner with its caption over the framed
// panel on which the four duration buttons stand (they sit 42 to 58 pixels
// from the top, 21 to 172 from the left).
Canvas QuickSwitchPanel() {
  Canvas c(190, 75, 0x5A2D82);
  FillRect(c, 0, 0, 190, 24, 0x3C1460);
  Line(c, 0, 24, 189, 24, 0xB48CDC);
  std::string caption = "QUICK SWITCH FOR";
  Text(c, (190 - TextWidth(caption, 1)) / 2, 9, caption, kWhite);
  FillRect(c, 10, 32, 170, 36, 0x8C64B4);
  FrameRect(c, 10, 32, 170, 36, kWhite);
  FrameRect(c, 11, 33, 168, 34, 0x3C1460);
  return c;
}

// A small deterministic noise, smoothed, for the popup's marbled texture.
uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

Canvas PopupBackground() {
  Canvas c(190, 210, 0);
  for (int y = 0; y < 210; ++y)
    for (int x = 0; x < 190; ++x) {
      double vein = std::sin((x + y * 0.6) / 9.0 + std::sin(y / 13.0) * 2.0);
      int shade = int(vein * 18) + int(Hash(x / 3, y / 3) % 12);
      int r = 0x6A + shade, g = 0x30 + shade / 2, b = 0x8C + shade;
      c.Set(x, y, Colour(r) << 16 | Colour(g) << 8 | Colour(b));
    }
  // White bar behind the status line.
  FillRect(c, 11, 11, 170, 20, kWhite);
  FrameRect(c, 10, 10, 172, 22, 0x3C1460);
  // Blue banner at the left with the title written upwards over a handheld.
  FillRect(c, 7, 41, 34, 151, 0x1E3C96);
  FrameRect(c, 7, 41, 34, 151, 0xA0B4F0);
  Text(c, 18, 150, "TRILUNE-PRO", kWhite, 1, true);
  FillRect(c, 15, 158, 18, 28, 0x202020);  // the handheld
  FillRect(c, 17, 161, 14, 16, 0x9CC8F0);  // its screen
  FillRect(c, 21, 179, 6, 4, kSilver);     // its button
  // Lighter panel behind the five profile buttons.
  FillRect(c, 48, 41, 85, 151, 0xB496D2);
  FrameRect(c, 48, 41, 85, 151, kWhite);
  FrameRect(c, 49, 42, 83, 149, 0x3C1460);
  return c;
}

// Menu-bar button pictures, 16x16 on the bar's grey.
Canvas BarPicture(char kind) {
  Canvas c(16, 16, kSilver);
  switch (kind) {
    case 'o':  // OK: a tick
      for (int t = 0; t < 2; ++t) {
        Line(c, 3, 8 + t, 6, 11 + t, kGreen);
        Line(c, 6, 11 + t, 12, 4 + t, kGreen);
      }
      break;
    case 'c':  // cancel: a cross
      for (int t = 0; t < 2; ++t) {
        Line(c, 3 + t, 3, 12 + t, 12, kRed);
        Line(c, 12 + t, 3, 3 + t, 12, kRed);
      }
      break;
    case 'h':  // help
      Disc(c, 8, 8, 7, kBlue);
      Text(c, 6, 4, "?", kWhite);
      break;
    case 'n':  // next: arrow to the right
      FillRect(c, 3, 7, 6, 3, kNavy);
      for (int i = 0; i < 5; ++i) Line(c, 9 + i, 3 + i, 9 + i, 13 - i, kNavy);
      break;
    case 'p':  // previous: arrow to the left
      FillRect(c, 7, 7, 6, 3, kNavy);
      for (int i = 0; i < 5; ++i) Line(c, 6 - i, 3 + i, 6 - i, 13 - i, kNavy);
      break;
    case 's':  // selection order: three slots and an up/down arrow
      for (int row = 0; row < 3; ++row) {
        FillRect(c, 2, 2 + row * 5, 8, 3, row == 1 ? kBlue : kGrey);
      }
      Line(c, 12, 2, 12, 13, kBlack);
      Line(c, 12, 2, 10, 4, kBlack);
      Line(c, 12, 2, 14, 4, kBlack);
      Line(c, 12, 13, 10, 11, kBlack);
      Line(c, 12, 13, 14, 11, kBlack);
      break;
  }
  return c;
}

// The notification dialog's picture: a bell on white.
Canvas NotificationPicture() {
  Canvas c(24, 24, kWhite);
  Disc(c, 12, 10, 7, 0xE0B020);
  FillRect(c, 5, 10, 15, 7, 0xE0B020);
  FillRect(c, 3, 16, 19, 3, 0xC08010);
  Disc(c, 12, 20.5, 2, 0x604010);
  FillRect(c, 11, 1, 3, 3, 0xC08010);
  Line(c, 8, 6, 7, 11, kWhite);
  return c;
}

// A rounded button of a skin, w x h at (ox, 0); corners stay magenta.
void SkinButton(Canvas& c, int ox, int w, int h, Colour face, Colour edge, Colour light) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2) &&
                    !((x == 1 || x == w - 2) && (y == 1 || y == h - 2));
      if (x == 0 && y == 0) corner = true;
      if (corner) continue;
      bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1 || ((x == 1 || x == w - 2) && (y == 1 || y == h - 2));
      c.Set(ox + x, y, border ? edge : (y < h / 2 ? light : face));
    }
}

// Ten 40-pixel images: for slot k, image 2(k-1) marks the profile in force,
// image 2(k-1)+1 is the normal look. Each carries its slot number so that the
// buttons can be told apart without names (in the top left corner, unless
// the caller places it itself).
Canvas Skin(int height, Colour face, Colour light, Colour currentFace, Colour currentLight,
            bool cornerDigits = true) {
  Canvas c(400, height, kMagenta);
  for (int image = 0; image < 10; ++image) {
    bool current = image % 2 == 0;
    int ox = image * 40;
    SkinButton(c, ox + 1, 38, height, current ? currentFace : face, kBlack,
               current ? currentLight : light);
    std::string digit = std::to_string(image / 2 + 1);
    if (cornerDigits) Text(c, ox + 4, 2 + (height >= 30 ? 1 : 0), digit, current ? kBlack : kWhite);
  }
  return c;
}

// A skin whose file name carries the marker "Pellwick": names are drawn in
// the band 12 to 36 pixels across and 2 to 20 down on each button, so its
// buttons carry a light name plate there and their number below it.
Canvas MarkerSkin(int height) {
  Canvas c = Skin(height, 0x6E2878, 0x9650A0, 0x1E7896, 0x50AAC8, false);
  for (int image = 0; image < 10; ++image) {
    int ox = image * 40;
    FillRect(c, ox + 12, 3, 24, 16, kWhite);
    FrameRect(c, ox + 11, 2, 26, 18, kBlack);
    std::string digit = std::to_string(image / 2 + 1);
    Text(c, ox + (40 - TextWidth(digit, 1)) / 2, height - 10, digit, kWhite);
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trilune-draw-art OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = true;
  auto icon = [&](const char* name, const Canvas& c) { ok = WriteIcon(out / "icons" / name, c) && ok; };
  auto bitmap = [&](const char* name, const Canvas& c) { ok = WriteBmp(out / "bitmaps" / name, c) && ok; };

  icon("card.ico", Icon([](Canvas& c) { DrawCard(c, 0, 0, 16); }));
  icon("auto_profile.ico", Icon([](Canvas& c) { DrawBoxedClock(c, 0, 0, 16); }));
  icon("quick_switch.ico", Icon([](Canvas& c) { DrawGreyClock(c, 0, 0, 16); }));
  icon("auto_mode_on.ico", Icon([](Canvas& c) { DrawSyncDisc(c, 0, 0, 16, kGreen); }));
  icon("auto_mode_off.ico", Icon([](Canvas& c) { DrawSyncDisc(c, 0, 0, 16, kGrey); }));
  for (int slot = 1; slot <= 5; ++slot) {
    std::string name = "slot" + std::to_string(slot) + ".ico";
    icon(name.c_str(), Icon([slot](Canvas& c) { DrawSlotTile(c, slot); }));
  }

  Canvas app(60, 20, kMagenta);
  DrawCard(app, 0, 0, 20);
  DrawBoxedClock(app, 20, 0, 20);
  DrawGreyClock(app, 40, 0, 20);
  bitmap("app_skin.bmp", app);
  Canvas sync(40, 20, kMagenta);
  DrawSyncDisc(sync, 0, 0, 20, kGreen);
  DrawSyncDisc(sync, 20, 0, 20, kGrey);
  bitmap("sync_skin.bmp", sync);
  bitmap("quick_switch_panel.bmp", QuickSwitchPanel());
  bitmap("popup_background.bmp", PopupBackground());
  bitmap("notifications.bmp", NotificationPicture());
  bitmap("bar_ok.bmp", BarPicture('o'));
  bitmap("bar_cancel.bmp", BarPicture('c'));
  bitmap("bar_help.bmp", BarPicture('h'));
  bitmap("bar_next.bmp", BarPicture('n'));
  bitmap("bar_previous.bmp", BarPicture('p'));
  bitmap("bar_selection_order.bmp", BarPicture('s'));

  ok = WriteBmp(out / "skins" / "TriluneDefault.bmp", Skin(36, 0x2850A0, 0x5078C8, 0xE08C1E, 0xF8C050)) && ok;
  ok = WriteBmp(out / "skins" / "TriluneSlim.bmp", Skin(20, 0x505050, 0x787878, 0x2A8C2A, 0x58C058)) && ok;
  ok = WriteBmp(out / "skins" / "TrilunePellwick.bmp", MarkerSkin(32)) && ok;

  if (!ok) std::fprintf(stderr, "trilune-draw-art: could not write every picture under %s\n", argv[1]);
  return ok ? 0 : 1;
}
