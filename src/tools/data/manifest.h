#pragma once
// DIR/manifest.txt of an unpacked collection: a first line naming the kind,
// then one tab-separated line per item in collection order.

#include <string>
#include <vector>

#include "tool.h"

namespace grostan::data {

// "# pictures: ..." or "# sounds: ...", the column names after the colon.
std::string ManifestHeader(CollectionKind kind);

struct ManifestLine {
    int number = 0;  // 1-based, for messages
    std::vector<std::string> fields;
};

struct Manifest {
    std::string path;
    CollectionKind kind = CollectionKind::kPictures;
    std::vector<ManifestLine> lines;  // comment and blank lines left out

    // Messages about the manifest name its file and line.
    [[noreturn]] void Fail(const ManifestLine& line, const std::string& what) const;
    long Number(const ManifestLine& line, size_t field, long min, long max) const;
    unsigned long Hex(const ManifestLine& line, size_t field, unsigned long max) const;
};

Manifest ReadManifest(const std::string& path);

}  // namespace grostan::data
