#include "platform/screen_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/host/screen_picture.h"
#include "tests/support/module_test.h"
#include "tests/support/picture_golden.h"

namespace plot {
namespace {

// A module that writes a line and then reads keys until "q".
void Echo(Pc& pc) {
  pc.console.TextMode(true);
  pc.console.Width(80);
  pc.console.PrintAt(25, 1, "the last row");
  pc.console.PrintAt(1, 1, "keys:");
  for (;;) {
    const std::string key = pc.keyboard.Wait();
    if (key == "q") return;
    pc.console.Print(key);
  }
}

TEST(PictureKey, SavesTheScreenInTheDiskFolderAndSaysWhere) {
  HeadlessPc pc;
  // The garden's name is handed in from above (the session's GNAME.GT).
  pc.pc().pictures.NameGardenBy([] { return std::string("HOME"); });
  pc.Keys("a" + kKeyPicture + "b" + kKeyPicture + "q");
  ScreenLog log(pc);
  const RunResult result = pc.Run("MAIN", Echo);
  ASSERT_TRUE(result.returned);
  // The key never reaches the module.
  EXPECT_EQ(RowOf(pc.Screen(), 1), "keys:ab");
  ASSERT_TRUE(pc.FileExists("HOME-MAIN-1.png"));
  ASSERT_TRUE(pc.FileExists("HOME-MAIN-2.png"));

  // The line is up while the module waits for the next key, then the row
  // is as it was.
  const std::string path = pc.config().diskDir + "/HOME-MAIN-1.png";
  const int shown = log.Find("Picture");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(RowOf(log.screens[static_cast<std::size_t>(shown)], 25), "Picture of the screen saved as " + path);
  EXPECT_EQ(RowOf(log.screens[static_cast<std::size_t>(shown)], 1), "keys:a");
  EXPECT_EQ(RowOf(pc.Screen(), 25), "the last row");

  // The picture is the screen as the module left it, without the line.
  RgbPicture picture;
  std::string why;
  ASSERT_TRUE(ReadPng(path, &picture, &why)) << why;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  HeadlessPc same;
  same.Keys("a");
  same.Run("MAIN", Echo);
  const std::string expected = same.config().diskDir + "/expected.png";
  ASSERT_TRUE(same.SaveScreenPng(expected));
  RgbPicture wanted;
  ASSERT_TRUE(ReadPng(expected, &wanted, &why)) << why;
  EXPECT_TRUE(picture.rgb == wanted.rgb);
}

TEST(PictureKey, LinesThatFitTheScreen) {
  const std::string path = "/home/someone/.local/share/plotplanner/HOME-PLOTGFX-1.png";
  EXPECT_EQ(ScreenPictures::SavedLine(path, "HOME-PLOTGFX-1.png", 80), "Picture saved as " + path);
  EXPECT_EQ(ScreenPictures::SavedLine("/p/HOME-MAIN-1.png", "HOME-MAIN-1.png", 80),
            "Picture of the screen saved as /p/HOME-MAIN-1.png");
  EXPECT_EQ(ScreenPictures::SavedLine(path, "HOME-PLOTGFX-1.png", 40), "Picture saved: HOME-PLOTGFX-1.png");
  EXPECT_EQ(ScreenPictures::SavedLine("/p/A-MAIN-1.png", "A-MAIN-1.png", 40), "Picture saved as /p/A-MAIN-1.png");
}

TEST(PictureKey, DuringWorkItIsTakenAndTheLineWaitsForTheNextWait) {
  HeadlessPc pc;
  pc.Keys(kKeyPicture);
  const RunResult result = pc.Run("PLOTGFX", [](Pc& p) {
    EXPECT_EQ(p.keyboard.Poll(), "");
    p.keyboard.Wait();
  });
  EXPECT_TRUE(result.keysRanOut);
  EXPECT_TRUE(pc.FileExists("PLOTGFX-1.png")) << "no garden yet: the module's name alone";
  EXPECT_EQ(RowOf(pc.Screen(), 25).substr(0, 8), "Picture ");
}

TEST(PictureKey, ADiskThatCannotTakeItSaysSo) {
  HeadlessPc pc;
  // The picture cannot replace a folder that stands under its name.
  std::filesystem::create_directory(pc.config().diskDir + "/MAIN-1.png");
  pc.Keys(kKeyPicture + "q");
  ScreenLog log(pc);
  pc.Run("MAIN", Echo);
  EXPECT_TRUE(std::filesystem::is_directory(pc.config().diskDir + "/MAIN-1.png"));
  const int shown = log.Find("No picture");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(RowOf(log.screens[static_cast<std::size_t>(shown)], 25), "No picture: the disk folder refused it");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.config().diskDir), {}), 1) << "no temporary left";
}

TEST(PictureKey, ALinkPlantedBesideThePictureIsNeverWrittenThrough) {
  namespace fs = std::filesystem;
  HeadlessPc pc;
  const fs::path disk = pc.config().diskDir;
  const fs::path target = disk.parent_path() / "shell-start-up";
  std::ofstream(target) << "kept\n";
  // The name an earlier version wrote its picture through, and the
  // picture's own name pointing nowhere.
  fs::create_symlink(target, disk / "MAIN-1.png.part");
  fs::create_symlink(disk.parent_path() / "nowhere", disk / "MAIN-2.png");
  pc.Keys(kKeyPicture + "a" + kKeyPicture + "q");
  pc.Run("MAIN", Echo);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
  EXPECT_FALSE(fs::exists(disk.parent_path() / "nowhere"));
  for (const char* name : {"MAIN-1.png", "MAIN-2.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(disk / name))) << name;
    RgbPicture picture;
    std::string why;
    EXPECT_TRUE(ReadPng((disk / name).string(), &picture, &why)) << name << ": " << why;
  }
}

TEST(Snapshots, APictureAtEveryWaitForAKeyNumberedOn) {
  const std::string dir = (std::filesystem::temp_directory_path() / "plot-snapshots-test").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::FILE* earlier = std::fopen((dir + "/000007-WHAT.png").c_str(), "w");
  ASSERT_NE(earlier, nullptr);
  std::fclose(earlier);
  {
    HeadlessPc pc(DisplayConfig::Colour, 0, dir);
    pc.Keys("ab" + kKeyPicture + "q");
    pc.Run("MAIN", Echo);
  }
  // Waits for "a", "b", the picture key and "q": four pictures, the one
  // after the picture key without its line.
  for (const char* name : {"000008-MAIN.png", "000009-MAIN.png", "000010-MAIN.png", "000011-MAIN.png"})
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir + "/000012-MAIN.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plot
