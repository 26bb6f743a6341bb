// The beep: a short tone on an audio output opened for it and closed when
// it has sounded.
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vtr {

namespace {

// The beep: a short tone with soft edges.
constexpr int kBeepRate = 22050;
constexpr double kBeepHz = 800;
constexpr double kBeepSeconds = 0.2;

// True when the machine has a sound card device node (ALSA and sndio
// complain on the terminal when asked to open a card that is not there).
bool hasSoundCard() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

// Opens an audio output for the beep, trying the drivers that play sound
// (never the file writer or the silent one) unless SDL_AUDIODRIVER chose.
// Returns 0 when none opens.
SDL_AudioDeviceID openAudio(const SDL_AudioSpec& want) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (chosen && *chosen) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  const bool card = hasSoundCard();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy") continue;
    if (!card && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    if (const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0)) return dev;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return 0;
}

}  // namespace

// --- sound ---

void SdlPlatform::beep() {
  if (audioFailed_) return;
  if (audioDevice_ == 0) {
    // Opened for each beep and closed when it has sounded, so the idle
    // program keeps no audio stream running. No audio: the beep is silent.
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audioDevice_ = openAudio(want);
    if (audioDevice_ == 0) {
      audioFailed_ = true;
      return;
    }
  }
  if (SDL_GetQueuedAudioSize(audioDevice_) > 0) return;  // one tone at a time
  const int n = static_cast<int>(kBeepRate * kBeepSeconds);
  const int edge = kBeepRate / 200;  // 5 ms fade in and out
  std::vector<Sint16> samples(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double env = std::min({1.0, static_cast<double>(i) / edge, static_cast<double>(n - i) / edge});
    const double s = 8000.0 * env * std::sin(2 * 3.14159265358979 * kBeepHz * i / kBeepRate);
    samples[static_cast<std::size_t>(i)] = static_cast<Sint16>(std::lround(s));
  }
  SDL_QueueAudio(audioDevice_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(audioDevice_, 0);
  beepEnd_ = now() + kBeepSeconds + 0.1;
}

void SdlPlatform::closeAudioWhenDone() {
  if (audioDevice_ == 0 || now() < beepEnd_ || SDL_GetQueuedAudioSize(audioDevice_) > 0) return;
  SDL_CloseAudioDevice(audioDevice_);
  audioDevice_ = 0;
}

}  // namespace vtr
