// Staged outputs: a run that ends in failure leaves every earlier file as
// it was and no staging file; a run that succeeds moves each into place.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/outputs.h"
#include "test_files.h"

namespace {

std::string read_file(const std::string &path) {
  FILE *stream = std::fopen(path.c_str(), "r");
  if (!stream) return "<missing>";
  std::string text;
  int c;
  while ((c = std::getc(stream)) != EOF) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

void write_file(const std::string &path, const char *text) {
  FILE *stream = std::fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  std::fputs(text, stream);
  std::fclose(stream);
}

std::vector<std::string> names_in(const std::string &directory) {
  std::vector<std::string> names;
  if (DIR *listing = opendir(directory.c_str())) {
    while (const dirent *entry = readdir(listing))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A directory of its own for each test, inside the test program's, named
// for the test so that a death test's child run anew finds the same one.
std::string test_directory() {
  std::string path =
      test_files::directory() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
  mkdir(path.c_str(), 0700);
  return path;
}

// Opens both outputs, writes new texts, and ends the run with `status'.
[[noreturn]] void run_writing(const std::string &first, const std::string &second, int status) {
  std::fputs("new first\n", open_output(first));
  std::fputs("new second\n", open_output(second));
  finish(status);
}

TEST(StagedOutputDeathTest, FailedRunLeavesEveryEarlierFileAndNoStagingFile) {
  std::string directory = test_directory();
  std::string first = directory + "/g.out", second = directory + "/g.h";
  write_file(first, "old first\n");
  EXPECT_EXIT(run_writing(first, second, 1), testing::ExitedWithCode(1), "");
  EXPECT_EQ(read_file(first), "old first\n");
  EXPECT_EQ(names_in(directory), std::vector<std::string>{"g.out"});
}

TEST(StagedOutputDeathTest, SuccessfulRunMovesEveryOutputIntoPlace) {
  std::string directory = test_directory();
  std::string first = directory + "/g.out", second = directory + "/g.h";
  write_file(first, "old first\n");
  chmod(first.c_str(), 0640);
  EXPECT_EXIT(run_writing(first, second, 0), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(first), "new first\n");
  EXPECT_EQ(read_file(second), "new second\n");
  EXPECT_EQ(names_in(directory), (std::vector<std::string>{"g.h", "g.out"}));
  // The replaced file keeps its mode.
  struct stat status;
  ASSERT_EQ(stat(first.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(StagedOutputDeathTest, OutputInMissingDirectoryIsAnOpenFailure) {
  std::string missing = test_directory() + "/none/g.out";
  EXPECT_EXIT(open_output(missing), testing::ExitedWithCode(2),
              "^quarn file open: .*/none/g.out: No such file or directory\n$");
}

TEST(TemporaryDirectoryTest, FollowsTmpdirWithoutTrailingSlashes) {
  struct row {
    const char *tmpdir;  // nullptr: unset
    const char *expected;
  };
  const row rows[] = {
      {"/var/spool/q", "/var/spool/q"},
      {"/var/spool/q//", "/var/spool/q"},
      {"/", ""},  // "/" + "acXXXXXX" still names a file at the root
      {"", "/tmp"},
      {nullptr, "/tmp"},
  };
  const char *saved = std::getenv("TMPDIR");
  std::string kept = saved ? saved : "";
  for (const row &r : rows) {
    if (r.tmpdir)
      setenv("TMPDIR", r.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    EXPECT_EQ(temporary_directory(), r.expected) << (r.tmpdir ? r.tmpdir : "(unset)");
  }
  if (saved)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
