/*
 * Appends every interface picture to items: screens, menu panels, dialogs, then glyphs, in that
 * order.
 */
#include "art_interface_parts.h"
#include "gen.h"

namespace grostan::gen {

void AddInterfaceArt(std::vector<GraphicItem>& items) {
    iface::AddScreens(items);
    iface::AddMenuPanels(items);
    iface::AddDialogs(items);
    iface::AddGlyphs(items);
}

}  // namespace grostan::gen
