/*
 * Checks the file helpers against a real scratch directory, which the fixture creates before each
 * test and removes after it, and the path helpers on plain text.
 */
#include <common/files.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("kit_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Files, SizeAndExistence) {
  auto const file = (dir_ / "f.bin").string();
  // The temporary stream closes at the end of the statement, so all five bytes are on disk before
  // the size is read.
  std::ofstream(file) << "12345";
  EXPECT_EQ(file_size(file.c_str()), 5u);
  EXPECT_TRUE(exists(file.c_str()));
  EXPECT_TRUE(exists(dir_.string().c_str()));

  auto const missing = (dir_ / "missing").string();
  // A missing file gives 0, just like an empty one; only exists tells them apart.
  EXPECT_EQ(file_size(missing.c_str()), 0u);
  EXPECT_FALSE(exists(missing.c_str()));
}

TEST_F(Files, ExistsNeverThrowsOnUnreadablePaths) {
  std::string const too_long(10000, 'a');
  EXPECT_FALSE(exists(too_long.c_str()));
  EXPECT_EQ(file_size(too_long.c_str()), 0u);
}

TEST_F(Files, CreateDirectoriesReportsWhetherItCreated) {
  auto const nested = (dir_ / "a" / "b" / "c").string();
  EXPECT_TRUE(create_directories(nested));
  // False means there was nothing to create; a real failure throws, as the next test shows.
  EXPECT_FALSE(create_directories(nested));
  EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(Files, CreateDirectoriesThrowsOnFailure) {
  auto const file = (dir_ / "plain").string();
  std::ofstream(file) << "x";
  EXPECT_THROW(create_directories(file + "/sub"), fs::filesystem_error);
}

TEST(PathText, ParentAbsoluteAndMakePath) {
  EXPECT_EQ(parent_path("a/b/c.txt"), "a/b");
  EXPECT_EQ(parent_path("c.txt"), "");
  EXPECT_EQ(makePath("x/y").string(), "x/y");
  EXPECT_EQ(abspath("rel"), (fs::current_path() / "rel").string());
  EXPECT_EQ(abspath("/abs/p"), "/abs/p");
}
