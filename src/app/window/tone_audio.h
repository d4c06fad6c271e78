#pragma once
// The game's sounds through SDL's audio, as short generated tones (the desktop port ships no
// sound files): each AudioSource played once sounds a tone of its clip, a button tap ticks, and
// the menu's music object plays a soft tune while it is switched on. Everything is silent while
// the sound setting is off ("gamesound" 1). Where no audio device opens, it stays silent and
// harmless.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace wh {

class Engine;

namespace window {

class ToneAudio {
public:
    ToneAudio();
    ~ToneAudio();
    ToneAudio(const ToneAudio&) = delete;
    ToneAudio& operator=(const ToneAudio&) = delete;

    bool open() const { return device_ != 0; }
    // After each frame played: sounds the plays the frame made, and the music while it is on.
    void update(Engine& engine);
    // A button tap.
    void tick(Engine& engine);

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
    static bool sound_on(Engine& engine);

    std::uint32_t device_ = 0;
    int rate_ = 48000;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    bool music_ = false;
    double music_clock_ = 0.0;
    std::map<const void*, int> plays_seen_;
};

}  // namespace window
}  // namespace wh
