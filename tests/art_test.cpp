// The checked-in pictures are exactly what the art generator draws, so they
// can be re-made from the source; and the skins keep the strip format the
// plug-in and the settings program cut them by.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  int v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

TEST(Art, CheckedInPicturesAreWhatTheGeneratorDraws) {
  fs::path out = fs::temp_directory_path() / ("trilune-art-" + std::to_string(std::random_device{}()));
  fs::remove_all(out);
  std::string command = std::string(TRILUNE_BIN_DIR) + "/trilune-draw-art '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  fs::path art = fs::path(TRILUNE_SOURCE_DIR) / "art";
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), out);
    EXPECT_EQ(Bytes(entry.path()), Bytes(art / relative)) << relative << " differs from what the generator draws";
    ++compared;
  }
  for (const auto& entry : fs::recursive_directory_iterator(art)) {
    std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".bmp" || ext == ".ico")) {
      EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), art)))
          << entry.path() << " is not drawn by the generator";
    }
  }
  EXPECT_GT(compared, 20);
  fs::remove_all(out);
}

TEST(Art, SkinsAreTenFortyPixelImagesOnMagenta) {
  fs::path skins = fs::path(TRILUNE_SOURCE_DIR) / "art" / "skins";
  std::vector<int> heights;
  for (const char* name : {"TriluneDefault.bmp", "TriluneSlim.bmp", "TrilunePellwick.bmp"}) {
    auto b = Bytes(skins / name);
    ASSERT_GT(b.size(), 54u) << name;
    EXPECT_EQ(Le(b, 0, 2), 0x4D42) << name;
    EXPECT_EQ(Le(b, 18, 4), 400) << name;
    EXPECT_EQ(Le(b, 28, 2), 24) << name;
    heights.push_back(Le(b, 22, 4));
    // The bottom-left pixel is a rounded corner: the transparent colour.
    size_t pixels = size_t(Le(b, 10, 4));
    EXPECT_EQ((std::vector<int>{b[pixels], b[pixels + 1], b[pixels + 2]}), (std::vector<int>{0xFF, 0x00, 0xFF})) << name;
  }
  EXPECT_EQ(heights[1], 20) << "one skin is 20 pixels high";
  for (int h : heights) EXPECT_LE(h, 36) << "the selection dialogs leave room for skins up to 36 pixels high";
}

}  // namespace
