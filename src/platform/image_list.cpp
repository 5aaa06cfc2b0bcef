/*
 * Treats each loaded GraphicItem as a picture cut into a grid of patterns. The constructor works
 * out the column and pattern counts. PatternRect turns an index into a rectangle within the
 * picture, and the drawing and hit-test methods use that rectangle with the item's transparent
 * colour. The image list owns the items and finds them by name, where an exact match is preferred
 * over one that differs only in letter case.
 */
#include "platform/image_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/text.h"

namespace grostan {

TPictureCollectionItem::TPictureCollectionItem(GraphicItem item) : item_(std::move(item)) {
    // 64-bit: the skips come from the file and may be anything up to 2^31 - 1.
    const int64_t w = PatternWidth(), h = PatternHeight();
    // Each pattern except the last in a row also takes a skip, so adding one skip to the width
    // lets the last pattern count too. For example, width 100, pattern 30 and skip 5 give (100 +
    // 5) / 35 = 3 columns.
    const int64_t columns = (item_.picture.width + int64_t{item_.skipWidth}) / std::max<int64_t>(w + item_.skipWidth, 1);
    const int64_t rows = (item_.picture.height + int64_t{item_.skipHeight}) / std::max<int64_t>(h + item_.skipHeight, 1);
    // columns_ is kept at least 1 so that the % and / in PatternRect stay defined.
    columns_ = static_cast<int>(std::max<int64_t>(columns, 1));
    patternCount_ = static_cast<int>(std::min<int64_t>(columns * rows, INT32_MAX));
}

TRect TPictureCollectionItem::PatternRect(int index) const {
    // Only patterns that lie within the picture are counted, so these stay in range.
    const int64_t w = PatternWidth(), h = PatternHeight();
    // For example, index 4 with 3 columns, a 30×20 pattern and skips of 5 and 2 falls in column 1,
    // row 1: x = 35, y = 22, giving the rectangle (35, 22, 65, 42).
    const int64_t x = (index % columns_) * (w + item_.skipWidth);
    const int64_t y = (index / columns_) * (h + item_.skipHeight);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
}

void TPictureCollectionItem::DrawPattern(Surface& dest, int x, int y, int index) const {
    if (index < 0 || index >= patternCount_) return;
    dest.DrawKeyed(item_.picture, PatternRect(index), x, y, item_.transparentColor);
}

void TPictureCollectionItem::StretchPattern(Surface& dest, const TRect& rect, int index) const {
    if (index < 0 || index >= patternCount_) return;
    dest.StretchKeyed(item_.picture, PatternRect(index), rect, item_.transparentColor);
}

bool TPictureCollectionItem::Opaque(int index, int x, int y) const {
    if (index < 0 || index >= patternCount_ || x < 0 || y < 0 || x >= PatternWidth() || y >= PatternHeight())
        return false;
    const TRect r = PatternRect(index);
    return item_.picture.at(r.Left + x, r.Top + y) != item_.transparentColor;
}

void TDXImageList::LoadFromFile(const std::string& path) { Assign(ReadGraphicFile(path)); }

void TDXImageList::Assign(std::vector<GraphicItem> items) {
    items_.clear();
    items_.reserve(items.size());
    for (auto& it : items) items_.emplace_back(std::move(it));
}

const TPictureCollectionItem* TDXImageList::TryFind(const std::string& name) const {
    const TPictureCollectionItem* folded = nullptr;
    // Scanning continues after a case-folded hit, since an exact match later in the list still
    // wins; among folded matches, the first one is kept.
    for (const auto& it : items_) {
        if (it.Name() == name) return &it;
        if (!folded && SameTextCp1251(it.Name(), name)) folded = &it;
    }
    return folded;
}

const TPictureCollectionItem& TDXImageList::FindPicture(const std::string& name) const {
    if (const auto* it = TryFind(name)) return *it;
    throw ImageNotFound("Image '" + name + "' not found");
}

}  // namespace grostan
