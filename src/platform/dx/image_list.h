#pragma once
// The image collection: named pictures cut into a grid of equal patterns.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/formats/graphic_file.h"
#include "platform/pixels/surface.h"

namespace grostan {

class TPictureCollectionItem {
public:
    // Pixels left where they are: in the mapped collection file, which the
    // list keeps open.
    explicit TPictureCollectionItem(const GraphicView& view);
    // Pixels of its own (pictures made in memory).
    explicit TPictureCollectionItem(GraphicItem item);

    const std::string& Name() const { return name_; }
    const PixelView& Picture() const { return item_.picture; }
    uint16_t TransparentColor() const { return item_.transparentColor; }
    int SkipWidth() const { return item_.skipWidth; }
    int SkipHeight() const { return item_.skipHeight; }

    // Pattern size: PatternWidth when above 0, else the whole picture's width (likewise height).
    int PatternWidth() const { return item_.patternWidth > 0 ? item_.patternWidth : item_.picture.width; }
    int PatternHeight() const { return item_.patternHeight > 0 ? item_.patternHeight : item_.picture.height; }
    int Width() const { return PatternWidth(); }
    int Height() const { return PatternHeight(); }
    int PatternCount() const { return patternCount_; }
    TRect PatternRect(int index) const;

    // Unscaled, top-left at (x, y); an index outside the patterns draws nothing.
    void DrawPattern(Surface& dest, int x, int y, int index) const;
    // Scaled to fill dest; same transparency and index rule.
    void StretchPattern(Surface& dest, const TRect& rect, int index) const;
    // True when the pixel (x, y) of the pattern is not transparent.
    bool Opaque(int index, int x, int y) const;

private:
    void CountPatterns();
    bool PatternIsSolid(int index) const;

    std::string name_;
    GraphicView item_;
    std::unique_ptr<const PixelBlock> own_;  // the pixels of a picture made in memory
    int columns_ = 1;
    int patternCount_ = 1;
    // Per pattern, learnt on its first draw: 0 not yet known, 1 solid (no
    // transparent pixel, drawn as a plain copy), 2 has transparent pixels.
    // Backgrounds are solid and cover the screen every frame.
    mutable std::vector<uint8_t> solid_;
};

class TDXImageList {
public:
    // Replaces the collection with the file's pictures, read in place; throws
    // DataFileError naming the file and then keeps what it held.
    void LoadFromFile(const std::string& path);
    // Lays the file's pictures over the collection: each replaces the picture
    // of its exact name (another language's words), or joins the collection.
    // Throws DataFileError naming the file and then keeps what it held.
    void OverrideFromFile(const std::string& path);
    void Assign(std::vector<GraphicItem> items);

    // Letter case ignored, but an exact match wins ("help1" and "Help1" are
    // different pictures). Throws "Image '%s' not found".
    const TPictureCollectionItem& FindPicture(const std::string& name) const;
    const TPictureCollectionItem* TryFind(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TPictureCollectionItem& Item(int i) const { return items_.at(static_cast<size_t>(i)); }

private:
    void Index();

    // The pictures' pixels, when loaded from files: the collection and what lies over it.
    std::vector<std::shared_ptr<const MappedFile>> files_;
    std::vector<TPictureCollectionItem> items_;
    // Names as given and folded to lower case, each to its first picture:
    // sprites ask for pictures by name many times a frame.
    std::unordered_map<std::string, int> exact_;
    std::unordered_map<std::string, int> folded_;
};

class ImageNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace grostan
