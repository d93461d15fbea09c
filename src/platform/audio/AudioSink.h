#pragma once

#include <span>

namespace dr {

/// Receives the mix the output renders into memory, one frame of the game at a time.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    /// `interleaved` holds whole sample frames of `channels` samples each, in -1..1 (louder
    /// passages may go beyond; the sink decides whether to clip).
    virtual void Consume(std::span<const float> interleaved, int channels) = 0;
};

}  // namespace dr
