#pragma once
// The last step of every sound effect: brought to the collection's one
// loudness, with DC removed and peaks held under the ceiling.

#include "sfx_dsp.h"

namespace grostan::gen::sfx {

// A one-shot: high-passed, levelled by loudness, its peaks limited where
// that level would push them over the ceiling.
void MasterEffect(Signal& s);
// An exact loop: gain only, so the wrap stays seamless (loops remove their
// own DC over the loop).
void MasterLoop(Signal& s);

}  // namespace grostan::gen::sfx
