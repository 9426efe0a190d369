// A deliverable embeds its compiled resources by linking NAME_resources: the
// bytes it carries must be those of bin/NAME.res, to the last byte.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

extern "C" const unsigned char trilune_module_resources[];
extern "C" const unsigned long trilune_module_resources_size;

TEST(EmbeddedResources, AreTheBytesOfTheCompiledResourceFile) {
  std::ifstream file(std::string(TRILUNE_BIN_DIR) + "/TrilunePopup.res", std::ios::binary);
  ASSERT_TRUE(file) << "TrilunePopup.res is missing";
  std::vector<unsigned char> expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_GT(expected.size(), 32u);
  std::vector<unsigned char> embedded(trilune_module_resources,
                                      trilune_module_resources + trilune_module_resources_size);
  EXPECT_EQ(embedded, expected);
}
