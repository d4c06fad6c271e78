/*
 * Mixes short sine tones and a looping tune of eight notes into one channel of float samples. The
 * game's side calls update and tick, which queue voices and switch the music; SDL calls callback
 * from its own audio thread, and mix plays the voices out and drops them. Both sides share voices_
 * and music_ under mutex_.
 */
#include "app/window/tone_audio.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/frame_view.h"

namespace wh::window {

namespace {

constexpr double two_pi = 6.283185307179586;
// The menu tune: a slow arpeggio, one note every 0.4 s.
constexpr double tune[] = {392.0, 493.9, 587.3, 493.9, 440.0, 523.3, 659.3, 523.3};
constexpr double tune_step = 0.4;

}  // namespace

ToneAudio::ToneAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &ToneAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // A device opens paused, so rate_ is settled before the first callback reads it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

ToneAudio::~ToneAudio()
{
    // Closing the device stops the callbacks before the mutex and the voices they use are
    // destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ToneAudio::play(double frequency, double seconds, float loudness)
{
    // Only mix removes voices, so without a device they would pile up. Past 16 at once, new tones
    // are dropped.
    if (device_ == 0) return;
    std::lock_guard lock(mutex_);
    if (voices_.size() < 16) voices_.push_back({frequency, seconds, seconds, 0.0, loudness});
}

void ToneAudio::tick(const FrameView& view)
{
    if (view.sound_on()) play(880.0, 0.05, 0.18f);
}

void ToneAudio::update(const FrameView& view)
{
    const bool on = view.sound_on();
    if (on)
        for (const SoundStart& sound : view.sounds()) {
            if (sound.kind != SoundKind::effect) continue;
            switch (sound.effect) {
            case SoundEffect::coin:
                play(1318.5, 0.08, 0.22f);
                play(1760.0, 0.16, 0.16f);
                break;
            case SoundEffect::chime: play(660.0, 0.12, 0.2f); break;
            }
        }
    // Locked only after the loop: play takes the same mutex, which is not recursive, so holding it
    // earlier would deadlock.
    std::lock_guard lock(mutex_);
    music_ = view.music() && on;
}

void ToneAudio::callback(void* self, std::uint8_t* stream, int bytes)
{
    static_cast<ToneAudio*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void ToneAudio::mix(float* out, int samples)
{
    std::memset(out, 0, static_cast<std::size_t>(samples) * sizeof(float));
    std::lock_guard lock(mutex_);
    const double dt = 1.0 / rate_;
    for (int i = 0; i < samples; ++i) {
        float sample = 0.0f;
        for (Voice& v : voices_) {
            if (v.seconds_left <= 0.0) continue;
            // A quick rise and a fall to nothing, so no tone clicks.
            const double t = v.length - v.seconds_left;
            // Rises over the first 5 ms while falling evenly over the whole length: halfway
            // through a 0.08 s tone it is 0.5.
            const double envelope = std::min(1.0, t / 0.005) * (v.seconds_left / v.length);
            sample += static_cast<float>(std::sin(v.phase) * envelope) * v.loudness;
            v.phase += two_pi * v.frequency * dt;
            v.seconds_left -= dt;
        }
        if (music_) {
            // At 1.0 s on the clock, step is 0.2 and the note is number 2, 587.3 Hz. The clock
            // stands still while the music is off, so the tune resumes where it stopped.
            const double step = std::fmod(music_clock_, tune_step);
            const auto note = static_cast<std::size_t>(music_clock_ / tune_step) % std::size(tune);
            const double envelope = std::exp(-step * 6.0);
            sample += static_cast<float>(std::sin(two_pi * tune[note] * music_clock_) * envelope * 0.06);
            music_clock_ += dt;
        }
        out[i] = sample;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.seconds_left <= 0.0; });
}

}  // namespace wh::window
