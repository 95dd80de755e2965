#pragma once

#include <cstdint>

// Paces the frame loop: `tick` waits until at least 1/fps seconds have passed
// since the previous tick and returns the whole milliseconds since then.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual int tick(int fps) = 0;
};

class SdlFrameClock final : public FrameClock {
public:
    SdlFrameClock();
    int tick(int fps) override;

private:
    std::uint64_t last_;
};
