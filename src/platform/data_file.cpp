/*
 * Reads and writes whole files and frames collection files. A collection file is an 8-byte magic,
 * then a body, then a 12-byte trailer: the 4-byte end mark followed by the 64-bit checksum of
 * everything before the trailer. SealCollection appends that trailer to what a ByteWriter holds.
 * CheckCollectionFrame tests the magic, then the end mark, then the checksum before a reader walks
 * the body. Every failure throws DataFileError with a message that starts with the file's path.
 */
#include "platform/data_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace grostan {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw DataFileError(path + ": is a folder, not a file");
    // Opened at the end so that tellg gives the size; seekg(0) then rewinds the stream before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw DataFileError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    const std::streamsize size = in.tellg();
    if (size < 0) throw DataFileError(path + ": cannot read the file");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // One read of the whole file: the collections are loaded at every start.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw DataFileError(path + ": cannot read the file");
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Write beside the target and rename, so a failed write never leaves half a file.
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream, which flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw DataFileError(path + ": cannot create the file");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw DataFileError(path + ": cannot write the file");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw DataFileError(path + ": cannot replace the file");
}

uint64_t BodyChecksum(const uint8_t* data, size_t size) {
    // Two running sums over 32-bit words (Fletcher style): order-sensitive and fast.
    uint64_t a = 1, b = 0;
    // a starts at 1, so even zero words move b. On a little-endian host the bytes 01 00 00 00 make
    // a word of 1, giving a = 2 and b = 2. Bytes after the last whole word are added one at a
    // time.
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        uint32_t w;
        std::memcpy(&w, data + i, 4);
        a += w;
        b += a;
    }
    for (; i < size; ++i) {
        a += data[i];
        b += a;
    }
    return (b << 32) ^ a;
}

namespace {
constexpr char kTrailer[] = "END!";
constexpr size_t kTrailerSize = 4 + 8;
}  // namespace

void CheckCollectionFrame(const std::string& file, const std::vector<uint8_t>& bytes, const char (&magic)[9]) {
    // At least 20 bytes, the magic plus the trailer, so an empty body passes; the checksum also
    // covers the magic.
    if (bytes.size() < 8 + kTrailerSize || std::memcmp(bytes.data(), magic, 8) != 0)
        throw DataFileError(file + ": not a collection file of this game (wrong header)");
    const size_t bodyEnd = bytes.size() - kTrailerSize;
    if (std::memcmp(bytes.data() + bodyEnd, kTrailer, 4) != 0)
        throw DataFileError(file + ": the file is truncated (no end mark)");
    uint64_t stored;
    std::memcpy(&stored, bytes.data() + bodyEnd + 4, 8);
    if (stored != BodyChecksum(bytes.data(), bodyEnd))
        throw DataFileError(file + ": the file is damaged (checksum mismatch)");
}

void SealCollection(ByteWriter& w) {
    const uint64_t sum = BodyChecksum(w.Data().data(), w.Data().size());
    w.Bytes(kTrailer);
    w.U64(sum);
}

}  // namespace grostan
