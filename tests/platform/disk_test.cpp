#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "platform/picture.h"

namespace plot {
namespace {

std::vector<std::string> ReadAllItems(HeadlessPc& pc, const std::string& name) {
  InputFile file;
  EXPECT_EQ(pc.pc().disk.OpenInput(name, &file), kOk);
  std::vector<std::string> items;
  std::string item;
  while (file.ReadItem(&item) == kOk) items.push_back(item);
  return items;
}

TEST(ItemReader, SplitsOnCommasAndLineEnds) {
  HeadlessPc pc;
  pc.WriteFile("T.GT", "=MM Main\r\n  first line\r\n\r\n\"a, quoted\" ,b\r\nlast");
  EXPECT_EQ(ReadAllItems(pc, "T.GT"), (std::vector<std::string>{"=MM Main", "first line", "a, quoted", "b", "last"}));
}

TEST(ItemReader, AnEmptyLastFieldStaysOnItsLine) {
  // Chosen-vegetable lines end with an empty family flag: every record must
  // keep its five fields.
  HeadlessPc pc;
  pc.WriteFile("G.WHT", "BEANS, 3 , 0 , 30 ,\r\nCORN, 0 , 0 , 20 ,Y\r\nPEAS, 2 , 0 , 10 ,\r\n");
  EXPECT_EQ(ReadAllItems(pc, "G.WHT"),
            (std::vector<std::string>{"BEANS", "3 ", "0 ", "30 ", "", "CORN", "0 ", "0 ", "20 ", "Y", "PEAS", "2 ", "0 ",
                                      "10 ", ""}));
}

TEST(ItemReader, EndOfFileAndNumbers) {
  HeadlessPc pc;
  pc.WriteFile("N.GT", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  InputFile file;
  ASSERT_EQ(pc.pc().disk.OpenInput("N.GT", &file), kOk);
  float v = 0;
  std::string text;
  EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(v, 50);
  EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(file.ReadItem(&text), kOk);
  EXPECT_EQ(text, "1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadItem(&text), kErrInputPastEnd);
  EXPECT_EQ(pc.pc().disk.OpenInput("MISSING.GT", &file), kErrFileNotFound);
}

TEST(Disk, NamesThatLeaveTheDriveAreRefused) {
  HeadlessPc pc;
  const char* bad[] = {"../x.WHR", "/etc/passwd", "a/b", "..", ".", "", "B:FILE", "A:../x", "x\ny"};
  InputFile in;
  OutputFile out;
  for (const char* name : bad) {
    EXPECT_EQ(pc.pc().disk.OpenInput(name, &in), kErrBadFileName) << name;
    EXPECT_EQ(pc.pc().disk.OpenOutput(name, &out), kErrBadFileName) << name;
  }
  pc.WriteFile("A:HELP.GT", "x");
  EXPECT_EQ(pc.pc().disk.OpenInput("A:HELP.GT", &in), kOk);
  EXPECT_EQ(pc.pc().disk.OpenInput("HELP.GT", &in), kErrFileNotFound);
}

TEST(Disk, NamesAboveAsciiAreStoredAsUtf8OnTheHost) {
  // "Gärten" and "Görten" as the machine holds them: code page bytes 84h and 94h.
  HeadlessPc pc;
  Disk& disk = pc.pc().disk;
  const struct {
    const char* name;
    const char* hostName;
  } cases[] = {{"G\x84RTEN.WHR", "G\xC3\xA4RTEN.WHR"}, {"G\x94RTEN.WHR", "G\xC3\xB6RTEN.WHR"}};
  for (const auto& c : cases) {
    OutputFile out;
    ASSERT_EQ(disk.OpenOutput(c.name, &out), kOk);
    ASSERT_EQ(out.WriteLine(c.name), kOk);
    ASSERT_EQ(out.Close(), kOk);
  }
  for (const auto& c : cases) {
    EXPECT_EQ(pc.ReadFile(c.hostName), std::string(c.name) + "\r\n") << c.hostName;
    EXPECT_EQ(ReadAllItems(pc, c.name), std::vector<std::string>{c.name});
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.config().diskDir), {}), 2);

  // A file stored under the code page byte itself is still found.
  pc.WriteFile("OLD\x84.WHR", "kept\r\n");
  EXPECT_TRUE(disk.Exists("OLD\x84.WHR"));
  EXPECT_EQ(ReadAllItems(pc, "OLD\x84.WHR"), std::vector<std::string>{"kept"});
  EXPECT_EQ(disk.Remove("OLD\x84.WHR"), kOk);
  EXPECT_FALSE(pc.FileExists("OLD\x84.WHR"));
}

TEST(Disk, ARewriteNeverLosesTheOldFile) {
  const struct {
    DiskFault fault;
    int openError, writeError;
  } cases[] = {{DiskFault::Full, kOk, kErrDiskFull}, {DiskFault::WriteProtected, kErrDiskWriteProtected, kOk}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("G.WHR", "old\r\n");
    pc.pc().disk.SetFault(c.fault);
    OutputFile out;
    ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), c.openError);
    if (c.openError == kOk) {
      EXPECT_EQ(out.WriteLine("new"), c.writeError);
      EXPECT_EQ(out.Close(), c.writeError);
    }
    EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.config().diskDir), {}), 1) << "no temporary left";
  }
  HeadlessPc pc;
  pc.WriteFile("G.WHR", "old\r\n");
  {
    OutputFile abandoned;
    ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &abandoned), kOk);
    abandoned.WriteLine("half");
  }
  EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
  OutputFile out;
  ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);
  ASSERT_EQ(out.WriteLine("new"), kOk);
  ASSERT_EQ(out.Close(), kOk);
  EXPECT_EQ(pc.ReadFile("G.WHR"), "new\r\n");
  EXPECT_EQ(pc.pc().disk.Remove("G.WHR"), kOk);
  EXPECT_EQ(pc.pc().disk.Remove("G.WHR"), kErrFileNotFound);
}

TEST(Printer, TabulatesAndReportsAnUnwritableSink) {
  HeadlessPc pc;
  Printer& p = pc.pc().printer;
  ASSERT_EQ(p.Tab(5), kOk);
  ASSERT_EQ(p.Print("BEANS"), kOk);
  ASSERT_EQ(p.Tab(15), kOk);
  ASSERT_EQ(p.PrintLine("10"), kOk);
  p.SetWidth(4);
  ASSERT_EQ(p.PrintLine("abcdef"), kOk);
  p.Close();
  EXPECT_EQ(pc.PrinterOutput(), "    BEANS     10\r\nabcd\r\nef\r\n");

  Printer broken("/nonexistent-dir/LPT1.TXT");
  EXPECT_EQ(broken.PrintLine("x"), kErrDeviceIo);
}

TEST(Picture, FramingIsCheckedNeverTrusted) {
  HeadlessPc pc;
  std::vector<uint8_t> memory(kColourMemorySize, 0x1B);
  const std::string good = FramePicture(memory.data());
  std::size_t offset = 0, length = 0;
  EXPECT_EQ(ParsePicture(good, &offset, &length), kOk);
  EXPECT_EQ(length, kColourMemorySize);
  const std::string bad[] = {"", good.substr(0, 6), good.substr(0, 100), "\x01" + good.substr(1),
                             good.substr(0, 5) + std::string("\x00\x00", 2) + good.substr(7)};
  for (const auto& file : bad) EXPECT_EQ(ParsePicture(file, &offset, &length), kErrBadFileName);
  pc.WriteFile("A:LOGO.BAS", good);
  ASSERT_EQ(LoadPicture(pc.pc().disk, pc.pc().console, "A:LOGO.BAS"), kOk);
  EXPECT_EQ(pc.machine().colourMemory[100], 0x1B);
  EXPECT_EQ(LoadPicture(pc.pc().disk, pc.pc().console, "A:NONE.BAS"), kErrFileNotFound);
}

}  // namespace
}  // namespace plot

namespace plot {
namespace {

// Random bytes never crash the readers and always come to an end.
TEST(Fuzz, ItemReaderAndPictureLoaderTakeAnyBytes) {
  std::mt19937 random(20261222);
  const char alphabet[] = {'a', '1', ' ', ',', '"', '\r', '\n', '\x1a', '=', '-', '.', 'E', '\0', '\xff'};
  for (int round = 0; round < 300; ++round) {
    HeadlessPc pc;
    std::string bytes;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
    pc.WriteFile("F.GT", bytes);
    InputFile file;
    ASSERT_EQ(pc.pc().disk.OpenInput("F.GT", &file), kOk);
    std::string item;
    int items = 0;
    while (file.ReadItem(&item) == kOk) ASSERT_LE(++items, length + 1) << "the reader must move on";
    std::size_t offset = 0, imageLength = 0;
    if (ParsePicture(bytes, &offset, &imageLength) == kOk) {
      EXPECT_LE(offset + imageLength, bytes.size());
    }
  }
}

}  // namespace
}  // namespace plot
