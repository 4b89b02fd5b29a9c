#pragma once
// Keeps a mix under a ceiling: the gain drops at once to hold a peak down and recovers over
// about 80 ms. A mixer adds its sounds with headroom and runs the sum through this, so the busiest
// moment never clips. Channels of one frame share the gain (the image does not move).

#include <algorithm>
#include <cmath>

namespace axle {

class PeakLimiter {
public:
    explicit PeakLimiter(int rate, float ceiling = 0.891f)  // -1 dBFS
        : _ceiling(ceiling), _release(1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(rate)))) {}

    // Limits one frame of `channels` samples in place.
    void frame(float* samples, int channels) {
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(samples[c]));
        float needed = peak > _ceiling ? _ceiling / peak : 1.0f;
        _gain = needed < _gain ? needed : _gain + (1.0f - _gain) * _release;
        _gain = std::min(_gain, needed);
        _deepest = std::min(_deepest, _gain);
        for (int c = 0; c < channels; ++c) samples[c] *= _gain;
    }
    float gain() const { return _gain; }
    // The lowest gain so far (1 when it never had to act).
    float deepest() const { return _deepest; }

private:
    float _ceiling;
    float _release;
    float _gain = 1.0f;
    float _deepest = 1.0f;
};

}  // namespace axle
