// Proves a port's library prefix links and works on its target: SDL starts on
// its dummy drivers, SDL2_ttf (over our FreeType) renders a glyph, libjpeg
// decodes what it just encoded, libxmp loads and plays a module built here.
// Usage: ports-smoke FONT.ttf   (exit 0 when every check passes)
#include <SDL.h>
#include <SDL_ttf.h>
#include <jpeglib.h>
#include <xmp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <atomic>
#include <thread>
#endif

namespace {

using Bytes = std::vector<unsigned char>;

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

bool sdl_starts() {
  // No window system or sound card on a build machine (nor in node).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return false;
  // The game draws into a software surface; make sure one can be made.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
      SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  return s && SDL_FillRect(s.get(), nullptr, 0xff336699) == 0;
}

bool glyph_renders(const std::string& font_path) {
  std::ifstream in(font_path, std::ios::binary);
  const Bytes font{std::istreambuf_iterator<char>(in), {}};
  if (font.empty() || TTF_Init() != 0) return false;
  TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(font.data(), static_cast<int>(font.size())), 1, 24);
  if (!f) return false;
  // A Cyrillic letter: the game's texts are Russian.
  SDL_Surface* g = TTF_RenderUTF8_Solid(f, "Ж", SDL_Color{255, 255, 255, 255});
  bool inked = false;
  if (g) {
    const auto* px = static_cast<const std::uint8_t*>(g->pixels);
    for (int i = 0; i < g->pitch * g->h && !inked; ++i) inked = px[i] != 0;
    SDL_FreeSurface(g);
  }
  TTF_CloseFont(f);
  TTF_Quit();
  return inked;
}

// An 8x8 grey ramp, encoded to JPEG in memory and decoded back.
bool jpeg_round_trips() {
  constexpr int side = 8;
  std::array<JSAMPLE, side * side> image{};
  for (int i = 0; i < side * side; ++i) image[i] = static_cast<JSAMPLE>(i * 4);

  jpeg_error_mgr err{};
  jpeg_compress_struct c{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = c.image_height = side;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &image[c.next_scanline * side];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);

  jpeg_decompress_struct d{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, buf, size);
  bool ok = jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK && jpeg_start_decompress(&d) &&
            d.output_width == side && d.output_height == side;
  std::array<JSAMPLE, side * side> back{};
  while (ok && d.output_scanline < d.output_height) {
    JSAMPROW row = &back[d.output_scanline * side];
    jpeg_read_scanlines(&d, &row, 1);
  }
  if (ok) jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::free(buf);
  for (int i = 0; ok && i < side * side; ++i) ok = std::abs(back[i] - image[i]) <= 8;
  return ok;
}

void put16(Bytes& b, unsigned v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, unsigned v) { put16(b, v & 0xffff); put16(b, v >> 16); }
void put_text(Bytes& b, const std::string& s, std::size_t width) {
  b.insert(b.end(), s.begin(), s.end());
  b.resize(b.size() + width - s.size(), 0);
}

// The smallest useful XM: one pattern of one row playing a note of a short
// square-wave sample on the first of two channels.
Bytes tiny_xm() {
  Bytes b;
  put_text(b, "Extended Module: ", 17);
  put_text(b, "smoke", 20);
  b.push_back(0x1a);
  put_text(b, "grostan", 20);
  put16(b, 0x0104);
  put32(b, 276);          // header size, counted from here
  put16(b, 1);            // song length
  put16(b, 0);            // restart
  put16(b, 2);            // channels
  put16(b, 1);            // patterns
  put16(b, 1);            // instruments
  put16(b, 1);            // linear frequency table
  put16(b, 6);            // tempo
  put16(b, 125);          // bpm
  b.resize(b.size() + 256, 0);  // order table: pattern 0

  const Bytes cells = {0x83, 49, 1,  // note C-4 with instrument 1
                       0x80};        // empty cell
  put32(b, 9);
  b.push_back(0);         // packing
  put16(b, 1);            // rows
  put16(b, static_cast<unsigned>(cells.size()));
  b.insert(b.end(), cells.begin(), cells.end());

  const std::size_t instrument = b.size();
  put32(b, 263);
  put_text(b, "square", 22);
  b.push_back(0);
  put16(b, 1);            // samples
  put32(b, 40);           // sample header size
  b.resize(instrument + 263, 0);  // keymap, envelopes: all zero

  constexpr unsigned length = 32;
  put32(b, length);
  put32(b, 0);            // loop start
  put32(b, length);       // loop length
  b.push_back(64);        // volume
  b.push_back(0);         // finetune
  b.push_back(1);         // forward loop, 8-bit
  b.push_back(128);       // panning
  b.push_back(0);         // relative note
  b.push_back(0);
  put_text(b, "square", 22);
  // Delta-coded: a jump up, hold, a jump down, hold.
  for (unsigned i = 0; i < length; ++i)
    b.push_back(i == 0 ? 0x40 : i == length / 2 ? 0x80 : 0);
  return b;
}

bool module_plays() {
  Bytes xm = tiny_xm();
  xmp_context ctx = xmp_create_context();
  bool ok = xmp_load_module_from_memory(ctx, xm.data(), static_cast<long>(xm.size())) == 0;
  if (ok) {
    xmp_module_info info{};
    xmp_get_module_info(ctx, &info);
    ok = info.mod->chn == 2 && info.mod->ins == 1 && xmp_start_player(ctx, 44100, 0) == 0;
    bool sound = false;
    for (int frame = 0; ok && frame < 4 && !sound; ++frame) {
      xmp_frame_info fi{};
      ok = xmp_play_frame(ctx) == 0;
      xmp_get_frame_info(ctx, &fi);
      const auto* s = static_cast<const std::int16_t*>(fi.buffer);
      for (int i = 0; ok && i < fi.buffer_size / 2 && !sound; ++i) sound = s[i] != 0;
    }
    ok = ok && sound;
    xmp_end_player(ctx);
    xmp_release_module(ctx);
  }
  xmp_free_context(ctx);
  return ok;
}

#ifndef __EMSCRIPTEN__
// Only mingw-w64's POSIX-threads compilers have std::thread at all.
bool threads_run() {
  std::atomic<int> value{0};
  std::thread worker([&value] { value = 42; });
  worker.join();
  return value == 42;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FONT.ttf\n", argv[0]);
    return 2;
  }
  const bool sdl = sdl_starts();
  const char* driver = SDL_GetCurrentVideoDriver();
  check(sdl, std::string("SDL starts on the ") + (driver ? driver : SDL_GetError()) + " driver");
  check(glyph_renders(argv[1]), "SDL2_ttf renders a glyph");
  check(jpeg_round_trips(), "libjpeg encodes and decodes");
  check(module_plays(), "libxmp plays a module");
#ifndef __EMSCRIPTEN__
  check(threads_run(), "std::thread runs");
#endif
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}
