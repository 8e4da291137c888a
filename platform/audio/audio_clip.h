#pragma once
// Decoded sound: 16-bit samples (interleaved when there are two channels).
// Clips load by path without extension, "Sounds/Click" or "Musics/Song_1",
// from a .wav, .ogg or .flac file; a clip that cannot load is reported once
// per path and reads as none, so the caller plays silence.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels);

  const std::string& name() const { return name_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int frames() const { return channels_ > 0 ? int(samples_.size()) / channels_ : 0; }
  // Seconds at pitch 1.
  float length() const { return sampleRate_ > 0 ? float(frames()) / float(sampleRate_) : 0.f; }
  // Unique for the process, so back ends can cache per clip without trusting addresses.
  std::uint64_t id() const { return id_; }

  // Cached by path for the engine's run.
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
  // Decodes a file; none (with `error` set) when it is not audio libsndfile reads.
  static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file, std::string name,
                                                 std::string& error);

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int sampleRate_, channels_;
  std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Writes mono float samples (-1..1) as a 16-bit PCM WAV file; false on failure.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace platform
