/*
 * Runs the shared session code inside a simulated PC and checks what it leaves behind: screen
 * rows, beeps, files and the way the run ended. A test first scripts the typed lines and the state
 * of the disk, then calls Run, whose body takes them in order. The module name given to Run
 * selects the behaviour, so one Session call can prompt, pause or leave differently under WHAT,
 * WHERE and PLOTMENU. The Session lives only inside that body, so values checked later are copied
 * out to locals, while hand-overs, stops and exhausted keys are read from the RunResult.
 */
#include "shared/session.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "platform/screen_pictures.h"

namespace plot {
namespace {

TEST(DisplaySetup, AdaptsToTheAdapters) {
  {
    HeadlessPc pc(DisplayConfig::Mono);
    // The starting -1 is a value DisplaySetup is not expected to give, so a body that never ran
    // fails the check for 0.
    int background = -1;
    pc.Run("WHAT", [&](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      background = s.background;
      EXPECT_EQ(s.adapterCode, 1);
      EXPECT_EQ(s.monoActive, 1);
    });
    EXPECT_EQ(background, 0);
    EXPECT_TRUE(pc.pc().console.MonoActive());
  }
  {
    // Both adapters, monochrome active: the first module switches once.
    HeadlessPc pc(DisplayConfig::Both);
    pc.Run("MAIN", [&](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      EXPECT_EQ(s.adapterCode, 3);
      EXPECT_EQ(s.background, 1);
    });
    EXPECT_EQ(pc.machine().beepCount, 1u);
    EXPECT_FALSE(pc.pc().console.MonoActive());
    EXPECT_EQ(pc.machine().equipment & kEquipmentVideoMask, kEquipmentVideo40x25Colour);
    // This second run uses the same HeadlessPc and so finds the display as MAIN left it. The beep
    // count carries over too: a second switch would make it 2.
    pc.Run("WHAT", [&](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      EXPECT_EQ(s.monoActive, 0);
    });
    EXPECT_EQ(pc.machine().beepCount, 1u) << "no second switch";
  }
  {
    HeadlessPc pc;
    pc.machine().adapters = 0;
    // With no adapter at all, DisplaySetup ends the run as an error, and the line on row 1 names
    // the module that was running.
    RunResult r = pc.Run("WHAT", [&](Pc& p) { Session(p).DisplaySetup(); });
    EXPECT_TRUE(r.stoppedOnError);
    EXPECT_EQ(pc.Row(1).substr(0, 39), "INTERNAL ERROR 53 IN WHAT, CALL HOTLINE");
  }
}

TEST(Frame, DrawsTheDoubleLineBorderWithoutRow24Bars) {
  HeadlessPc pc;
  pc.Run("MAIN", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.DrawFrame();
  });
  // Row gives UTF-8, in which each of these border characters takes three bytes: nine bytes are
  // three screen cells, and three bytes are one. For the same reason the right-hand corner is
  // found by counting back from the row's byte length, not at column 80.
  EXPECT_EQ(pc.Row(1).substr(0, 9), "╔══");
  EXPECT_EQ(pc.Row(25).substr(pc.Row(25).size() - 3), "╝");
  EXPECT_EQ(pc.Row(12).substr(0, 3), "║");
  EXPECT_EQ(pc.Row(24), std::string(80, ' '));
  EXPECT_EQ(pc.Attr(2, 1), 0x17);
}

TEST(HandOver, SideOnePromptAndRetry) {
  // WHAT: "!" at the side-1 prompt ends the system; anything else retries.
  HeadlessPc pc;
  pc.RemoveModule("MAIN");
  // The empty line answers the first prompt. MAIN is still missing, so the prompt comes back, and
  // the second line, "!", ends the run. That is why row 2 shows the "!" afterwards.
  pc.Line("");
  pc.Line("!");
  RunResult r = pc.Run("WHAT", [](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ReturnToMain();
  });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(pc.Row(1).substr(0, 36), "INSERT SIDE 1 DISK, AND PRESS RETURN");
  EXPECT_EQ(pc.Row(2).substr(0, 15), "TO CONTINUE:? !");

  HeadlessPc back;
  back.RemoveModule("MAIN");
  back.keys().Add("\r");
  RunResult retried = back.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    back.InstallModule("MAIN");  // the right side is now in the drive
    s.ReturnToMain();
  });
  EXPECT_TRUE(retried.handedOver);
  EXPECT_EQ(retried.target, "MAIN");

  // SEASON1's side-1 prompt does not stop on "!".
  HeadlessPc season;
  season.RemoveModule("MAIN");
  season.Line("!");
  // Here "!" counts as an ordinary answer: the hand-over is tried again, fails, and the prompt
  // returns with no scripted line left. An endless retry therefore shows up as keysRanOut rather
  // than as a hang.
  RunResult s1 = season.Run("SEASON1", [](Pc& p) { Session(p).ReturnToMain(); });
  EXPECT_TRUE(s1.keysRanOut) << "it retried and asked again";
}

TEST(HandOver, LeavingMessageOfWhat) {
  HeadlessPc pc;
  pc.Run("WHAT", [](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ReturnToMain();
  });
  // The message has 22 characters, and the 19 blanks bring it to the 41 compared, so leftovers of
  // older text just after it would fail the check.
  EXPECT_EQ(pc.Row(20).substr(0, 41), "RETURNING TO MAIN MENU" + std::string(19, ' '));
}

// One typed answer to the closing screen and what it must mean in the given module. The entry is
// held without its return, which the test adds.
struct ClosingCase {
  const char* module;
  std::string entry;
  ClosingAnswer answer;
};

// The word MORE is matched differently by module: WHAT takes it in small letters as well, DIMTAB
// only in capitals. An entry that is not recognised, such as "anything" in WHERE or "more" in
// DIMTAB, counts as Save, the same as a bare ENTER.
TEST(ClosingScreen, AnswersPerModule) {
  const ClosingCase cases[] = {
      {"WHAT", "", ClosingAnswer::Save},
      {"WHAT", "MORE", ClosingAnswer::More},
      {"WHAT", "more", ClosingAnswer::More},
      {"DIMTAB", "more", ClosingAnswer::Save},
      {"DIMTAB", "MORE", ClosingAnswer::More},
      {"WHERE", "\x1b", ClosingAnswer::Save},
      {"WHAT", "!", ClosingAnswer::LeaveWithoutSaving},
      {"WHERE", "anything", ClosingAnswer::Save},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    // ESC acts as a key by itself and is sent alone; the other entries are lines and need the
    // return to end them.
    pc.Keys(c.entry == "\x1b" ? c.entry : c.entry + "\r");
    ClosingAnswer answer{};
    pc.Run(c.module, [&](Pc& p) {
      Session s(p);
      answer = s.ClosingScreen();
    });
    EXPECT_EQ(answer, c.answer) << c.module << " " << c.entry;
  }
  // ESC in WHAT shows the screen again.
  HeadlessPc pc;
  pc.Keys(
      "\x1b"
      "MORE\r");
  ClosingAnswer answer{};
  pc.Run("WHAT", [&](Pc& p) { answer = Session(p).ClosingScreen(); });
  EXPECT_EQ(answer, ClosingAnswer::More);
  EXPECT_EQ(pc.Row(10).substr(0, 28), "Type   MORE  and press ENTER");
  EXPECT_EQ(pc.Row(14).substr(0, 31), "Just press ENTER if you want to");
}

// Each case types a single line. A refused name makes the dialogue ask again with nothing left to
// read, so running out of keys is the sign of refusal. The lengths are tested at their limits: 2
// and 8 characters are taken, 1 and 9 refused. "a/b" and "../etc" have a permitted length, so it
// is their signs that get them refused.
TEST(GardenName, LengthRulesAndSaving) {
  const struct {
    std::string typed;
    bool taken;
  } cases[] = {{"a", false},
               {"ab", true},
               {"abcdefgh", true},
               {"abcdefghi", false},
               {"", false},
               {"../etc", false},
               {".hidden", false},
               {"a/b", false},
               {"Lower", true},
               // GNAME.GT is read back with the item reader: a comma would end the
               // name there, a leading quote would open a quoted item.
               {"ab,cd", false},
               {"\"ab", false},
               {"ab\"cd", false}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.Line(c.typed);
    std::string name;
    RunResult r = pc.Run("WHAT", [&](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      s.ReadCurrentName();
      // A failed ASSERT inside this lambda leaves only the lambda, not the test. The name then
      // stays empty and the checks after the run fail as well.
      ASSERT_EQ(s.GardenNameDialog(), NameResult::Ok);
      name = s.gardenName;
    });
    EXPECT_EQ(r.keysRanOut, !c.taken) << c.typed << ": a refused name asks again";
    if (c.taken) {
      EXPECT_EQ(name, c.typed);
      EXPECT_EQ(pc.ReadFile("GNAME.GT"), c.typed + "\r\n");
    } else {
      // A refused name must not reach the disk, not even for a moment that the end of the run
      // would preserve.
      EXPECT_FALSE(pc.FileExists("GNAME.GT"));
    }
  }
}

TEST(GardenName, ARefusedSignIsNamedInTheMessage) {
  HeadlessPc pc;
  pc.Line("ab,cd");
  pc.Line("abcd");
  std::string shown;
  // The message is gone again by the end of the run, so it has to be caught while it is up. The
  // first beep marks the refusal, and once something has been stored, later flushes leave it
  // alone.
  pc.link().onFlush = [&] {
    if (shown.empty() && pc.machine().beepCount == 1) shown = pc.Row(2);
  };
  std::string name;
  pc.Run("WHERE", [&](Pc& p) {
    Session s(p);
    s.ReadCurrentName();
    ASSERT_EQ(s.GardenNameDialog(), NameResult::Ok);
    name = s.gardenName;
  });
  EXPECT_EQ(shown.substr(0, 31), "Name cannot hold / : , or \"... ");
  EXPECT_EQ(name, "abcd");
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "abcd\r\n");
}

TEST(GardenName, ConfirmsTheCurrentNameAndShowsTheLengthMessage) {
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", "ROSES\r\n");
  pc.Line("x");
  pc.Line("");
  std::string name;
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ReadCurrentName();
    EXPECT_EQ(s.gardenName, "ROSES");
    EXPECT_EQ(s.GardenNameDialog(), NameResult::Ok);
    // This line is not reached. The file gives ROSES, "x" replaces it and is refused for its
    // length, and ENTER then confirms "x", which is refused again. The keys run out inside the
    // dialogue, so the outer name keeps its empty starting value.
    name = s.gardenName;
  });
  EXPECT_EQ(pc.Row(7).substr(0, 33), "Currently working on garden ROSES");
  EXPECT_EQ(pc.Row(8).substr(0, 34), "Press ENTER if this is correct, or");
  // "x" became the current name, was refused, and ENTER then kept it: refused again.
  EXPECT_EQ(name, "");
  // This PC is built without a pause length, so pauses add nothing to the count. The test that
  // measures pauses passes 1 to the constructor instead.
  EXPECT_EQ(pc.link().pausedMicros, 0);
}

TEST(GardenName, SaveFailureKeepsTheOldFile) {
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", "OLD\r\n");
  // The old file is put on the disk before the fault is set, so that the fault concerns the
  // dialogue's own save.
  pc.pc().disk.SetFault(DiskFault::WriteProtected);
  pc.Line("NEWONE");
  NameResult result{};
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    result = s.GardenNameDialog();
  });
  EXPECT_EQ(result, NameResult::Leave);
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "OLD\r\n");
  EXPECT_NE(pc.Screen().find("GNAME FILE ERROR, CALL HOTLINE"), std::string::npos);
}

// On a disk that cannot be written, the garden GNAME.GT already names can
// still be confirmed (typed again, or with ENTER) and worked on; another
// name is refused as before.
TEST(GardenName, AReadOnlyDiskKeepsTheGardenItNames) {
  const struct {
    const char* typed;
    NameResult result;
    bool errorShown;
  } cases[] = {{"", NameResult::Ok, false}, {"OLD", NameResult::Ok, false}, {"NEWONE", NameResult::Leave, true}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("GNAME.GT", "OLD\r\n");
    pc.pc().disk.SetFault(DiskFault::WriteProtected);
    pc.Line(c.typed);
    NameResult result{};
    std::string name;
    pc.Run("WHAT", [&](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      // The current name has to be loaded before the dialogue, since an empty line confirms the
      // name the session already holds.
      s.ReadCurrentName();
      result = s.GardenNameDialog();
      name = s.gardenName;
    });
    EXPECT_EQ(result, c.result) << '"' << c.typed << '"';
    EXPECT_EQ(pc.ReadFile("GNAME.GT"), "OLD\r\n");
    // The comparison works both ways: the message must appear for NEWONE, and must stay away when
    // OLD is confirmed.
    EXPECT_EQ(pc.Screen().find("GNAME FILE ERROR, CALL HOTLINE") != std::string::npos, c.errorShown) << c.typed;
    if (c.result == NameResult::Ok) {
      EXPECT_EQ(name, "OLD");
    }
  }
}

// The picture key's pictures are named after the garden GNAME.GT holds at
// the moment of the picture: none yet, then the one a dialogue saved.
TEST(GardenName, NamesThePicturesOfTheScreen) {
  HeadlessPc pc;
  // The picture key does not end ReadKey; the letter after it does. If the picture key were
  // returned instead, "a" would stay queued and become the start of the name typed next, giving
  // "aNEWONE" in GNAME.GT.
  pc.Keys(kKeyPicture + "a");
  pc.Line("NEWONE");
  pc.Keys(kKeyPicture + "b");
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ReadKey();
    s.GardenNameDialog();
    s.ReadKey();
  });
  EXPECT_TRUE(pc.FileExists("WHAT-1.png"));
  // The new garden name starts its own count, so this picture is number 1 again instead of 2.
  EXPECT_TRUE(pc.FileExists("NEWONE-WHAT-1.png"));
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "NEWONE\r\n");
}

TEST(GardenName, AFailedSaveHoldsItsMessageForTheModulesPause) {
  const struct {
    const char* module;
    long pauseSteps;
  } cases[] = {{"WHERE", 1500}, {"WHAT", 2500}, {"PLOTMENU", 1000}, {"SEASON1", 2500}};
  for (const auto& c : cases) {
    HeadlessPc pc(DisplayConfig::Colour, 1);  // one microsecond a pause step
    pc.pc().disk.SetFault(DiskFault::WriteProtected);
    pc.Line("NEWONE");
    long shownAt = -1;
    // Stores the pause total at the first flush that shows the message, so that pauses made before
    // it can be subtracted. The starting -1 means "not seen yet" and fails the ASSERT_GE below if
    // the message never appears.
    pc.link().onFlush = [&] {
      if (shownAt < 0 && pc.Screen().find("GNAME FILE ERROR, CALL HOTLINE") != std::string::npos)
        shownAt = pc.link().pausedMicros;
    };
    NameResult result{};
    pc.Run(c.module, [&](Pc& p) { result = Session(p).GardenNameDialog(); });
    EXPECT_EQ(result, NameResult::Leave) << c.module;
    ASSERT_GE(shownAt, 0) << c.module;
    // At one microsecond a step the difference is the number of steps: 1500 for WHERE. A pause
    // added anywhere after the message would be counted here too.
    EXPECT_EQ(pc.link().pausedMicros - shownAt, c.pauseSteps) << c.module;
  }
}

TEST(ErrorTrap, MessagesOnTheirRowsAndTheFatalLine) {
  {
    HeadlessPc pc;
    pc.Run("WHAT", [](Pc& p) {
      Session s(p);
      s.DisplaySetup();
      // Check returns true for an error and false for kOk. Its second argument is the line number
      // that the fatal message reports.
      EXPECT_TRUE(s.trap().Check(kErrFileNotFound, 10));
      EXPECT_TRUE(s.trap().flag);
      EXPECT_FALSE(s.trap().Check(kOk, 11));
      s.trap().Check(kErrDiskWriteProtected, 12);
    });
    // WHAT writes the message on row 19 and blanks columns 1 to 78.
    EXPECT_EQ(pc.Row(19), std::string(80, ' '));
  }
  {
    HeadlessPc pc;
    pc.Run("WHERE", [](Pc& p) {
      Session s(p);
      s.trap().Check(kErrDiskWriteProtected, 12);
    });
    // Unlike WHAT, WHERE still has the message on its row when the run ends.
    EXPECT_EQ(pc.Row(24).substr(0, 15), "WRITE PROTECTED");
  }
  {
    // WHERE on a full disk: the two lines with "(OPTION 8)", then MAIN.
    HeadlessPc pc;
    RunResult r = pc.Run("WHERE", [](Pc& p) {
      Session s(p);
      // The two lines are written from the cursor, so placing it at row 5 is what puts them on
      // rows 5 and 6.
      s.console().Locate(5, 1);
      s.trap().Check(kErrDiskFull, 12);
    });
    EXPECT_TRUE(r.handedOver);
    EXPECT_EQ(pc.Row(5).substr(0, 28), "DISK FULL, YOU NEED TO START");
    EXPECT_EQ(pc.Row(6).substr(0, 22), "A NEW DISK, (OPTION 8)");
  }
  {
    HeadlessPc pc;
    RunResult r = pc.Run("WHAT", [](Pc& p) {
      Session s(p);
      // WHAT has no milder handling for code 99, so the trap is fatal. Code and line number must
      // both appear in the stop reason and on the screen.
      s.trap().Check(99, 1234);
    });
    EXPECT_TRUE(r.stoppedOnError);
    EXPECT_STREQ(pc.machine().stopReason, "error 99 at line 1234");
    EXPECT_NE(pc.Screen().find("ERROR= 99  ON LINE= 1234  CALL HOTLINE"), std::string::npos);
  }
  {
    // PLOTGFX shows its locked file, 60, on row 25; the platform's locked
    // file, 68, is taken the same way instead of stopping the system.
    HeadlessPc pc;
    RunResult r = pc.Run("PLOTGFX", [](Pc& p) {
      Session s(p);
      p.console.GraphicsMode(false);
      for (int code : {kErrTakenAsLocked, kErrDeviceUnavailable}) {
        // The screen is cleared in each round, otherwise the text left by the first code would
        // satisfy the check for the second.
        p.console.Clear();
        EXPECT_TRUE(s.trap().Check(code, 5));
        EXPECT_EQ(p.console.RowText(25).substr(0, 12), "FILE LOCKED ") << code;
      }
      s.trap().Check(kErrOverflow, 6);  // no message
      EXPECT_EQ(p.console.RowText(24), std::string(40, ' '));
    });
    EXPECT_TRUE(r.returned);
  }
  {
    // The minimal trap only sets the flag, whatever the code.
    HeadlessPc pc;
    RunResult r = pc.Run("MAIN", [](Pc& p) {
      Session s(p);
      EXPECT_TRUE(s.trap().Check(99, 1));
    });
    EXPECT_TRUE(r.returned);
  }
}

// An entry is special only when it is the whole line: "?" asks for help, "12?" does not. A line of
// 300 characters is refused and ReadLine reads again, so the caller sees only the "12" that
// follows.
TEST(Input, SpecialEntriesAndTooLongLines) {
  EXPECT_EQ(Classify("?"), Special::Help);
  EXPECT_EQ(Classify("12?"), Special::None);
  EXPECT_EQ(Classify("!"), Special::Stop);
  EXPECT_EQ(Classify("\x1b"), Special::Escape);
  EXPECT_EQ(Classify(kKeyUp), Special::None);
  HeadlessPc pc;
  pc.Line(std::string(300, '1'));
  pc.Line("12");
  std::string line;
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    line = s.ReadLine("Amount");
  });
  EXPECT_EQ(line, "12");
}

TEST(Input, ALineTooLongIsClearedAndTheSamePromptComesBackInItsPlace) {
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", "G1\r\n");
  pc.Line(std::string(300, 'x'));
  pc.Line("G2");
  std::vector<std::string> screensAtPrompt;
  pc.link().onFlush = [&] {
    // Keeps only the screens where row 9 starts with the prompt and holds no "x", which leaves out
    // the flushes made while the long line is being echoed.
    if (pc.Row(9).rfind("Enter desired garden name? ", 0) == 0 && pc.Row(9).find('x') == std::string::npos)
      screensAtPrompt.push_back(pc.Screen());
  };
  std::string name;
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ReadCurrentName();
    ASSERT_EQ(s.GardenNameDialog(), NameResult::Ok);
    name = s.gardenName;
  });
  EXPECT_EQ(name, "G2");
  ASSERT_GE(screensAtPrompt.size(), 2u) << "the prompt came again on row 9";
  // The prompt asked again: the current garden's lines have not scrolled
  // away and no row below holds what was typed.
  std::string screen = screensAtPrompt[1];
  EXPECT_NE(screen.find("Currently working on garden G1"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("xxxx"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("ILLEGAL"), std::string::npos) << screen;
}

}  // namespace
}  // namespace plot

namespace plot {
namespace {

// The message has 47 characters, so at 40 columns it fills row 10 and puts "long..." on row 11.
// Blanking only the row it started on would leave those seven characters standing.
TEST(Message, AWrappedMessageIsBlankedWhole) {
  HeadlessPc pc;
  pc.Run("WHERE", [](Pc& p) {
    Session s(p);
    p.console.TextMode();
    p.console.Width(40);
    s.Message(10, 1, "Name must be between 2 and 8 characters long...", 1500);
  });
  EXPECT_EQ(pc.Row(10), std::string(40, ' '));
  EXPECT_EQ(pc.Row(11), std::string(40, ' '));
  EXPECT_EQ(pc.machine().beepCount, 1u);
}

}  // namespace
}  // namespace plot

namespace plot {
namespace {

TEST(TakeSpecial, TheSameEntriesEverywhere) {
  const struct {
    const char* module;
    std::string entry;
    const char* outcome;  // "answer", "ask again", "closing", "MAIN" (handed over) or "stopped"
  } cases[] = {
      {"WHAT", "?", "ask again"},   {"WHAT", "!", "MAIN"},        {"WHAT", "\x1b", "closing"},
      {"WHAT", "12?", "answer"},    {"WHAT", "3", "answer"},      {"WHAT", kKeyUp, "answer"},
      {"WHERE", "!", "MAIN"},       {"WHERE", "\x1b", "closing"}, {"MAIN", "?", "ask again"},
      {"MAIN", "!", "stopped"},     {"MAIN", "\x1b", "stopped"},  {"START", "!", "stopped"},
      {"START", "\x1b", "stopped"}, {"PLOTMENU", "!", "MAIN"},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    // The heading "=XY" carries the code passed to TakeSpecial, which is how the help text for
    // this prompt is found.
    pc.WriteFile("A:HELP.GT", "=XY\r\nhelp text\r\n");
    pc.Line("");  // the help's closing prompt
    std::string outcome;
    const RunResult r = pc.Run(c.module, [&](Pc& p) {
      switch (Session(p).TakeSpecial(c.entry, "XY")) {
        case Taken::Answer: outcome = "answer"; break;
        case Taken::AskAgain: outcome = "ask again"; break;
        case Taken::Closing: outcome = "closing"; break;
        case Taken::NotLeft: outcome = "not left"; break;
      }
    });
    // A hand-over or a stop ends the run without TakeSpecial returning, so the switch has set
    // nothing and the outcome comes from the RunResult.
    if (r.handedOver) outcome = r.target;
    if (r.stopped) outcome = "stopped";
    EXPECT_EQ(outcome, c.outcome) << c.module << " " << c.entry;
    EXPECT_EQ(pc.keys().Empty(), c.entry == "?") << c.module << " " << c.entry << ": only help reads a line";
  }
}

TEST(TakeSpecial, StopWhenMainCannotBeStartedInTheTextLayoutModules) {
  {
    // PLOTTEXT: after the side-1 prompt, its layout menu instead of MAIN.
    HeadlessPc pc;
    pc.RemoveModule("MAIN");
    pc.Line("");
    const RunResult r = pc.Run("PLOTTEXT", [&](Pc& p) { Session(p).TakeSpecial("!", "PS"); });
    EXPECT_EQ(r.target, "PLOTMENU");
    EXPECT_EQ(pc.Row(1).substr(0, 32), "INSERT SIDE 1 DISK, PRESS RETURN");
    EXPECT_EQ(pc.Row(3).substr(0, 21), "RETURNING TO HOW MENU");
  }
  {
    // PLOTEDIT: no prompt; the module goes on where "!" was typed.
    HeadlessPc pc;
    pc.RemoveModule("MAIN");
    // Starts as Answer, so the NotLeft checked below can only come from the call. No line is
    // scripted either: a prompt would run out of keys and the run would not count as returned.
    Taken taken = Taken::Answer;
    const RunResult r = pc.Run("PLOTEDIT", [&](Pc& p) { taken = Session(p).TakeSpecial("!", "PW"); });
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(taken, Taken::NotLeft);
    EXPECT_EQ(pc.Row(1).substr(0, 25), "RETURNING TO MAIN MENU   ");
  }
}

TEST(TakeSpecial, StopInAModuleThatGoesBackToItsMenuAsksAgain) {
  // PLOTMENU: MAIN is not on the disk; after the side-1 prompt the menu comes back.
  HeadlessPc pc;
  pc.RemoveModule("MAIN");
  // One line for one prompt. Should the module ask a second time, the keys would run out and the
  // check for a normal return would fail.
  pc.Line("");
  Taken taken = Taken::Answer;
  const RunResult r = pc.Run("PLOTMENU", [&](Pc& p) { taken = Session(p).TakeSpecial("!", "MN"); });
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(taken, Taken::AskAgain);
  EXPECT_EQ(pc.Row(1).substr(0, 32), "INSERT SIDE 1 DISK, PRESS RETURN");
}

TEST(LeaveForMain, TriesTheHandOverAgainUntilItWorks) {
  // PLOTMENU's own return to MAIN comes back after a failed hand-over; the
  // leave for MAIN does not.
  HeadlessPc pc;
  pc.RemoveModule("MAIN");
  int prompts = 0;
  pc.link().onFlush = [&] {
    // The hook plays the user at the prompt. The empty key queue shows that the previous answer
    // has been read, so one prompt is not answered twice. The first answer meets a disk still
    // without MAIN; at the second prompt MAIN is installed before the answer is typed, and the
    // hand-over succeeds.
    if (prompts < 2 && pc.Row(1).find("INSERT SIDE 1 DISK, PRESS RETURN") == 0 && pc.keys().Empty()) {
      if (++prompts == 2) pc.InstallModule("MAIN");
      pc.Line("");
    }
  };
  const RunResult r = pc.Run("PLOTMENU", [](Pc& p) { Session(p).LeaveForMain(); });
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(prompts, 2);
  EXPECT_TRUE(pc.keys().Empty());
}

}  // namespace
}  // namespace plot
