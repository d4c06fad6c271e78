#pragma once
// The game's sounds through SDL's audio, as short generated tones (the desktop port ships no
// sound files), from the frame view: each effect started sounds the tone of its kind, a button
// tap ticks, and music plays a soft tune while it is on. Everything is silent while the player's
// sound setting is off. Where no audio device opens, it stays silent and harmless.

#include <cstdint>
#include <mutex>
#include <vector>

namespace wh {

class FrameView;

namespace window {

class ToneAudio {
public:
    ToneAudio();
    ~ToneAudio();
    ToneAudio(const ToneAudio&) = delete;
    ToneAudio& operator=(const ToneAudio&) = delete;

    bool open() const { return device_ != 0; }
    // After each build of the view: sounds the effects it started, and the music while it is on.
    void update(const FrameView& view);
    // A button tap.
    void tick(const FrameView& view);

private:
    struct Voice {
        double frequency;
        double seconds_left;
        double length;
        double phase = 0.0;
        float loudness;
    };
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void mix(float* out, int samples);
    void play(double frequency, double seconds, float loudness);

    std::uint32_t device_ = 0;
    int rate_ = 48000;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    bool music_ = false;
    double music_clock_ = 0.0;
};

}  // namespace window
}  // namespace wh
