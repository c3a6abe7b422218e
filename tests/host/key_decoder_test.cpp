/*
 * Feeds raw terminal bytes to KeyDecoder and checks the key bytes, terminal replies and stop or
 * suspend requests it gathers in an Output. Feed adds to the Output and may hold back the start of
 * a sequence; Pending then tells that bytes are waiting, and Expire settles them as if the wait
 * had run out. The key table runs twice, whole and split into single bytes, so both must give the
 * same keys. Replies have a table of their own, and random input checks the form of the key
 * string.
 */
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include "tests/host/case_name.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

namespace plot {
namespace {

// Builds a two-byte key, a 0 and then the scan code: Scan(72) is the bytes 0 and 72. The braces
// give both characters to the string, where a plain C string would end at the 0.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

struct KeyCase {
  // Serves as the test name too, once CaseName has replaced blanks and punctuation with "_", so
  // two cases must not differ in punctuation alone.
  const char* name;
  std::string input;
  std::string keys;  // what the modules receive
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Decodes all at once, ending with the wait for a lone ESC.
std::string Decode(const std::string& input, KeyDecoder::Output* all = nullptr) {
  // A new decoder for each call, so an unfinished sequence from one input cannot run into the
  // next.
  KeyDecoder decoder;
  KeyDecoder::Output out;
  decoder.Feed(input, &out);
  if (decoder.Pending()) decoder.Expire(&out);
  // Replaces the caller's Output as a whole, so flags and replies from an earlier call do not
  // linger in it.
  if (all) *all = out;
  return out.keys;
}

// For arrows the modifier parameter is 1 plus a bit set in which 1 is Shift, 2 Alt and 4 Ctrl. The
// Shift bit decides: "1;2A" and "1;6A" (1 + 1 + 4) give the digit "8", while "1;5A" (1 + 4) and
// "1;3D" (1 + 2) stay arrows. When the wait runs out, a bare "\x1b[" or "\x1bO" comes through as
// typed keys, but an unfinished control string or mouse report is dropped. Inputs that hold a 0
// byte need an explicit length, or the string would end there.
const KeyCase kKeyCases[] = {
    {"plain letters", "abc", "abc"},
    {"enter", "\r", "\r"},
    {"backspace", "\x08", "\x08"},
    {"delete key as backspace", "\x7f", "\x08"},
    {"tab", "\t", "\t"},
    {"lone escape", "\x1b", "\x1b"},
    {"two escapes", "\x1b\x1b", "\x1b\x1b"},
    {"escape then letter", "\x1bx", "\x1bx"},
    {"csi up", "\x1b[A", Scan(72)},
    {"csi down", "\x1b[B", Scan(80)},
    {"csi right", "\x1b[C", Scan(77)},
    {"csi left", "\x1b[D", Scan(75)},
    {"ss3 up", "\x1bOA", Scan(72)},
    {"ss3 down", "\x1bOB", Scan(80)},
    {"ss3 right", "\x1bOC", Scan(77)},
    {"ss3 left", "\x1bOD", Scan(75)},
    {"shift up", "\x1b[1;2A", "8"},
    {"shift down", "\x1b[1;2B", "2"},
    {"shift right", "\x1b[1;2C", "6"},
    {"shift left", "\x1b[1;2D", "4"},
    {"shift ctrl up", "\x1b[1;6A", "8"},
    {"ctrl up is an arrow", "\x1b[1;5A", Scan(72)},
    {"alt left is an arrow", "\x1b[1;3D", Scan(75)},
    {"ss3 shift up", "\x1bO2A", "8"},
    {"rxvt shift up", "\x1b[a", "8"},
    {"rxvt shift left", "\x1b[d", "4"},
    {"f10", "\x1b[21~", Scan(68)},
    {"f9 is the second f10 key", "\x1b[20~", Scan(68)},
    {"shift f10 is nothing", "\x1b[21;2~", ""},
    {"f1 ss3", "\x1bOP", Scan(59)},
    {"f4 ss3", "\x1bOS", Scan(62)},
    {"f5", "\x1b[15~", Scan(63)},
    {"f8", "\x1b[19~", Scan(66)},
    {"linux console f1", "\x1b[[A", Scan(59)},
    {"linux console f5", "\x1b[[E", Scan(63)},
    {"home ignored", "\x1b[H", ""},
    {"home tilde ignored", "\x1b[1~", ""},
    {"end ignored", "\x1b[F", ""},
    {"delete ignored", "\x1b[3~", ""},
    {"page down ignored", "\x1b[6~", ""},
    {"f11 ignored", "\x1b[23~", ""},
    {"f12, the picture key", "\x1b[24~", Scan(134)},
    {"shift f12 is nothing", "\x1b[24;2~", ""},
    {"shift tab", "\x1b[Z", Scan(15)},
    {"keypad enter", "\x1bOM", "\r"},
    {"keypad digit", "\x1bOr", "2"},
    {"paste markers ignored", "\x1b[200~hi\x1b[201~", "hi"},
    {"arrow between letters", "a\x1b[Ab", "a" + Scan(72) + "b"},
    {"utf8 e acute as code page 437", "\xc3\xa9", "\x82"},
    {"utf8 without a code dropped", "\xe2\x82\xac", ""},
    {"stray continuation dropped", "\x80x", "x"},
    {"ctrl-@ dropped", std::string("\0y", 2), "y"},
    {"unfinished csi bracket kept as typed", "\x1b[", "\x1b["},
    {"unfinished ss3 kept as typed", "\x1bO", "\x1bO"},
    {"device attributes are no keys", "\x1b[?62;4;22c", ""},
    {"kitty answer is no key", "\x1b_Gi=31;OK\x1b\\", ""},
    {"junk csi dropped", "\x1b[99;99;99q", ""},
    {"overlong csi dropped", "\x1b[" + std::string(200, '1') + "A", ""},
    // What else a terminal reports is no key, whole: control strings ended
    // by BEL or ST, mouse reports; the keys around them stay.
    {"osc colour answer by bel",
     "a\x1b]11;rgb:0000/0000/0000\x07"
     "b",
     "ab"},
    {"osc colour answer by st", "a\x1b]10;rgb:ffff/ffff/ffff\x1b\\b", "ab"},
    {"osc with an escape inside", "\x1b]2;title\x1b\\\x1b[A", Scan(72)},
    {"dcs answer", "\x1bP1+r544e=787465726d\x1b\\x", "x"},
    {"apc not kitty's", "\x1b_Zsomething\x1b\\x", "x"},
    {"pm and sos", "\x1b^private\x1b\\\x1bXstring\x1b\\x", "x"},
    {"x10 mouse press and release", "a\x1b[M !!\x1b[M#!!b", "ab"},
    {"x10 mouse at the far corner", "\x1b[M\x20\xff\xffz", "z"},
    // xterm reports a column or row past 223 as a zero byte.
    {"x10 mouse past the last position it can tell", std::string("\x1b[M \0!z", 7), "z"},
    {"sgr mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5mx", "x"},
    {"urxvt mouse", "\x1b[32;10;5Mx", "x"},
    {"focus in and out", "\x1b[I\x1b[Ox", "x"},
    {"cursor position answer", "\x1b[12;40Rx", "x"},
    {"unfinished osc dropped after the wait", "\x1b]11;rgb:00", ""},
    {"unfinished x10 mouse dropped after the wait", "\x1b[M !", ""},
    {"control byte ends what looked like a mouse report", "\x1b[M \r", "\r"},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesWhole) { EXPECT_EQ(Decode(GetParam().input), GetParam().keys); }

// A sequence split over reads decodes the same as in one piece.
TEST_P(KeyTable, DecodesByteByByte) {
  // One decoder must live through the whole loop, because it holds the partial sequence between
  // calls. Expire waits until the last byte is in; calling it inside the loop would break an arrow
  // up after its ESC.
  KeyDecoder decoder;
  KeyDecoder::Output out;
  for (char c : GetParam().input) decoder.Feed(std::string(1, c), &out);
  if (decoder.Pending()) decoder.Expire(&out);
  EXPECT_EQ(out.keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeyCases), CaseName());

TEST(KeyDecoder, CtrlCAndCtrlZAskToStopAndToSuspendAndAreNoKeys) {
  KeyDecoder::Output out;
  // The literal is split because "\x03b" would be read as one hex escape, the character 0x3b, and
  // not as Ctrl-C followed by "b".
  EXPECT_EQ(Decode("a\x03"
                   "b",
                   &out),
            "ab");
  EXPECT_TRUE(out.interrupt);
  EXPECT_FALSE(out.suspend);
  EXPECT_EQ(Decode("a\x1a"
                   "b",
                   &out),
            "ab");
  EXPECT_TRUE(out.suspend);
  // Holds although the call before set `interrupt`, since Decode overwrites `out` with a fresh
  // result.
  EXPECT_FALSE(out.interrupt);
  EXPECT_EQ(Decode("ab", &out), "ab");
  EXPECT_FALSE(out.interrupt || out.suspend);
  // Heard even inside a control string that has not ended.
  Decode("\x1b]11;rgb:00\x03", &out);
  // The input stops inside the control string, so the request must be noticed without waiting for
  // the string's end.
  EXPECT_TRUE(out.interrupt);
}

// A single ESC may be the Escape key or the first byte of an arrow, so it is held back until more
// bytes or Expire decide. Both outcomes are played through on one decoder.
TEST(KeyDecoder, LoneEscapeWaitsForTheRest) {
  KeyDecoder decoder;
  KeyDecoder::Output out;
  decoder.Feed("\x1b", &out);
  EXPECT_TRUE(out.keys.empty());
  ASSERT_TRUE(decoder.Pending());
  // Bounds both ways: too short a wait would split sequences that arrive in pieces, too long a one
  // would make the Escape key feel slow.
  EXPECT_GE(decoder.WaitMillis(), 25);
  EXPECT_LE(decoder.WaitMillis(), 50);
  // The rest arrives within the wait: one arrow, no ESC.
  decoder.Feed("[A", &out);
  EXPECT_EQ(out.keys, Scan(72));
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\x1b", &out);
  decoder.Expire(&out);
  // `out` is not cleared between the steps, so the earlier arrow still stands before the ESC.
  EXPECT_EQ(out.keys, Scan(72) + "\x1b");
  EXPECT_FALSE(decoder.Pending());
}

// The wait depends on what is pending: a begun control string gets more time than a lone ESC. The
// answer is cut in the middle of "OK" and must still come out as one reply after the second piece.
TEST(KeyDecoder, AnswersWaitLongerThanKeys) {
  KeyDecoder decoder;
  KeyDecoder::Output out;
  decoder.Feed("\x1b_Gi=31;O", &out);
  EXPECT_GT(decoder.WaitMillis(), KeyDecoder::kEscapeWaitMs);
  decoder.Feed("K\x1b\\", &out);
  ASSERT_EQ(out.replies.size(), 1u);
  EXPECT_EQ(out.replies[0].kind, TerminalReply::Kind::KittyGraphicsOk);
}

struct ReplyCase {
  const char* name;
  std::string input;
  TerminalReply::Kind kind;
  // The numbers the reply carries, in the order sent. For the size answers the leading number
  // selects the kind and is left out: "6;20;10t" gives CellPixels with {20, 10}, and "4;500;800t"
  // gives WindowPixels with {500, 800}. Device attributes keep their whole list, and the kitty
  // answers carry none.
  std::vector<int> values;
};

const ReplyCase kReplyCases[] = {
    {"kitty ok", "\x1b_Gi=31;OK\x1b\\", TerminalReply::Kind::KittyGraphicsOk, {}},
    {"kitty ok with more keys", "\x1b_Gq=0,i=31;OK\x1b\\", TerminalReply::Kind::KittyGraphicsOk, {}},
    {"kitty error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", TerminalReply::Kind::KittyGraphicsError, {}},
    {"device attributes with sixel", "\x1b[?62;4;22c", TerminalReply::Kind::DeviceAttributes, {62, 4, 22}},
    {"device attributes without", "\x1b[?1;2c", TerminalReply::Kind::DeviceAttributes, {1, 2}},
    {"cell size", "\x1b[6;20;10t", TerminalReply::Kind::CellPixels, {20, 10}},
    {"window size", "\x1b[4;500;800t", TerminalReply::Kind::WindowPixels, {500, 800}},
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyTable : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTable, IsReported) {
  KeyDecoder::Output out;
  // The letters on both sides show that no byte of the reply leaks into the keys and that normal
  // decoding resumes right after it.
  EXPECT_EQ(Decode("x" + GetParam().input + "y", &out), "xy");
  ASSERT_EQ(out.replies.size(), 1u);
  EXPECT_EQ(out.replies[0].kind, GetParam().kind);
  EXPECT_EQ(out.replies[0].values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTable, ::testing::ValuesIn(kReplyCases), CaseName());

// The text is the same "OK" that counts as a reply under i=31; with i=7 it must yield none.
TEST(KeyDecoder, AnswerToAnotherKittyIdIsIgnored) {
  KeyDecoder::Output out;
  Decode("\x1b_Gi=7;OK\x1b\\", &out);
  EXPECT_TRUE(out.replies.empty());
}

// Every key value the modules get is well formed: a 0 is always followed by
// its scan code, whatever bytes come in.
TEST(KeyDecoder, RandomBytesGiveWellFormedKeys) {
  // The fixed seed gives the same byte sequences on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  // Bytes that start, continue or end sequences. About half the input is drawn from here, since
  // evenly random bytes would seldom form a sequence; the other half covers all 256 values.
  const std::string interesting = "\x1b[O;0123456789ABCDPQRS~_\\?c\x7f\x03\xc3\xa9";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder decoder;
    KeyDecoder::Output out;
    int length = static_cast<int>(random() % 64);
    std::string bytes;
    for (int i = 0; i < length; ++i) {
      bytes.push_back(random() % 2 ? interesting[random() % interesting.size()] : static_cast<char>(random() % 256));
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      // Pieces of 1 to 8 bytes, cut to what is left, so that sequences break at arbitrary places.
      std::size_t n = std::min<std::size_t>(bytes.size() - pos, 1 + random() % 8);
      decoder.Feed(bytes.substr(pos, n), &out);
      pos += n;
      // Lets the wait run out in mid-input now and then, so the rest of a sequence arrives after
      // its start has been given up.
      if (random() % 4 == 0 && decoder.Pending()) decoder.Expire(&out);
    }
    if (decoder.Pending()) decoder.Expire(&out);
    EXPECT_FALSE(decoder.Pending());
    for (std::size_t i = 0; i < out.keys.size(); ++i) {
      if (out.keys[i] == '\0') {
        ASSERT_LT(i + 1, out.keys.size()) << "a 0 without scan code for input of " << bytes.size() << " bytes";
        // Steps over the scan code, which belongs to the 0 before it and must not be judged as a
        // key of its own. For the bytes 0, 72, 'a' the loop looks at the 0 and then at 'a'.
        ++i;
      }
    }
  }
}

}  // namespace
}  // namespace plot
