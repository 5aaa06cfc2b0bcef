#pragma once
// grostan-data's pictures as cairo surfaces: PNG files and contact sheets.

#include <cairo.h>

#include <memory>

#include "tool.h"

namespace grostan::data {

// A picture as a cairo ARGB32 surface; pixels equal to `key` are fully transparent.
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
SurfacePtr ToCairoSurface(const PixelBlock& block, uint16_t key);

}  // namespace grostan::data
