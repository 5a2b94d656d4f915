// Files of the unit tests: all of them live in one directory of this test
// program under TMPDIR (else /tmp), which is removed, with whatever it
// holds, when the program ends. So a test that stops half-way, and a death
// test whose child ends by exit() or abort() before it could clean up,
// leave nothing behind.
#pragma once

#include <cstdio>
#include <string>

namespace test_files {

// The directory of this run's files. A death test's child, forked or run
// anew, uses the directory of the program that started it.
const std::string &directory();
// A fresh empty file in the directory; returns its path.
std::string make_file(const char *stem);
// A stream ("w+") on a fresh file in the directory that has no name: the
// file goes when the stream is closed (tmpfile(), but under TMPDIR).
FILE *open_stream();

}  // namespace test_files
