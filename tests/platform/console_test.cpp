/*
 * Drives the console and keyboard of a simulated machine and checks what reaches its screen
 * memory, as text rows, attributes, pixels or raw bytes. A HeadlessPc owns the machine, and keys
 * are queued as a script before the call that reads them, since no one is there to type. Most
 * tests set a text or graphics mode before printing.
 */
#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(Probe, AnswersOnlyForPresentAdapters) {
  const struct {
    DisplayConfig config;
    bool colour, mono;
  } cases[] = {{DisplayConfig::Colour, true, false}, {DisplayConfig::Mono, false, true}, {DisplayConfig::Both, true, true}};
  for (const auto& c : cases) {
    HeadlessPc pc(c.config);
    Console& con = pc.pc().console;
    for (auto [segment, present] : {std::pair{kColourSegment, c.colour}, std::pair{kMonoSegment, c.mono}}) {
      const uint8_t before = con.Peek(segment, 10);
      con.Poke(segment, 10, 99);
      // A write reads back only where the adapter is present, which is how a program can tell
      // which displays the machine has.
      EXPECT_EQ(con.Peek(segment, 10) == 99, present);
      con.Poke(segment, 10, before);
    }
  }
}

TEST(Console, TextModeFollowsTheEquipmentByte) {
  HeadlessPc pc(DisplayConfig::Both);
  Console& con = pc.pc().console;
  con.TextMode();
  EXPECT_TRUE(con.MonoActive());
  // The mask 0xCF clears bits 4 and 5, which choose the display, and keeps the rest of the byte.
  // The new choice takes effect at the Width call that follows.
  con.Poke(kBiosDataSegment, kEquipmentOffset,
           static_cast<uint8_t>((con.Peek(kBiosDataSegment, kEquipmentOffset) & 0xCF) | kEquipmentVideo40x25Colour));
  con.Width(40);
  EXPECT_FALSE(con.MonoActive());
  EXPECT_EQ(con.Columns(), 40);
}

TEST(Console, PrintWrapsScrollsAndKeepsAFullLastRow) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  con.TextMode();
  con.Width(80);
  con.Colour(7, 1);
  con.Clear();
  // One corner, 78 bars and another corner make exactly 80 columns. Filling the last cell of row
  // 25 must not scroll the screen.
  std::string bottom = "╚";
  for (int i = 0; i < 78; ++i) bottom += "═";
  bottom += "╝";
  con.PrintAt(1, 1, "top");
  con.PrintAt(25, 1, bottom);
  EXPECT_EQ(pc.Row(1).substr(0, 3), "top");  // nothing scrolled
  EXPECT_EQ(pc.Row(25), bottom);
  // Background 1 is in the high four bits and foreground 7 in the low four.
  EXPECT_EQ(pc.Attr(25, 1), 0x17);

  con.Clear();
  for (int i = 1; i <= 30; ++i) con.PrintLine("line " + std::to_string(i));
  EXPECT_EQ(pc.Row(24).substr(0, 7), "       ");  // the cursor's new line is blank
  EXPECT_EQ(pc.Row(23).substr(0, 7), "line 30");
  EXPECT_EQ(pc.Row(1).substr(0, 6), "line 8");
}

// Leading blanks are dropped, a backspace on an empty line does nothing, and the up key adds no
// character. Escape ends the input and replaces what was typed. The line holds up to 255
// characters; one more is an error.
TEST(LineInput, EditsAndReturnsTheLine) {
  const struct {
    std::string keys;
    int error;
    std::string line;
  } cases[] = {
      {"abc\r", kOk, "abc"},
      {"   12\r", kOk, "12"},
      {"abx\bc\r", kOk, "abc"},
      {"\b\bz\r", kOk, "z"},
      {"ab\x1b", kOk, "\x1b"},
      {"\r", kOk, ""},
      {std::string("1") + kKeyUp + "2\r", kOk, "12"},
      {std::string(256, 'x') + "\r", kErrLineBufferOverflow, ""},
      {std::string(255, 'x') + "\r", kOk, std::string(255, 'x')},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.pc().console.TextMode();
    pc.Keys(c.keys);
    // The preset text shows that a failed input also clears the line.
    std::string line = "unchanged";
    EXPECT_EQ(pc.pc().console.LineInput("Garden:", &line), c.error);
    EXPECT_EQ(line, c.line);
  }
}

TEST(LineInput, ShowsThePromptWithQuestionMarkAndEcho) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  con.TextMode();
  con.Locate(9, 1);
  pc.Keys("Bob\r");
  std::string line;
  ASSERT_EQ(con.LineInput("Enter desired garden name:", &line), kOk);
  EXPECT_EQ(pc.Row(9).substr(0, 32), "Enter desired garden name:? Bob ");
  // Enter moves the cursor to the next row, so the second prompt appears on row 10. LineInputBare
  // adds no question mark.
  EXPECT_EQ(con.CursorRow(), 10);
  pc.Keys("x\r");
  ASSERT_EQ(con.LineInputBare("Press ENTER to continue", &line), kOk);
  EXPECT_EQ(pc.Row(10).substr(0, 25), "Press ENTER to continuex ");
}

TEST(Keyboard, F10BindingAndExtendedKeys) {
  HeadlessPc pc;
  pc.Keys(kKeyF10 + kKeyUp + "a");
  Keyboard& kb = pc.pc().keyboard;
  EXPECT_EQ(kb.Wait(), kKeyF10);
  // The F10 read before this call returned its own code; the one read after it returns the bound
  // text.
  kb.BindF10("X");
  pc.Keys(kKeyF10);
  EXPECT_EQ(kb.Wait(), kKeyUp);
  EXPECT_EQ(kb.Poll(), "a");
  EXPECT_EQ(kb.Poll(), "X");
  // With no keys left, Poll returns an empty string, while Wait throws because it would otherwise
  // never return.
  EXPECT_EQ(kb.Poll(), "");
  EXPECT_THROW(kb.Wait(), KeyScriptExhausted);
}

TEST(Graphics, PixelsLandInTheInterlacedLayout) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), kOk);
  // Four pixels share a byte, the leftmost in the top two bits, so colour 3 at x 0 gives 0xC0. Odd
  // rows start at 0x2000: x 5 is the second pixel of byte 1, and colour 2 there gives 0x20.
  con.Pset(0, 0, 3);
  con.Pset(5, 1, 2);
  EXPECT_EQ(pc.machine().colourMemory[0], 0xC0);
  EXPECT_EQ(pc.machine().colourMemory[0x2000 + 1], 0x20);
  EXPECT_EQ(con.Point(5, 1), 2);
  con.Line(0, 10, 9, 10, 1);
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(con.Point(x, 10), 1);
  con.Locate(12, 1);
  con.Print("1");
  EXPECT_EQ(pc.GraphicsRow(12).substr(0, 1), "1");
  EXPECT_EQ(con.RowText(12).substr(0, 1), "1");
  // Drawing over the character's own pixels keeps it; changing one of its
  // cell's pixels does not.
  con.Print("2");
  // Text row 12 covers y 88 to 95 and its second column starts at x 8, so this rewrites a pixel of
  // the "2" in the colour it already has. The later line at y 91 cuts through the "1".
  con.Pset(8, 88, con.Point(8, 88));
  EXPECT_EQ(pc.GraphicsRow(12).substr(0, 2), "12");
  con.Line(0, 91, 7, 91, 0);
  EXPECT_EQ(pc.GraphicsRow(12).substr(0, 2), " 2");

  HeadlessPc mono(DisplayConfig::Mono);
  EXPECT_EQ(mono.pc().console.GraphicsMode(), kErrIllegalFunctionCall);
}

}  // namespace
}  // namespace plot
