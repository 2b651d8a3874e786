// The record-file format: what a line parses into, what the typed getters
// accept, and that every malformed input is refused with its path, line and
// a reason that says how to fix it.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay/data/DataError.h"
#include "gameplay/data/RecordFile.h"
#include "platform/engine/DiskFileSource.h"

namespace curbside {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Feeds literal text and small temporary files to RecordFile, then checks either the records that
// come back or the DataError that is thrown. Accepted input gets direct tests, while refused input
// sits in a table of BadInput rows that share one parameterised body. In that body the keyword of
// a row's last record picks the getter to call, so a row's text decides how far it gets: a syntax
// error is thrown by Parse, a bad value by the getter, and both land in the same catch. The last
// test goes through the disk, covering failures that arise before any line is read.
TEST(RecordFileTest, LinesBecomeRecordsWithTheirLineNumbers) {
  const std::string text =
      "\xEF\xBB\xBF# comment line\r\n"
      "\n"
      "level number=3 name=\"Cone \\\"Alley\\\" \\\\ 3\" time=75   # trailing comment\r\n"
      "\t checkpoint\tpos=0,1.5,-12.5e1 yaw=90 flag=true tag=F1\n"
      "finish";
  RecordFile file = RecordFile::Parse(text, "mem.txt");
  // Asserted rather than expected, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(file.records().size(), 3u);
  const Record& level = file.records()[0];
  EXPECT_EQ(level.keyword(), "level");
  EXPECT_EQ(level.line(), 3);
  EXPECT_EQ(level.path(), "mem.txt");
  EXPECT_EQ(level.String("name"), "Cone \"Alley\" \\ 3");
  EXPECT_EQ(level.Int("number"), 3);
  EXPECT_DOUBLE_EQ(level.Number("time"), 75.0);
  EXPECT_FALSE(level.Has("reward"));

  const Record& cp = file.records()[1];
  EXPECT_EQ(cp.line(), 4);
  // -12.5e1 is -125, and all three components are exact in a float, so plain equality is enough.
  EXPECT_EQ(cp.Vec3("pos"), glm::vec3(0.0f, 1.5f, -125.0f));
  EXPECT_TRUE(cp.Bool("flag"));
  EXPECT_EQ(cp.String("tag"), "F1");
  EXPECT_EQ(file.records()[2].keyword(), "finish");
  EXPECT_EQ(file.records()[2].line(), 5);
  EXPECT_TRUE(file.records()[2].fields().empty());
}

TEST(RecordFileTest, OptionalGettersFallBackOnlyWhenTheKeyIsAbsent) {
  RecordFile file = RecordFile::Parse("car speed=+12 list=9,1-3,2 off=false", "mem.txt");
  const Record& r = file.records()[0];
  // The default differs from the stored value, so a getter that wrongly fell back would return 60
  // instead of 12. The leading plus sign is accepted.
  EXPECT_DOUBLE_EQ(r.Number("speed", 60.0), 12.0);
  EXPECT_DOUBLE_EQ(r.Number("missing", 60.0), 60.0);
  EXPECT_EQ(r.Vec3("missing", glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3));
  EXPECT_EQ(r.String("missing", "x"), "x");
  EXPECT_FALSE(r.Bool("off", true));
  // Ranges are expanded, then the result is sorted and freed of duplicates: 9,1-3,2 gives
  // 9,1,2,3,2 and ends as 1,2,3,9.
  EXPECT_EQ(r.IntList("list", 1, 10), (std::vector<int>{1, 2, 3, 9}));
  EXPECT_TRUE(r.IntList("missing", 1, 10).empty());
  // A present but malformed value is an error even where a default exists.
  EXPECT_THROW(r.Number("off", 1.0), DataError);
}

struct BadInput {
  const char* name;
  // An owning string, since two rows build their text at run time from the parser's size limits.
  std::string text;
  std::string expected;  // the whole message, or its start
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class RecordFileRejectsTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(RecordFileRejectsTest, WithPathLineAndReason) {
  const BadInput& c = GetParam();
  try {
    // The path is only a label for the messages here; Parse reads nothing from disk.
    RecordFile file = RecordFile::Parse(c.text, "levels/bad.txt");
    // Lexically fine inputs fail in the getter the reader would call.
    const Record& r = file.records().back();
    if (r.keyword() == "vec") r.Vec3("pos");
    if (r.keyword() == "num") r.Number("time");
    // The bounds passed to the getters reappear in the expected messages, so changing one here
    // means changing its rows too.
    if (r.keyword() == "int") r.IntIn("number", 1, 99);
    if (r.keyword() == "flag") r.Bool("reverse");
    if (r.keyword() == "list") r.IntList("recommended", 1, 10);
    if (r.keyword() == "size") r.Size("size", 100.0);
    // Same getter as for vec, but this row leaves pos out, which gives the "add it" message
    // instead of "got".
    if (r.keyword() == "need") r.Vec3("pos");
    if (r.keyword() == "keys") r.AllowOnly({"pos", "size", "yaw"});
    if (r.keyword() == "kw" || r.keyword() == "chekpoint")
      r.FailUnknownKeyword({"checkpoint", "finish"});
    // Reached only when neither Parse nor the chosen getter threw, which also catches a new row
    // whose keyword has no branch above.
    FAIL() << "accepted: " << c.name;
  } catch (const DataError& e) {
    // A prefix match lets a row stop before the advice at the end of a long message.
    EXPECT_THAT(e.what(), StartsWith(c.expected)) << c.name;
    EXPECT_EQ(e.path(), "levels/bad.txt");
  }
}

// Columns count from 1: in the control character row "road" fills columns 1 to 4, so the bad byte
// is in column 5. The two limit rows exceed their limit by one byte, '#' plus 4096 letters making
// 4097. The whole-file message carries no line number.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordFileRejectsTest,
    ::testing::Values(
        BadInput{"vector of two numbers", "\nvec pos=1,2",
                 "levels/bad.txt:2: vec needs pos=x,y,z (three numbers), got 'pos=1,2'"},
        BadInput{"vector of four numbers", "vec pos=1,2,3,4",
                 "levels/bad.txt:1: vec needs pos=x,y,z (three numbers), got 'pos=1,2,3,4'"},
        BadInput{"not a number", "num time=6o",
                 "levels/bad.txt:1: num needs time=a number, got 'time=6o'"},
        BadInput{"nan", "vec pos=nan,0,0",
                 "levels/bad.txt:1: vec needs pos=x,y,z (three numbers), got 'pos=nan,0,0'; nan "
                 "and infinite values are not numbers here"},
        BadInput{"infinity", "num time=inf",
                 "levels/bad.txt:1: num needs time=a number, got "
                 "'time=inf'; nan and infinite"},
        BadInput{"overflowing double", "num time=1e999",
                 "levels/bad.txt:1: num needs time=a number, got 'time=1e999'; nan and infinite"},
        BadInput{"beyond the number limit", "num time=2e9",
                 "levels/bad.txt:1: num needs time=a number, got 'time=2e9'; numbers are limited"},
        BadInput{"quoted number", "num time=\"60\"",
                 "levels/bad.txt:1: num needs time=a number, got 'time=\"60\"'; numbers are "
                 "written without quotes"},
        BadInput{"fraction for a whole number", "int number=2.5",
                 "levels/bad.txt:1: int needs number=a whole number from 1 to 99, got "
                 "'number=2.5'"},
        BadInput{"whole number out of range", "int number=100",
                 "levels/bad.txt:1: int needs number=a whole number from 1 to 99"},
        BadInput{"bool spelled yes", "flag reverse=yes",
                 "levels/bad.txt:1: flag needs reverse=true or false, got 'reverse=yes'"},
        BadInput{"list range reversed", "list recommended=5-3",
                 "levels/bad.txt:1: list needs recommended=numbers and ranges such as 1-3,5 "
                 "(each from 1 to 10), got 'recommended=5-3'; a range runs from the lower"},
        BadInput{"list past its bound", "list recommended=1-2000000000",
                 "levels/bad.txt:1: list needs recommended=numbers and ranges"},
        BadInput{"zero size", "size size=1,0,1",
                 "levels/bad.txt:1: size needs size=x,y,z (three numbers above 0, at most 100)"},
        BadInput{"missing field", "need yaw=3",
                 "levels/bad.txt:1: need needs pos=x,y,z (three numbers); add it"},
        BadInput{"unknown key", "keys pos=1,2,3 szie=1,1,1",
                 "levels/bad.txt:1: keys has no key 'szie' (did you mean 'size'?); its keys are "
                 "pos, size, yaw"},
        BadInput{"unknown keyword", "\n\n# c\nkw",
                 "levels/bad.txt:4: unknown record 'kw'; this file knows checkpoint, finish"},
        BadInput{"misspelt keyword", "chekpoint",
                 "levels/bad.txt:1: unknown record 'chekpoint' "
                 "(did you mean 'checkpoint'?)"},
        BadInput{"field without =", "road pos 1,2,3",
                 "levels/bad.txt:1: road expects key=value fields, got 'pos'"},
        BadInput{"space after =", "road pos= 1,2,3",
                 "levels/bad.txt:1: pos= has no value; write pos=<value> without spaces"},
        BadInput{"key given twice", "road yaw=1 yaw=2",
                 "levels/bad.txt:1: road gives yaw= twice; keep one"},
        BadInput{"unterminated string", "level name=\"Open",
                 "levels/bad.txt:1: name= has no closing quote"},
        BadInput{"unknown escape", "level name=\"a\\n\"",
                 "levels/bad.txt:1: name= has an unknown "
                 "escape"},
        BadInput{"text glued to a string", "level name=\"a\"b=1",
                 "levels/bad.txt:1: name= has text right after its closing quote"},
        BadInput{"quote inside a word", "level name=a\"b",
                 "levels/bad.txt:1: name= has '\"' inside its value; quote the value"},
        BadInput{"keyword starting with a digit", "3d pos=1,2,3",
                 "levels/bad.txt:1: a record starts with a keyword (letters, digits, _), got '3d'"},
        BadInput{"control character", "road\x01 pos=1,2,3",
                 "levels/bad.txt:1: control character 0x01 in column 5"},
        BadInput{"invalid UTF-8", "ok\nlevel name=\"\xC3\x28\"",
                 "levels/bad.txt:2: invalid UTF-8 in column 13"},
        BadInput{"UTF-16 surrogate in UTF-8", "level name=\"\xED\xA0\x80\"",
                 "levels/bad.txt:1: invalid UTF-8"},
        BadInput{"overlong line", "ok\n#" + std::string(RecordFile::kMaxLineBytes, 'x'),
                 "levels/bad.txt:2: line is 4097 bytes long; lines are limited to 4096 bytes"},
        BadInput{"file over 1 MiB", std::string(RecordFile::kMaxBytes + 1, '\n'),
                 "levels/bad.txt: file is 1048577 bytes; data files are limited to 1048576"}),
    [](const ::testing::TestParamInfo<BadInput>& p) {
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique. "space after =" becomes "space_after__", so rows differing only in punctuation
      // would clash.
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(RecordFileTest, LoadNamesTheFileItCannotRead) {
  const std::string dir = ::testing::TempDir();
  const std::string missing = dir + "/no_such_level.txt";
  try {
    RecordFile::Load(cs::DiskFileSource(), missing);
    FAIL();
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open the file: it does not exist");
    EXPECT_EQ(e.line(), 0);
  }
  EXPECT_THROW(RecordFile::Load(cs::DiskFileSource(), dir), DataError);  // a directory

  const std::string big = dir + "/big_level.txt";
  {
    // The inner scope closes the stream, so the bytes are on disk before Load reads them.
    std::ofstream out(big, std::ios::binary);
    // One single line that breaks the line limit as well; the message expected below shows that
    // the file size is reported first. 1048576 + 10 gives 1048586.
    out << std::string(RecordFile::kMaxBytes + 10, '#');
  }
  try {
    RecordFile::Load(cs::DiskFileSource(), big);
    FAIL();
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("file is 1048586 bytes"));
  }
  std::filesystem::remove(big);

  const std::string good = dir + "/good_level.txt";
  {
    std::ofstream out(good, std::ios::binary);
    out << "a\nb x=1\n";
  }
  RecordFile file = RecordFile::Load(cs::DiskFileSource(), good);
  ASSERT_EQ(file.records().size(), 2u);
  // Each record carries the path given to Load, so later getter errors can name the file.
  EXPECT_EQ(file.records()[1].path(), good);
  std::filesystem::remove(good);
}

}  // namespace
}  // namespace curbside
