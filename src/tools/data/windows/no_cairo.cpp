// The Windows build has no cairo: pictures cannot become PNG files or
// contact sheets there. Listing, and unpacking and packing sounds, work as
// everywhere; for pictures, use the Linux build of grostan-data.

#include "platform/formats/data_file.h"
#include "tool.h"

namespace grostan::data {

namespace {

[[noreturn]] void NoPictures(const std::string& what) {
    throw DataFileError(what + ": pictures as PNG files need cairo, which the Windows build of grostan-data "
                               "lacks; use the Linux build for pictures and contact sheets");
}

}  // namespace

int Sheet(const std::vector<std::string>&, std::ostream&) { NoPictures("sheet"); }

void WritePng(const std::string& path, const PixelBlock&, uint16_t) { NoPictures(path); }

PixelBlock ReadPng(const std::string& path, uint16_t) { NoPictures(path); }

}  // namespace grostan::data
