#pragma once
// An open audio device that pulls its samples from a mixer on its own
// thread. Destroying it closes the device.

namespace grostan {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
};

}  // namespace grostan
