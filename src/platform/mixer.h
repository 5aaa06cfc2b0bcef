#pragma once
// Our software mixer: sound-effect voices and one music stream mixed into
// 16-bit stereo. (Placeholder until the mixer lands.)

namespace grostan {

class Mixer {
public:
    virtual ~Mixer() = default;
};

}  // namespace grostan
