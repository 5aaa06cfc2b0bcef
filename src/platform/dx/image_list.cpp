/*
 * Keeps the game's pictures either as views into mapped collection files or as pixel blocks of
 * their own, and cuts each picture into a grid of patterns for sprites to draw. Loading builds the
 * new items before swapping them in. files_ keeps the mapped files alive so the views stay valid.
 * Every change ends in Index, which rebuilds the two name maps that lookups use.
 */
#include "platform/dx/image_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/formats/data_file.h"
#include "platform/text/text.h"

namespace grostan {

TPictureCollectionItem::TPictureCollectionItem(const GraphicView& view) : name_(view.name), item_(view) {
    item_.name = {};  // Name() answers from name_
    CountPatterns();
}

TPictureCollectionItem::TPictureCollectionItem(GraphicItem item)
    : name_(std::move(item.name)), own_(std::make_unique<const PixelBlock>(std::move(item.picture))) {
    item_.picture = *own_;  // the block lives on the heap: moving the item keeps this valid
    item_.patternWidth = item.patternWidth;
    item_.patternHeight = item.patternHeight;
    item_.skipWidth = item.skipWidth;
    item_.skipHeight = item.skipHeight;
    item_.transparentColor = item.transparentColor;
    CountPatterns();
}

void TPictureCollectionItem::CountPatterns() {
    // 64-bit: the skips come from the file and may be anything up to 2^31 - 1.
    const int64_t w = PatternWidth(), h = PatternHeight();
    // Each column takes a pattern plus its skip, and the last column needs no trailing skip, hence
    // the added skip. A 100-wide picture with 30-wide patterns and a skip of 5 gives (100 + 5) /
    // 35 = 3 columns. The divisor is kept at 1 or more for empty pictures.
    const int64_t columns = (item_.picture.width + int64_t{item_.skipWidth}) / std::max<int64_t>(w + item_.skipWidth, 1);
    const int64_t rows = (item_.picture.height + int64_t{item_.skipHeight}) / std::max<int64_t>(h + item_.skipHeight, 1);
    // columns_ is at least 1 because PatternRect divides by it. The count uses the raw product, so
    // a pattern wider than its picture gives 0 patterns and nothing draws.
    columns_ = static_cast<int>(std::max<int64_t>(columns, 1));
    patternCount_ = static_cast<int>(std::min<int64_t>(columns * rows, INT32_MAX));
}

TRect TPictureCollectionItem::PatternRect(int index) const {
    // Only patterns that lie within the picture are counted, so these stay in range.
    const int64_t w = PatternWidth(), h = PatternHeight();
    // With 3 columns, 30 x 20 patterns and skips of 5, index 4 is column 1, row 1: {35, 25, 65,
    // 45}.
    const int64_t x = (index % columns_) * (w + item_.skipWidth);
    const int64_t y = (index / columns_) * (h + item_.skipHeight);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
}

bool TPictureCollectionItem::PatternIsSolid(int index) const {
    // A damaged grid may claim millions of patterns: only real ones are remembered.
    constexpr int kMaxRemembered = 4096;
    // Past the limit every pattern is treated as having transparent pixels and is drawn keyed.
    if (patternCount_ > kMaxRemembered) return false;
    // Sized on first use. Callers pass an index already checked against patternCount_.
    if (solid_.empty()) solid_.assign(static_cast<size_t>(patternCount_), 0);
    uint8_t& known = solid_[static_cast<size_t>(index)];
    if (known == 0) {
        const TRect r = PatternRect(index);
        // A rect that pokes outside the picture, or a picture with no pixels, counts as not solid.
        // Otherwise each row is scanned for the transparent colour.
        bool solid = r.Right <= item_.picture.width && r.Bottom <= item_.picture.height && item_.picture.pixels;
        for (int y = r.Top; solid && y < r.Bottom; ++y) {
            const uint16_t* row = &item_.picture.pixels[static_cast<size_t>(y) * item_.picture.width];
            solid = std::find(row + r.Left, row + r.Right, item_.transparentColor) == row + r.Right;
        }
        known = solid ? 1 : 2;
    }
    return known == 1;
}

void TPictureCollectionItem::DrawPattern(Surface& dest, int x, int y, int index) const {
    if (index < 0 || index >= patternCount_) return;
    // Solid patterns are copied whole; the others skip pixels of the transparent colour.
    if (PatternIsSolid(index))
        dest.CopyCell(item_.picture, PatternRect(index), x, y);
    else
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

void TDXImageList::LoadFromFile(const std::string& path) {
    MappedGraphics g = MapGraphicFile(path);
    std::vector<TPictureCollectionItem> items;
    items.reserve(g.pictures.size());
    for (const GraphicView& v : g.pictures) items.emplace_back(v);
    // The old items are destroyed before their files_ are released, so no view outlives its
    // mapping.
    items_ = std::move(items);
    files_ = {std::move(g.file)};
    Index();
}

void TDXImageList::OverrideFromFile(const std::string& path) {
    MappedGraphics g = MapGraphicFile(path);
    for (const GraphicView& v : g.pictures) {
        // exact_ still indexes the collection as it was before this file, so two pictures of one
        // new name in this file are both appended and the first wins lookups. Appending may move
        // items_, so pointers from TryFind or FindPicture must not be kept across this call.
        const auto same = exact_.find(std::string(v.name));
        if (same == exact_.end())
            items_.emplace_back(v);
        else
            items_[static_cast<size_t>(same->second)] = TPictureCollectionItem(v);
    }
    files_.push_back(std::move(g.file));
    Index();
}

void TDXImageList::Assign(std::vector<GraphicItem> items) {
    items_.clear();
    items_.reserve(items.size());
    for (auto& it : items) items_.emplace_back(std::move(it));
    files_.clear();
    Index();
}

namespace {
std::string Folded(const std::string& name) {
    std::string f = name;
    for (char& c : f) c = static_cast<char>(LowerCp1251(static_cast<unsigned char>(c)));
    return f;
}
}  // namespace

void TDXImageList::Index() {
    exact_.clear();
    folded_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        exact_.emplace(items_[i].Name(), static_cast<int>(i));  // the first of a name wins
        folded_.emplace(Folded(items_[i].Name()), static_cast<int>(i));
    }
}

const TPictureCollectionItem* TDXImageList::TryFind(const std::string& name) const {
    if (const auto it = exact_.find(name); it != exact_.end()) return &items_[static_cast<size_t>(it->second)];
    // With "help1" at 0 and "Help1" at 1, "Help1" finds 1 exactly, while "HELP1" folds to "help1"
    // and finds 0.
    if (const auto it = folded_.find(Folded(name)); it != folded_.end()) return &items_[static_cast<size_t>(it->second)];
    return nullptr;
}

const TPictureCollectionItem& TDXImageList::FindPicture(const std::string& name) const {
    if (const auto* it = TryFind(name)) return *it;
    throw ImageNotFound("Image '" + Cp1251ToUtf8(name) + "' not found");  // names are Windows-1251, messages UTF-8
}

}  // namespace grostan
