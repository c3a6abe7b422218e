// Checks the delivered help file against the screens that show it: every
// topic code has one topic, each line fits the narrowest screen that shows
// it, and each topic fits the help pages of every module that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/error_codes.h"

namespace {

// The screen a module shows its help on, and its help page length (20 less
// the module's page offset).
struct ModuleScreen {
  std::string_view name;
  int columns;
  int linesPerPage;
};

constexpr ModuleScreen kModules[] = {
    {"START", 80, 20},    {"MAIN", 80, 20},     {"WHERE", 40, 13},  {"WHAT", 80, 12},    {"SEASON1", 80, 12},
    {"SEASON2", 80, 12},  {"PLOTMENU", 80, 20}, {"HOW", 80, 19},    {"PLOTGFX", 40, 14}, {"PLOTTEXT", 40, 19},
    {"PLOTEDIT", 40, 19}, {"CHART", 80, 20},    {"DIMTAB", 80, 14}, {"LAYTAB", 80, 14},  {"DAYTAB", 80, 14},
};

// Widest line allowed on each screen, so that no line wraps.
constexpr int kWidthOn40Columns = 38;
constexpr int kWidthOn80Columns = 76;
// A topic shorter than this is no real help.
constexpr std::size_t kMinLines = 5;

struct TopicCase {
  std::string_view code;
  std::vector<std::string_view> shownBy;
  // Page prompts expected in each module that shows the topic: one for the
  // main menu topic, which is longer than a page; none for the others.
  int pagePrompts;
};

std::ostream& operator<<(std::ostream& os, const TopicCase& c) { return os << c.code; }

const std::vector<TopicCase>& TopicCases() {
  static const std::vector<TopicCase> cases = {
      {"HH", {"START"}, 0},
      {"MM", {"MAIN"}, 1},
      {"GN", {"WHERE", "WHAT", "SEASON1", "HOW"}, 0},
      {"GL", {"WHERE"}, 0},
      {"GW", {"WHERE"}, 0},
      {"OR", {"WHERE"}, 0},
      {"RD", {"WHERE"}, 0},
      {"RG", {"WHERE", "SEASON2", "DAYTAB"}, 0},
      {"FS", {"WHERE"}, 0},
      {"MN", {"WHERE", "WHAT", "SEASON2", "DIMTAB", "LAYTAB", "DAYTAB"}, 0},
      {"DN", {"WHERE", "WHAT", "SEASON2", "DIMTAB", "LAYTAB", "DAYTAB"}, 0},
      {"CH", {"WHAT", "SEASON2", "DIMTAB", "LAYTAB", "DAYTAB"}, 0},
      {"SL", {"WHAT", "SEASON2", "PLOTTEXT", "DIMTAB", "LAYTAB", "DAYTAB"}, 0},
      {"SE", {"SEASON2"}, 0},
      {"HT", {"PLOTMENU"}, 0},
      {"RC", {"HOW"}, 0},
      {"PN", {"HOW"}, 0},
      {"OP", {"PLOTGFX"}, 0},
      {"RS", {"PLOTGFX"}, 0},
      {"NM", {"PLOTGFX"}, 0},
      {"HD", {"PLOTGFX"}, 0},
      {"HM", {"PLOTGFX"}, 0},
      {"HA", {"PLOTGFX"}, 0},
      {"PS", {"PLOTTEXT"}, 0},
      {"PL", {"PLOTTEXT"}, 0},
      {"PW", {"PLOTTEXT", "PLOTEDIT"}, 0},
      {"WF", {"PLOTTEXT", "PLOTEDIT"}, 0},
      {"LF", {"PLOTTEXT", "PLOTEDIT"}, 0},
      {"SP", {"PLOTTEXT"}, 0},
      {"CT", {"CHART"}, 0},
      {"NV", {"DIMTAB", "LAYTAB", "DAYTAB"}, 0},
  };
  return cases;
}

const ModuleScreen* FindModule(std::string_view name) {
  for (const ModuleScreen& m : kModules) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// The help file as the modules see it: its bytes and its items.
struct HelpFile {
  std::string bytes;
  std::vector<std::string> items;
  std::string failure;  // empty when the file was read whole
};

const HelpFile& Help() {
  static const HelpFile help = [] {
    HelpFile h;
    plot::Disk disk(PLOT_SOURCE_DATA_DIR, PLOT_SOURCE_DATA_DIR);
    if (int err = disk.ReadAll("A:HELP.GT", &h.bytes)) {
      h.failure = "reading the bytes failed with code " + std::to_string(err);
      return h;
    }
    plot::InputFile file;
    if (int err = disk.OpenInput("A:HELP.GT", &file)) {
      h.failure = "opening failed with code " + std::to_string(err);
      return h;
    }
    std::string item;
    int err = 0;
    while ((err = file.ReadItem(&item)) == plot::kOk) h.items.push_back(item);
    if (err != plot::kErrInputPastEnd) h.failure = "reading failed with code " + std::to_string(err);
    file.Close();
    return h;
  }();
  return help;
}

bool IsHeader(const std::string& item) { return !item.empty() && item[0] == '='; }

// The lines the help viewer shows for a code: the items after the first
// header whose second and third characters are the code, up to the next
// header or the end of the file.
std::vector<std::string> TopicLines(const std::vector<std::string>& items, std::string_view code) {
  std::vector<std::string> lines;
  bool found = false;
  for (const std::string& item : items) {
    if (IsHeader(item)) {
      if (found) break;
      found = item.size() >= 3 && std::string_view(item).substr(1, 2) == code;
      continue;
    }
    if (found) lines.push_back(item);
  }
  return lines;
}

int HeaderCount(const std::vector<std::string>& items, std::string_view code) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const std::string& item) {
    return IsHeader(item) && item.size() >= 3 && std::string_view(item).substr(1, 2) == code;
  }));
}

// Page prompts the viewer shows for a topic: its line counter starts at 1,
// grows before each line is written, and past the page limit the prompt
// comes and the counter starts again at 1.
int PagePrompts(std::size_t lineCount, int linesPerPage) {
  int counter = 1;
  int prompts = 0;
  for (std::size_t i = 0; i < lineCount; ++i) {
    ++counter;
    if (counter > linesPerPage) {
      ++prompts;
      counter = 1;
    }
  }
  return prompts;
}

std::vector<std::string> PhysicalLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(HelpFile, IsPlainAsciiWithCrLfLineEnds) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  ASSERT_FALSE(help.bytes.empty());
  for (std::size_t i = 0; i < help.bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(help.bytes[i]);
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < help.bytes.size() && help.bytes[i + 1] == '\n') << "bare CR at byte " << i;
    } else if (c == '\n') {
      ASSERT_TRUE(i > 0 && help.bytes[i - 1] == '\r') << "bare LF at byte " << i;
    } else {
      ASSERT_TRUE(c >= 32 && c <= 126) << "byte " << i << " is " << static_cast<int>(c);
    }
  }
  EXPECT_EQ(help.bytes.substr(help.bytes.size() - 2), "\r\n") << "the last line has no line end";
}

// Each line of the file must come back from the item reader as exactly one
// item, the display line: a line holding a comma, leading blanks or a blank
// line only is quoted whole, and no line holds a stray quote.
TEST(HelpFile, EachLineReadsBackAsOneItem) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  std::vector<std::string> expected;
  int lineNumber = 0;
  for (const std::string& line : PhysicalLines(help.bytes)) {
    ++lineNumber;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;  // an empty line gives no item
    const std::string text = line.substr(first);
    if (text[0] == '"') {
      EXPECT_GE(text.size(), 2u) << "line " << lineNumber;
      EXPECT_EQ(text.find('"', 1), text.size() - 1) << "line " << lineNumber << " must be one quoted item: " << line;
      expected.push_back(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0));
    } else {
      EXPECT_EQ(text.find(','), std::string::npos) << "line " << lineNumber << " has a comma outside quotes: " << line;
      EXPECT_EQ(text.find('"'), std::string::npos) << "line " << lineNumber << " has a quote inside: " << line;
      EXPECT_NE(text.back(), ' ') << "line " << lineNumber << " ends in a blank: " << line;
      expected.push_back(text);
    }
  }
  ASSERT_EQ(help.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(help.items[i], expected[i]) << "item " << i + 1;
  }
}

// A header whose code no module asks for is text nobody can see, and a text
// line that begins with "=" would end its topic early.
TEST(HelpFile, HeadersNameOnlyTopicsInUse) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  ASSERT_FALSE(help.items.empty());
  EXPECT_TRUE(IsHeader(help.items.front())) << "text before the first topic: " << help.items.front();
  for (const std::string& item : help.items) {
    if (!IsHeader(item)) continue;
    ASSERT_GE(item.size(), 3u) << item;
    const std::string_view code = std::string_view(item).substr(1, 2);
    const bool known =
        std::any_of(TopicCases().begin(), TopicCases().end(), [&](const TopicCase& c) { return c.code == code; });
    EXPECT_TRUE(known) << "topic " << item << " is shown by no module";
  }
}

class HelpTopic : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopic, IsInTheFileOnceWithRealText) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  EXPECT_EQ(HeaderCount(help.items, GetParam().code), 1);
  const std::vector<std::string> lines = TopicLines(help.items, GetParam().code);
  EXPECT_GE(lines.size(), kMinLines);
  std::size_t blankLines = 0;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(' ') == std::string::npos) ++blankLines;
  }
  EXPECT_LT(blankLines * 3, lines.size()) << "mostly empty lines";
}

TEST_P(HelpTopic, LinesFitTheNarrowestScreen) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  int narrowest = 80;
  for (std::string_view name : GetParam().shownBy) {
    const ModuleScreen* module = FindModule(name);
    ASSERT_NE(module, nullptr) << name;
    narrowest = std::min(narrowest, module->columns);
  }
  const std::size_t width = narrowest == 40 ? kWidthOn40Columns : kWidthOn80Columns;
  for (const std::string& line : TopicLines(help.items, GetParam().code)) {
    EXPECT_LE(line.size(), width) << "on a " << narrowest << "-column screen: " << line;
  }
}

TEST_P(HelpTopic, FitsThePagesOfEveryModuleShowingIt) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  const std::size_t count = TopicLines(help.items, GetParam().code).size();
  ASSERT_GT(count, 0u);
  for (std::string_view name : GetParam().shownBy) {
    const ModuleScreen* module = FindModule(name);
    ASSERT_NE(module, nullptr) << name;
    EXPECT_EQ(PagePrompts(count, module->linesPerPage), GetParam().pagePrompts)
        << count << " lines in " << name << " at " << module->linesPerPage << " lines a page";
    // A topic that fills its last page exactly ends with a prompt before an
    // empty page.
    EXPECT_NE(count % static_cast<std::size_t>(module->linesPerPage), 0u)
        << count << " lines leave an empty last page in " << name;
  }
}

// Words that name something only some screens have: a menu line, or a rule
// of one closing screen. A topic may use them only when every module that
// shows it has that thing, so no help tells of a line or a rule that the
// screen it is shown on lacks.
struct ScreenFeature {
  std::string_view words;
  std::vector<std::string_view> modules;  // the modules whose screens have it
};

const ScreenFeature kScreenFeatures[] = {
    {"Change regions", {"DAYTAB"}},  // a line of the dates chart's menu
    {"All Done", {"WHERE"}},         // the last line of the revise menu
    {"in capitals", {"DIMTAB"}},     // the one closing screen that takes MORE only in capitals
};

TEST_P(HelpTopic, SpeaksOnlyOfWhatItsScreensHave) {
  const HelpFile& help = Help();
  ASSERT_EQ(help.failure, "");
  // Words may run over a line end.
  std::string text;
  for (const std::string& line : TopicLines(help.items, GetParam().code)) text += line + " ";
  for (const ScreenFeature& feature : kScreenFeatures) {
    if (text.find(feature.words) == std::string::npos) continue;
    for (std::string_view name : GetParam().shownBy) {
      EXPECT_NE(std::find(feature.modules.begin(), feature.modules.end(), name), feature.modules.end())
          << "\"" << feature.words << "\" is shown in " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, HelpTopic, ::testing::ValuesIn(TopicCases()),
                         [](const ::testing::TestParamInfo<TopicCase>& topic) {
                           return std::string(topic.param.code);
                         });

}  // namespace
