#include "platform/image_list.h"

#include "platform/text.h"

namespace grostan {

TPictureCollectionItem::TPictureCollectionItem(GraphicItem item) : item_(std::move(item)) {
    const int w = PatternWidth(), h = PatternHeight();
    columns_ = (item_.picture.width + item_.skipWidth) / (w + item_.skipWidth);
    const int rows = (item_.picture.height + item_.skipHeight) / (h + item_.skipHeight);
    patternCount_ = columns_ * rows;
}

TRect TPictureCollectionItem::PatternRect(int index) const {
    const int w = PatternWidth(), h = PatternHeight();
    const int x = (index % columns_) * (w + item_.skipWidth);
    const int y = (index / columns_) * (h + item_.skipHeight);
    return {x, y, x + w, y + h};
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
