// A layout edited in PLOTGFX or PLOTEDIT and saved, and the chosen
// vegetables that PLOTSYNC then writes from it: what the gardener plants is
// what the editor was left with.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "tests/support/module_test.h"
#include "tests/support/system_modules.h"

namespace plot {
namespace {

// BEANS: 10 row feet a person, 10 units a hundred feet; CARROTS 10 and 1.
const char* const kChart =
    "BEANS, 10 , 10 ,LB, 1 , 18 , 3 \r\n"
    "CARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n";
const char* const kWide = " 999 , 999 ,1, 1 , 3 , 4 \r\n";
const char* const kSmall = " 50 , 25.4 ,1, 1 , 3 , 4 \r\n";

struct Edit {
  const char* what;
  const char* editor;
  const char* description;
  const char* layout;
  std::string keys;  // typed as the editor asks, a line or a key at a time
  const char* saved;
  const char* chosen;
};

void Type(HeadlessPc& pc, const std::string& keys) {
  // "\n" parts the answers; each goes in when the module asks.
  std::size_t from = 0;
  while (from <= keys.size()) {
    const std::size_t end = keys.find('\n', from);
    const std::string part = keys.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!part.empty()) pc.KeysWhenAsked(part);
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

TEST(LayoutEdits, WhatTheEditorSavesPlotsyncPlans) {
  const Edit edits[] = {
      // A bed from 900 to 999 feet, at the east edge of the garden.
      {"PLOTGFX, another bed deleted", "PLOTGFX", kWide,
       "CARROTS, 0 , 100 , 0 , 100 , 3 \r\nBEANS, 900 , 999 , 0 , 100 , 3 \r\n", "D\nCARROTS\r\nF",
       "BEANS, 900 , 999 , 0 , 100 , 3 \r\n", "BEANS, 30 , 29 , 297 ,N\r\n"},
      // The only bed's lower right corner past the frame's east edge: 999.
      {"PLOTGFX, the only bed stretched to the east edge", "PLOTGFX", kWide, "BEANS, 800 , 950 , 0 , 100 , 3 \r\n",
       "M\nBEANS\r\n/\n6\n6\n/\n\r\nX\r\nF", "BEANS, 800 , 999 , 0 , 100 , 3 \r\n", "BEANS, 60 , 59 , 597 ,N\r\n"},
      // Five sections of 200 feet and five pages of 200; the first page
      // chosen.
      {"PLOTEDIT, another block deleted", "PLOTEDIT", kWide,
       "CARROTS, 0 , 100 , 0 , 100 , 3 \r\nBEANS, 900 , 999 , 0 , 100 , 3 \r\n",
       "M\r\n45\r\n200\r\n200\r\nY\r\nD\r\n1\r\nF\r\nF\r", "BEANS, 900 , 999 , 0 , 100 , 3 \r\n",
       "BEANS, 30 , 29 , 297 ,N\r\n"},
      // ESC at the option prompt after a delete: the save test, then PLOTSYNC.
      {"PLOTGFX, ESC after a delete", "PLOTGFX", kSmall,
       "BEANS, 0 , 15 , 0 , 4 , 2 \r\nCARROTS, 0 , 15 , 6 , 10 , 4 \r\n", "D\nCARROTS\r\n" + kEsc,
       "BEANS, 0 , 15 , 0 , 4 , 2 \r\n", "BEANS, 4 , 3 , 30 ,N\r\n"},
      // CARROTS is shown from 12.9 feet; untouched, its row feet are worked
      // out from 12.9375: (17.5 - 12.9375) x 2.
      {"PLOTGFX, one bed deleted, the other untouched", "PLOTGFX", kSmall,
       "BEANS, 0 , 15 , 0 , 4 , 2 \r\nCARROTS, 12.9375 , 17.5 , 6.0625 , 10.0625 , 2 \r\n", "D\nBEANS\r\nF",
       "CARROTS, 12.9375 , 17.5 , 6.0625 , 10.0625 , 2 \r\n", "CARROTS, 1 , .09 , 9.125 ,N\r\n"},
  };
  for (const Edit& e : edits) {
    HeadlessPc pc;
    pc.WriteFile("GNAME.GT", "HOME\r\n");
    pc.WriteFile("HOME.WHR", e.description);
    pc.WriteFile("HOME.HOW", e.layout);
    pc.WriteFile("HOME.WHT", "PEAS, 2 , 1 , 20 ,N\r\n");
    pc.WriteFile("VGDIMTAB.GT", kChart);
    Type(pc, e.keys);
    RunResult r = pc.Run(e.editor, SystemModuleMain(e.editor));
    ASSERT_TRUE(r.handedOver) << e.what;
    ASSERT_EQ(r.target, "PLOTSYNC") << e.what;
    EXPECT_EQ(pc.ReadFile("HOME.HOW"), e.saved) << e.what;
    r = pc.Run("PLOTSYNC", SystemModuleMain("PLOTSYNC"));
    EXPECT_EQ(r.target, "MAIN") << e.what;
    EXPECT_EQ(pc.ReadFile("HOME.WHT"), e.chosen) << e.what;
  }
}

}  // namespace
}  // namespace plot
