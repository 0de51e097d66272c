/*
 * Pins down how HCSVFile cuts text into rows and cells. A table of cases drives split on single
 * lines, and the file tests then load through openFile and read back by row and column. The header
 * line counts as row 0, and a further openFile on the same object adds to the rows it already
 * holds.
 */
#include <ostream>
#include <string>
#include <vector>

#include "Classes/HCSVFile.h"
#include "DataTestSupport.h"

namespace {

struct LineCase {
  const char* name;
  std::string line;
  std::vector<std::string> fields;
};

// GoogleTest finds this overload through argument-dependent look-up and prints the case name
// instead of a dump of the object's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Q stands for the double quote in the case texts, so the table reads like the rule.
std::string q(std::string s) {
  // Every capital Q is replaced, so a case text cannot use that letter for itself.
  for (char& c : s) {
    if (c == 'Q') c = '"';
  }
  return s;
}

class CsvLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLineTest, SplitsTheLineIntoItsFields) {
  const LineCase& c = GetParam();
  HCSVFile table(",");
  std::vector<std::string> fields;
  int count = table.split(fields, q(c.line));
  std::vector<std::string> expected;
  // Expected fields pass through q too, as they may contain quotes. In a,Qb,QQcQQQ,d the first
  // quote shields the comma, each doubled quote yields one quote and the last one closes the
  // field, giving b,QcQ.
  for (const std::string& f : c.fields) expected.push_back(q(f));
  EXPECT_EQ(fields, expected);
  EXPECT_EQ(count, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CsvLineTest,
    ::testing::Values(
        LineCase{"plain", "a,b,c", {"a", "b", "c"}},
        LineCase{"quoted_separator_and_doubled_quotes", "a,Qb,QQcQQQ,d", {"a", "b,QcQ", "d"}},
        LineCase{"text_after_closing_quote", "a,QbQx,c", {"a", "bx", "c"}},
        LineCase{"trailing_separator", "a,b,", {"a", "b", ""}},
        LineCase{"only_separators", ",,", {"", "", ""}},
        LineCase{"carriage_return_kept", "a,b\r", {"a", "b\r"}},
        LineCase{"unterminated_quote_runs_to_end", "a,Qb,c", {"a", "b,c"}},
        LineCase{"quote_at_line_end", "a,Q", {"a", ""}},
        LineCase{"quote_inside_plain_field", "aQb,c", {"aQb", "c"}},
        LineCase{"empty_quoted_field", "QQ,x", {"", "x"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

class CsvFileTest : public DataTest {};

TEST_F(CsvFileTest, BlankLinesOfALineFeedFileAreIgnored) {
  writeContent("t.csv", "h1,h2\n\n\na,b\n\nc,d\n");
  HCSVFile table(",");
  ASSERT_TRUE(table.openFile("t.csv"));
  // The header and two data lines are counted; the three blank lines leave no empty rows behind.
  EXPECT_EQ(table.getRowCount(), 3);
  EXPECT_EQ(table.getData(1, 1), "b");
  EXPECT_EQ(table.getData(2, 0), "c");
}

TEST_F(CsvFileTest, CrLfLinesKeepTheCarriageReturnAndABlankLineBecomesARow) {
  writeContent("t.csv", "h1,h2\r\na,b\r\n\r\nc,d\r\n");
  HCSVFile table(",");
  ASSERT_TRUE(table.openFile("t.csv"));
  // Lines end at the line feed alone, so the blank line still holds a carriage return. It survives
  // as a one-cell row and moves c,d to row 3.
  ASSERT_EQ(table.getRowCount(), 4);
  EXPECT_EQ(table.getData(1, 0), "a");
  EXPECT_EQ(table.getData(1, 1), "b\r");
  EXPECT_EQ(table.getData(2, 0), "\r");
  EXPECT_EQ(table.getData(3, 1), "d\r");
}

TEST_F(CsvFileTest, ShortRowsReadEmptyAndMaxColumnsIsTheWidestRow) {
  writeContent("t.csv", "a,b,c,d\nx\ny,z,\n");
  HCSVFile table(",");
  ASSERT_TRUE(table.openFile("t.csv"));
  EXPECT_EQ(table.getMaxColumns(), 4);
  EXPECT_EQ(table.getData(1, 0), "x");
  EXPECT_EQ(table.getData(1, 3), "");
  // The trailing separator creates a real but empty third cell. It reads just like an absent cell,
  // so getData cannot tell the two apart.
  EXPECT_EQ(table.getData(2, 2), "");
  EXPECT_EQ(table.getData(3, 0), "");   // row past the end
  EXPECT_EQ(table.getData(0, 99), "");  // column past the end
  EXPECT_EQ(table.getData(-1, 0), "");
  EXPECT_EQ(table.getData(0, -1), "");
}

TEST_F(CsvFileTest, AMissingFileFailsLeavesTheTableAndNamesTheFile) {
  writeContent("t.csv", "a,b\n");
  HCSVFile table(",");
  ASSERT_TRUE(table.openFile("t.csv"));
  EXPECT_FALSE(table.openFile("CSV/None.csv"));
  // The row loaded before the failed open is still there.
  EXPECT_EQ(table.getRowCount(), 1);
  EXPECT_TRUE(logged("CSV/None.csv"));
}

TEST_F(CsvFileTest, ASecondFileAppendsItsRows) {
  writeContent("a.csv", "1,2\n");
  writeContent("b.csv", "3,4,5\n");
  HCSVFile table(",");
  ASSERT_TRUE(table.openFile("a.csv"));
  ASSERT_TRUE(table.openFile("b.csv"));
  EXPECT_EQ(table.getRowCount(), 2);
  // The second file's only row becomes row 1, and its three cells raise the widest row from 2 to
  // 3.
  EXPECT_EQ(table.getData(1, 2), "5");
  EXPECT_EQ(table.getMaxColumns(), 3);
}

TEST(CsvStringSplit, DropsEmptyPieces) {
  std::vector<std::string> parts;
  HCSVFile::StringSplit("\n\na\n\nb\nc", parts, "\n");
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
