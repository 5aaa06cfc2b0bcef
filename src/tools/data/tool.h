#pragma once
// grostan-data: the subcommands and the helpers they share.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/formats/graphic_file.h"
#include "platform/formats/wave_file.h"

namespace grostan::data {

// The whole tool: `args` are the command line after the program's name; what
// a run says goes to `out`, its complaints to `err`. Returns the exit code.
int RunDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Each subcommand takes its arguments after the subcommand's name, says what
// it did on `out` and returns the exit code; file problems are thrown as DataFileError.
int List(const std::vector<std::string>& args, std::ostream& out);
int Unpack(const std::vector<std::string>& args, std::ostream& out);
int Pack(const std::vector<std::string>& args, std::ostream& out);
int Sheet(const std::vector<std::string>& args, std::ostream& out);

// printf to a stream.
template <typename... Args>
void Print(std::ostream& out, const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) return;
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.pop_back();
    out << text;
}

// Bad command-line arguments: main prints the usage.
struct UsageError {};

// ReadWholeFile with a clear message for a folder given in place of a file.
std::vector<uint8_t> ReadInputFile(const std::string& path);

enum class CollectionKind { kPictures, kSounds };

// Which collection a file holds, from its magic. An unknown magic is left
// to the picture reader, which names the file in its error.
CollectionKind DetectKind(const std::vector<uint8_t>& bytes);

// Pattern grid of a picture item, as the sprite engine reads it.
struct PatternGrid {
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    int Count() const { return columns * rows; }
};
PatternGrid GridOf(const GraphicItem& item);

// Item names are Windows-1251 bytes; the outside world speaks UTF-8.
std::string Cp1251ToUtf8(const std::string& cp1251);
// Throws DataFileError naming `where` when the text has no Windows-1251 form.
std::string Utf8ToCp1251(const std::string& utf8, const std::string& where);

// "0042_help1": an index keeps names that differ only in case apart, and the
// rest is ASCII (Cyrillic transliterated) so any file system takes it.
std::string SafeFileStem(size_t index, size_t count, const std::string& cp1251Name);

// PNG through cairo (not in the Windows build: these throw DataFileError there). Pixels equal to `key` become fully transparent.
void WritePng(const std::string& path, const PixelBlock& block, uint16_t key);
// Alpha below half becomes `key`; an opaque pixel that converts to `key` is
// moved one unit of blue away so it stays visible.
PixelBlock ReadPng(const std::string& path, uint16_t key);

// 16-bit PCM WAV files.
void WriteWav(const std::string& path, const WaveItem& wave);
// Fills channels, sampleRate and samples of `wave`.
void ReadWav(const std::string& path, WaveItem& wave);

inline constexpr const char* kManifestName = "manifest.txt";

}  // namespace grostan::data
