/*
 * Decodes sound files through libsndfile into 16-bit clips, caches them by path for the current
 * engine, and writes float samples as WAV. Load locates the file and Decode reads it, mixing down
 * anything above stereo. A failure gives a null clip that is not cached, so later calls try the
 * file again, but the warning is logged once per path.
 */
#include "platform/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/unused_assets.h"

namespace platform {
namespace {

constexpr Logger kAudioClipLog{"Audio"};
constexpr int kMaxChannels = 2;
// Ten minutes of stereo at 48 kHz; anything larger is not a game sound.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 600;

struct AudioClipCache {
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::set<std::string, std::less<>> reported;
};

AudioClipCache& GetAudioClipCache() {
  return PerEngine<AudioClipCache>();
}

// Clips that no source or voice holds are dropped when unused assets are released.
const bool kAudioClipReleaseRegistered = [] {
  resources::AddUnusedReleaser([] { return resources::DropUnheld(GetAudioClipCache().clips); });
  // The next play of a changed clip loads it again; one that now exists is no longer missing.
  resources::AddChangedReleaser([](std::string_view path) {
    resources::Forget(GetAudioClipCache().clips, path);
    resources::Forget(GetAudioClipCache().reported, path);
  });
  return true;
}();

std::uint64_t NextId() {
  // A plain static, not per-engine state, so ids are not reused after an engine reset. The atomic
  // keeps them distinct across threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

// The channel count is clamped but the samples are not remixed, so callers must pass data that
// already has one or two channels.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, kMaxChannels)), id_(NextId()) {}

AudioClipPtr AudioClip::Decode(const std::filesystem::path& file, std::string name, std::string& error) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    // There is no handle to ask after a failed open; null fetches the error of that open.
    error = sf_strerror(nullptr);
    return nullptr;
  }
  // Checked before the header's numbers size a buffer. The limit counts frames, not seconds:
  // 28,800,000 frames last ten minutes at 48 kHz but twenty at 24 kHz.
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 || info.frames > kMaxFrames) {
    sf_close(sf);
    error = "unsupported format";
    return nullptr;
  }
  // Float files (and decoders) hold -1..1; without scaling they read as 0 and +-1.
  sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  std::vector<std::int16_t> raw(std::size_t(info.frames) * std::size_t(info.channels));
  sf_count_t got = sf_readf_short(sf, raw.data(), info.frames);
  sf_close(sf);
  // A file can hold less than its header promises. If 900 of 1000 stereo frames arrive, 1800
  // samples stay and no silent tail is left.
  raw.resize(std::size_t(std::max<sf_count_t>(got, 0)) * std::size_t(info.channels));
  if (info.channels <= kMaxChannels)
    return std::make_shared<AudioClip>(std::move(name), std::move(raw), info.samplerate, info.channels);
  // More than stereo: mix down to mono, which every back end plays.
  std::vector<std::int16_t> mono(raw.size() / std::size_t(info.channels));
  for (std::size_t f = 0; f < mono.size(); ++f) {
    // The sum needs an int, as several loud channels exceed 16 bits. The average drops its
    // fraction: 100, 200, 300 and 401 give 250.
    int sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += raw[f * std::size_t(info.channels) + std::size_t(c)];
    mono[f] = std::int16_t(sum / info.channels);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(mono), info.samplerate, 1);
}

AudioClipPtr AudioClip::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  AudioClipCache& cache = GetAudioClipCache();
  if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
  AudioClipPtr clip;
  // Stands when no file is found; a failed Decode replaces it.
  std::string error = "no such file";
  if (auto file = resources::Locate(path, {".wav", ".ogg", ".flac"})) clip = Decode(*file, std::string(path), error);
  // Testing the clip first keeps paths that loaded out of the reported set.
  if (!clip && cache.reported.insert(std::string(path)).second)
    kAudioClipLog.Warning("Can't load the clip \"{}\": {}; it plays silence", path, error);
  if (clip) cache.clips.emplace(std::string(path), clip);
  return clip;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  std::vector<std::int16_t> pcm(samples.size());
  // Clamping comes before scaling so loud samples flatten instead of wrapping round. 1 becomes
  // 32767, -1 becomes -32767 and 0.5 rounds to 16384.
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = std::int16_t(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
  sf_count_t written = sf_write_short(sf, pcm.data(), sf_count_t(pcm.size()));
  // The close comes first in the test so that it runs even after a short write, and its own
  // failure counts as well.
  return sf_close(sf) == 0 && written == sf_count_t(pcm.size());
}

}  // namespace platform
