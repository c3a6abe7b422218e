/*
 * Drives the console and keyboard of a headless machine and checks what they leave in display
 * memory, on the text rows and at the cursor. Keys are queued before the call that reads them,
 * since no one is there to type while it waits. Each test builds its own machines, so nothing
 * carries over between tests. The cases run from finding the display adapters through text output
 * and line input to pixels and characters in graphics mode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/error_codes.h"
#include "platform/font8x8.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(Probe, AnswersOnlyForPresentAdapters) {
  const struct {
    DisplayConfig config;
    bool colour, mono;
  } cases[] = {
      {DisplayConfig::Colour, true, false}, {DisplayConfig::Mono, false, true}, {DisplayConfig::Both, true, true}};
  for (const auto& c : cases) {
    HeadlessPc pc(c.config);
    Console& con = pc.pc().console;
    for (auto [segment, present] : {std::pair{kColourSegment, c.colour}, std::pair{kMonoSegment, c.mono}}) {
      const uint8_t before = con.Peek(segment, 10);
      // A byte written to the segment reads back only where an adapter has memory. The old value
      // is put back afterwards, so the probe leaves the display as it was.
      con.Poke(segment, 10, 99);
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
  // The mask 0xCF clears bits 4 and 5, the video mode bits of the equipment byte, and keeps the
  // others. Width(40) must come after this for the console to move from the mono display to the
  // colour one.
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
  std::string bottom = "╚";
  for (int i = 0; i < 78; ++i) bottom += "═";
  bottom += "╝";
  // The bottom line is 1 + 78 + 1 = 80 characters, so it ends in the last column of the last row.
  // The wrap has to wait for a further character; wrapping at once would scroll "top" off row 1.
  con.PrintAt(1, 1, "top");
  con.PrintAt(25, 1, bottom);
  EXPECT_EQ(pc.Row(1).substr(0, 3), "top");  // nothing scrolled
  EXPECT_EQ(pc.Row(25), bottom);
  // Background 1 is in the high four bits and foreground 7 in the low four: 0x17.
  EXPECT_EQ(pc.Attr(25, 1), 0x17);

  con.Clear();
  for (int i = 1; i <= 30; ++i) con.PrintLine("line " + std::to_string(i));
  EXPECT_EQ(pc.Row(24).substr(0, 7), "       ");  // the cursor's new line is blank
  EXPECT_EQ(pc.Row(23).substr(0, 7), "line 30");
  EXPECT_EQ(pc.Row(1).substr(0, 6), "line 8");
}

// A run of one character printed at once leaves the screen, the cursor and
// the wrap waiting at the last column exactly as printing it one at a time
// does: from every kind of place, for short runs and runs of many screens.
TEST(Console, PrintRepeatedIsPrintOneAtATime) {
  const struct {
    int width;
    bool graphics;
    int row, column;  // where the run starts (after a line of other text above)
    // From column 70, 11 characters end exactly in column 80 and 10 stop one short. From the top,
    // 1920 characters fill 24 rows of 80, and 1921 is the first count that needs another.
    long count;
  } cases[] = {
      {80, false, 1, 1, 0},       {80, false, 1, 1, 1},     {80, false, 3, 70, 11},      {80, false, 3, 70, 10},
      {80, false, 1, 1, 80},      {80, false, 1, 1, 1920},  {80, false, 1, 1, 1921},     {80, false, 5, 7, 3000},
      {80, false, 24, 80, 2},     {80, false, 25, 1, 200},  {80, false, 25, 1, 25 * 80}, {80, false, 25, 5, 100000},
      {80, false, 12, 1, 521017}, {40, false, 2, 39, 5000}, {40, false, 24, 1, 40 * 24}, {40, true, 4, 3, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + (c.graphics ? " graphics" : "") + " at " + std::to_string(c.row) +
                 "," + std::to_string(c.column) + ", " + std::to_string(c.count));
    HeadlessPc once, each;
    for (HeadlessPc* pc : {&once, &each}) {
      Console& con = pc->pc().console;
      if (c.graphics) {
        con.GraphicsMode(true);
      } else {
        con.TextMode();
        con.Width(c.width);
        con.Colour(7, 1);
      }
      con.Clear();
      // Every row gets its own text, so a scroll by the wrong number of rows shows up in the
      // comparison.
      for (int row = 1; row <= 25; ++row) con.PrintAt(row, 1, "row " + std::to_string(row));
      con.Colour(14, 2);
      // Comes after the row texts, so that the run starts at the case's place and not where the
      // last of them ended.
      con.Locate(c.row, c.column);
    }
    once.pc().console.PrintRepeated('.', c.count);
    for (long i = 0; i < c.count; ++i) each.pc().console.Print(".");
    // Then the next character shows whether the wrap is waiting.
    for (const char* then : {"", "x"}) {
      for (HeadlessPc* pc : {&once, &each}) pc->pc().console.Print(then);
      const MachineState& a = once.machine();
      const MachineState& b = each.machine();
      // Text mode memory holds colours as well as characters, so a wrong attribute fails here too.
      EXPECT_EQ(std::memcmp(a.colourMemory, b.colourMemory, sizeof a.colourMemory), 0) << then;
      EXPECT_EQ(std::memcmp(a.graphicsText, b.graphicsText, sizeof a.graphicsText), 0) << then;
      EXPECT_EQ(a.cursorRow, b.cursorRow) << then;
      EXPECT_EQ(a.cursorColumn, b.cursorColumn) << then;
    }
  }
}

// Leading blanks are dropped, a backspace on an empty line does nothing, the cursor key adds
// nothing, and ESC replaces what was typed with itself. A line may hold 255 characters; the 256th
// gives the overflow error.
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
    // Filled beforehand to show that the line is overwritten even when the answer is empty or the
    // call fails.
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
  // LineInput puts a question mark and a blank after the prompt, and LineInputBare below adds
  // nothing, so there the typed x follows the prompt directly.
  EXPECT_EQ(pc.Row(9).substr(0, 32), "Enter desired garden name:? Bob ");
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
  // The first F10 was read before this and came back as itself; the one queued next is read as X,
  // in its turn after the keys already waiting.
  kb.BindF10("X");
  pc.Keys(kKeyF10);
  EXPECT_EQ(kb.Wait(), kKeyUp);
  EXPECT_EQ(kb.Poll(), "a");
  EXPECT_EQ(kb.Poll(), "X");
  EXPECT_EQ(kb.Poll(), "");
  // With the queue empty Poll gives an empty text, but Wait throws, so a script that is too short
  // ends the test instead of hanging it.
  EXPECT_THROW(kb.Wait(), KeyScriptExhausted);
}

TEST(Graphics, PixelsLandInTheInterlacedLayout) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), kOk);
  con.Pset(0, 0, 3);
  con.Pset(5, 1, 2);
  // Four pixels share a byte, two bits each, the leftmost in the top bits: colour 3 at x = 0 gives
  // 0xC0.
  EXPECT_EQ(pc.machine().colourMemory[0], 0xC0);
  // Odd pixel rows start at 0x2000. x = 5 is the second pixel of byte 1, so colour 2 is shifted
  // left by four bits: 0x20.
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
  // Text row 12 covers pixel rows 88 to 95, and column 2 starts at x = 8, so this rewrites a pixel
  // of the "2" in its own colour.
  con.Pset(8, 88, con.Point(8, 88));
  EXPECT_EQ(pc.GraphicsRow(12).substr(0, 2), "12");
  con.Line(0, 91, 7, 91, 0);
  EXPECT_EQ(pc.GraphicsRow(12).substr(0, 2), " 2");

  HeadlessPc mono(DisplayConfig::Mono);
  EXPECT_EQ(mono.pc().console.GraphicsMode(), kErrIllegalFunctionCall);
}

// Every character in every colour lands in its cell as the machine's font
// draws it, lit pixels in the colour and the others in colour 0, over
// whatever the cell held, and nothing beside the cell changes.
TEST(Graphics, DrawCellIsTheGlyphPixelForPixel) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), kOk);
  for (int colour = 0; colour < 4; ++colour) {
    for (int code = 0; code < 256; ++code) {
      // Stripes of all colours under and around the cell (row 3, column 6).
      for (int y = 8; y < 32; ++y)
        for (int x = 32; x < 56; ++x) con.Pset(x, y, (x + 2 * y) % 4);
      con.DrawCell(3, 6, static_cast<uint8_t>(code), colour);
      const uint8_t* glyph = Glyph8x8(static_cast<uint8_t>(code));
      for (int y = 8; y < 32; ++y) {
        for (int x = 32; x < 56; ++x) {
          const bool inCell = y >= 16 && y < 24 && x >= 40 && x < 48;
          // Outside the cell the stripes must be unchanged. Inside, x = 40 tests the glyph row's
          // top bit and x = 47 its lowest.
          const int expected = !inCell ? (x + 2 * y) % 4 : (glyph[y - 16] & (0x80 >> (x - 40))) ? colour : 0;
          ASSERT_EQ(con.Point(x, y), expected) << "code " << code << ", colour " << colour << " at " << x << "," << y;
        }
      }
      // The indexes count from 0, so row 3, column 6 is [2][5]; a blank is recorded as 0.
      EXPECT_EQ(pc.machine().graphicsText[2][5], code == ' ' ? 0 : code);
    }
  }
}

}  // namespace
}  // namespace plot
