#pragma once
// Our own instrument samples for the music tracks. Drums are one-shot and
// play at their recorded pitch on C-4; pitched instruments are tuned so C-4
// is middle C and loop exactly whole cycles, so they sustain without clicks.

#include "xm_writer.h"

namespace grostan::gen::music {

// Drums and percussion.
xm::Instrument Kick();
xm::Instrument Snare();
xm::Instrument ClosedHat();
xm::Instrument OpenHat();
xm::Instrument Crash();
xm::Instrument Timpani();  // pitched like the others; sounds best around A-2

// Pitched, looped.
xm::Instrument Bass();      // round, plucked electric bass
xm::Instrument Brass();     // trumpet-like lead with a brightening attack
xm::Instrument BrassSection();  // several players: for chords and stabs
xm::Instrument SawLead();   // two detuned saws, for the battle melody
xm::Instrument Pluck();     // short bright synth pluck for arpeggios
xm::Instrument Strings();   // slow, warm string pad
xm::Instrument Choir();     // a sung "ah"
xm::Instrument Flute();     // soft breathy lead with vibrato
xm::Instrument Bell();      // a tolling bell

}  // namespace grostan::gen::music
