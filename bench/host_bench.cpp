// The host's benchmarks, measured end to end: the real host and module
// programs run in a pseudo-terminal, keys are typed, and what comes back is
// counted and timed to its last byte. The results are printed last as
// "name: value unit":
//   full_redraw_bytes   MAIN drawn afresh in an 80x25 terminal
//   where_to_main_bytes_160x50  WHERE back to MAIN in a 160x50 terminal
//   region_prompt_key_bytes_*   one digit typed at the region map's prompt
//   gfx_frame_ms_*      a key to a whole new graphics screen shown (median)
//   gfx_pixel_frame_ms_*, gfx_pixel_frame_bytes_*  a key to one changed
//                       pixel shown (median)
//   gfx_render_ms_*, gfx_pixel_render_ms_*  the host's own work for those
//                       frames: the presenter alone on the same screens
//   cursor_pixel_move_bytes_*, plotgfx_cursor_ms_*, plotgfx_cursor_floor_ms_*,
//   plotgfx_cursor_ratio_*  PLOTGFX's cross cursor moved one pixel by a
//                       cursor key, paired with the floor program's relay of
//                       as many bytes (medians)
//   plotgfx_cursor_15_keys_ms_*  fifteen cursor keys typed at once, to the
//                       last byte of the cross in its place
//   kitty_picture_us, kitty_picture_bytes  a whole graphics screen made a
//                       kitty picture (median)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/programs/busy_picture.h"
#include "bench/pty_bench.h"
#include "platform/host/headless.h"
#include "platform/host/pc_palette.h"
#include "platform/host/pixel_protocol.h"
#include "platform/host/png.h"
#include "platform/host/presenter.h"

namespace plot::bench {
namespace {

constexpr int kSamples = 31;

const std::string kBenchModules = PLOT_BENCH_MODULES_DIR;

// MAIN drawn afresh after the terminal changed size and back.
bool FullRedraw(Results& results) {
  PtyRun run(kPlanner, 80, 25, {});
  if (!ToMain(run)) return false;
  run.Resize(100, 30);
  const Burst redraw = run.Resize(80, 25);
  if (!run.Screen().Contains(kMainMenu)) return false;
  results.Bytes("full_redraw_bytes", redraw.bytes);
  return true;
}

bool WhereToMain(Results& results) {
  PtyRun run(kPlanner, 160, 50, {});
  if (!ToMain(run, 3)) return false;
  run.Key("1");
  run.Key("!");
  Burst back = run.Key("\r");
  if (!run.Screen().Contains(kMainMenu)) return false;
  results.Bytes("where_to_main_bytes_160x50", back.bytes);
  return true;
}

bool RegionPromptKey(Results& results, const char* mode) {
  PtyRun run(kPlanner, 80, 25, {{"PLOT_GRAPHICS", mode}});
  if (!ToMain(run)) return false;
  run.Key("1");
  for (const char* answer : {"Plot1\r", "50\r", "40\r", "1\r", "1\r"}) run.Key(answer);
  if (!run.Screen().Contains(Spaced("Region of the US"))) {
    std::fprintf(stderr, "bench: no region prompt:\n%s\n", run.Screen().Text().c_str());
    return false;
  }
  std::vector<double> sizes;
  for (int i = 0; i < 5; ++i) {
    sizes.push_back(static_cast<double>(run.Key("3").bytes));
    run.Key("\x7f");
  }
  results.Bytes(std::string("region_prompt_key_bytes_") + mode, static_cast<std::size_t>(Median(sizes)));
  return true;
}

bool NothingCame(const char* mode, const char* what) {
  std::fprintf(stderr, "bench: BENCHMOD in %s: nothing came for %s\n", mode, what);
  return false;
}

bool GraphicsFrames(Results& results, const char* mode, double* pixelMs) {
  PtyRun run(kBenchModules + "/BENCHMOD.GT", 80, 25, {{"PLOT_GRAPHICS", mode}, {"PLOT_MODULES", kBenchModules}});
  if (!run.WaitForText("bench ready")) return false;
  run.Settle();
  run.Key("g");
  std::vector<double> full, pixel, bytes;
  // A key that brought nothing back has no time to take.
  for (int i = 0; i < 15; ++i) {
    const Burst burst = run.Key("f");
    if (burst.bytes == 0) return NothingCame(mode, "a whole new screen");
    full.push_back(burst.ms);
  }
  for (int i = 0; i < kSamples; ++i) {
    const Burst burst = run.Key("p");
    if (burst.bytes == 0) return NothingCame(mode, "one pixel changed");
    pixel.push_back(burst.ms);
    bytes.push_back(static_cast<double>(burst.bytes));
  }
  results.Bytes(std::string("gfx_pixel_frame_bytes_") + mode, static_cast<std::size_t>(Median(bytes)));
  results.Add(std::string("gfx_frame_ms_") + mode, Median(full), "ms");
  results.Add(std::string("gfx_pixel_frame_ms_") + mode, Median(pixel), "ms");
  *pixelMs = std::max(*pixelMs, Median(pixel));
  return true;
}

// A small garden with two beds, BEANS's corner where the cross cursor starts.
void CursorGarden(const fs::path& disk) {
  WriteFile(disk / "GNAME.GT", "HOME\r\n");
  WriteFile(disk / "HOME.WHR", " 50 , 25.4 ,1, 1 , 3 , 4 \r\n");
  WriteFile(disk / "HOME.HOW", "BEANS, 10 , 25 , 5 , 9 , 2 \r\nCARROTS, 0 , 15 , 12 , 16 , 4 \r\n");
  WriteFile(disk / "VGDIMTAB.GT", "BEANS, 18 , 1 ,LB, 1 , 24 , 6 \r\nCARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n");
}

// PLOTGFX's cross cursor at a bed's corner: one pixel a key, east and back
// west, each key paired with the floor's relay of as many bytes; then keys
// typed ahead. Each move must show the screen and send the bytes the same
// move did before.
bool PlotGfxCursor(Results& results, Floor& floor, const char* mode) {
  PtyRun run(kSystemModules + "/PLOTGFX.GT", 80, 25, {{"PLOT_GRAPHICS", mode}}, "", CursorGarden);
  if (!run.WaitForText(Spaced("Do an option"))) return false;
  run.Settle();
  run.Key("M");
  run.Key("BEANS\r");
  if (!run.WaitForText(Spaced("Move ULC with Cursor Keys"))) return false;
  run.Settle();
  const std::string keys[2] = {"\x1b[C", "\x1b[D"};
  std::string states[2];
  std::size_t sizes[2] = {};
  // The first moves erase pixels of the bed under the cross; from the
  // second pass on, each move shows the same.
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 0; k < 2; ++k) {
      const Burst burst = run.Key(keys[k]);
      if (pass == 2 && (run.State() != states[k] || burst.bytes != sizes[k])) {
        std::fprintf(stderr, "bench: PLOTGFX's cursor in %s does not move the same way each time\n", mode);
        return false;
      }
      states[k] = run.State();
      sizes[k] = burst.bytes;
    }
  }
  std::vector<double> bytes, ms, floorMs;
  for (int i = 0; i < kSamples; ++i) {
    const int k = i % 2;
    std::size_t stray = 0;
    const bool idle = run.Quiet(kIdleMs, &stray);
    floorMs.push_back(floor.Relay(sizes[k]));
    Burst burst;
    if (!idle || floorMs.back() < 0 || !run.Quiet(kIdleMs, &stray) ||
        !run.KeyTo(keys[k], states[k], sizes[k], &burst) || burst.bytes != sizes[k]) {
      std::fprintf(stderr, "bench: PLOTGFX's cursor in %s: a move did not come whole in time (%zu bytes, %zu before)\n",
                   mode, burst.bytes, sizes[k]);
      return false;
    }
    bytes.push_back(static_cast<double>(burst.bytes));
    ms.push_back(burst.ms);
  }
  if (ms.size() % 2 == 1) run.Key(keys[1]);  // back where it started
  std::string ahead;
  for (int i = 0; i < 15; ++i) ahead += keys[0];
  const Burst typedAhead = run.Key(ahead);
  results.Bytes(std::string("cursor_pixel_move_bytes_") + mode, static_cast<std::size_t>(Median(bytes)));
  results.Paired("plotgfx_cursor", std::string("_") + mode, ms, floorMs);
  results.Add(std::string("plotgfx_cursor_15_keys_ms_") + mode, typedAhead.ms, "ms");
  return true;
}

// The presenter alone: a whole new picture, and one pixel changed, on the
// screens BENCHMOD.GT draws (median of many frames).
void RenderTimes(Results& results, GraphicsStyle style, const char* mode, double* pixelMs) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  con.GraphicsMode(true);
  TerminalCaps caps;
  caps.colours = ColourMode::Direct;
  caps.graphics = style;
  caps.cellWidthPx = 10;
  caps.cellHeightPx = 20;
  TerminalPresenter presenter(caps, 80, 25);
  auto render = [&] {
    std::string out;
    const auto start = Clock::now();
    presenter.Render(pc.machine(), out);
    return Millis(Clock::now() - start);
  };
  std::vector<double> full, pixel;
  for (int i = 0; i < 40; ++i) {
    BusyPicture(con, i % 8);
    full.push_back(render());
  }
  for (int i = 0; i < 2000; ++i) {
    TogglePixel(con, i % 2 == 0);
    pixel.push_back(render());
  }
  results.Add(std::string("gfx_render_ms_") + mode, Median(full), "ms");
  results.Add(std::string("gfx_pixel_render_ms_") + mode, Median(pixel), "ms");
  *pixelMs = std::max(*pixelMs, Median(pixel));
}

// A whole graphics screen made a kitty picture, as the presenter sends it.
void KittyPicture(Results& results) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  con.GraphicsMode(true);
  std::vector<double> us;
  std::size_t bytes = 0;
  for (int i = 0; i < 400; ++i) {
    BusyPicture(con, i % 8);
    const std::vector<uint8_t> colours = GraphicsPcColours(pc.machine());
    std::string out;
    const auto start = Clock::now();
    AppendKittyPicture(out, EncodePcColourPng(kGraphicsWidth, kGraphicsHeight, colours, PngEffort::Fast), kScreenCols,
                       kScreenRows, false);
    us.push_back(Millis(Clock::now() - start) * 1000);
    bytes = out.size();
  }
  results.Add("kitty_picture_us", Median(us), "us", 1);
  results.Bytes("kitty_picture_bytes", bytes);
}

}  // namespace
}  // namespace plot::bench

int main() {
  using namespace plot::bench;
  Results results;
  bool ok = true;
  ok = FullRedraw(results) && ok;
  ok = WhereToMain(results) && ok;
  for (const char* mode : {"braille", "kitty", "sixel"}) ok = RegionPromptKey(results, mode) && ok;
  double pixelMs = 0;
  for (const char* mode : {"braille", "halfblock", "kitty", "sixel"})
    ok = GraphicsFrames(results, mode, &pixelMs) && ok;
  results.Add("gfx_pixel_frame_ms", pixelMs, "ms");
  {
    Floor floor;
    ok = floor.Ready() && ok;
    for (const char* mode : {"braille", "halfblock", "kitty", "sixel"}) ok = PlotGfxCursor(results, floor, mode) && ok;
  }
  double renderMs = 0;
  const std::pair<plot::GraphicsStyle, const char*> styles[] = {{plot::GraphicsStyle::Braille, "braille"},
                                                                {plot::GraphicsStyle::HalfBlock, "halfblock"},
                                                                {plot::GraphicsStyle::Kitty, "kitty"},
                                                                {plot::GraphicsStyle::Sixel, "sixel"}};
  for (const auto& [style, mode] : styles) RenderTimes(results, style, mode, &renderMs);
  results.Add("gfx_pixel_render_ms", renderMs, "ms");
  KittyPicture(results);
  results.Print();
  return ok ? 0 : 1;
}
