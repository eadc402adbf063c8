// Whole files read as the game's lists are: every byte kept, across the
// reader's buffer boundary, and a missing file told apart from an empty one.
#include <gtest/gtest.h>

#include <string>

#include "engine/file_text.hpp"
#include "support/temp_dir.hpp"

namespace mv {
namespace {

TEST(ReadFileText, KeepsEveryByteAndTellsMissingFromEmpty) {
  test::TempDir dir;
  std::string big(20000, 'x');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>(i % 256);  // NULs and high bytes too
  const std::string cases[] = {"", "{}\n", std::string("a\0b\r\n", 5), std::string(8192, 'y'), big};
  for (const std::string& content : cases) {
    dir.write("f", content);
    const auto got = readFileText(dir.file("f"));
    ASSERT_TRUE(got.has_value()) << content.size();
    EXPECT_EQ(*got, content) << content.size();
  }
  EXPECT_FALSE(readFileText(dir.file("missing")).has_value());
  EXPECT_FALSE(readFileText(dir.path()).has_value());  // a folder is not a file
}

}  // namespace
}  // namespace mv
