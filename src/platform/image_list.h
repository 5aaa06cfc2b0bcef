#pragma once
// The image collection: named pictures cut into a grid of equal patterns.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphic_file.h"
#include "platform/surface.h"

namespace grostan {

class TPictureCollectionItem {
public:
    explicit TPictureCollectionItem(GraphicItem item);

    const std::string& Name() const { return item_.name; }
    const PixelBlock& Picture() const { return item_.picture; }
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
    GraphicItem item_;
    int columns_ = 1;
    int patternCount_ = 1;
};

class TDXImageList {
public:
    // Replaces the collection; throws DataFileError naming the file.
    void LoadFromFile(const std::string& path);
    void Assign(std::vector<GraphicItem> items);

    // Letter case ignored, but an exact match wins ("help1" and "Help1" are
    // different pictures). Throws "Image '%s' not found".
    const TPictureCollectionItem& FindPicture(const std::string& name) const;
    const TPictureCollectionItem* TryFind(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TPictureCollectionItem& Item(int i) const { return items_.at(static_cast<size_t>(i)); }

private:
    std::vector<TPictureCollectionItem> items_;
};

class ImageNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace grostan
