#pragma once
// Shared by the fuzz targets: the real form on a headless host, made once,
// and a private working folder holding a few real files the inputs may name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/main_form.h"
#include "platform/headless/headless_host.h"

namespace grostan::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

struct Form {
    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};
};

// The process's one form; the working folder is a fresh temporary one
// holding wdata/a.bmp (a 4 x 4 picture) and wdata/t.url.
TMainForm& SharedForm();
HeadlessHost& SharedHost();
// Enters the temporary folder (made once) without making the form.
void EnterScratchFolder();

}  // namespace grostan::fuzz
