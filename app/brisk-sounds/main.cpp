// brisk-sounds: synthesises the game's sound effects and its music track and
// writes them as mono 16-bit WAV files at 22050 Hz under an asset folder.
//
//   brisk-sounds [ASSET_DIR]      (default: the source tree's assets/)
//   brisk-sounds --help
//
// Everything is made here from tones, noise and envelopes, so the output is
// the same on every run (the noise is seeded).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/asset_folder_argument.h"
#include "platform/audio/audio_clip.h"

namespace {

namespace fs = std::filesystem;
// Seconds become sample counts through this rate, and Write passes the same value to WriteWav, so
// pitch and length hold only while both use it.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

// The length chosen here is the length of the finished sound: the Add functions mix into it and
// never grow it. 24 s gives 529200 samples.
Buffer Silence(float seconds) { return Buffer(std::size_t(seconds * kRate), 0.f); }

// Equal temperament with note 69 at 440 Hz: 12 notes down halves the frequency, so 57 gives 220
// Hz. Fractions work too, and Lose uses one to bend by half a semitone.
float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Attack-decay envelope: a quick rise, then an exponential fall.
float Envelope(float t, float attack, float decay) {
  // An attack of 0 never enters this branch, so it can't divide by zero.
  if (t < attack) return t / attack;
  // The decay is a time constant, not a length: the level is down to about 0.37 one decay after
  // the peak, and about 0.14 after two.
  return std::exp(-(t - attack) / decay);
}

// Adds a tone at `start` whose frequency moves from f0 to f1.
void AddTone(Buffer& b, float start, float seconds, float f0, float f1, float gain, float attack, float decay,
             float harmonics = 0.3f) {
  const std::size_t first = std::size_t(start * kRate), count = std::size_t(seconds * kRate);
  float phase = 0;
  // Samples that would fall past the end of the buffer are dropped, so a tone placed too late is
  // cut off without its release.
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const float t = float(i) / kRate;
    const float f = f0 + (f1 - f0) * (t / seconds);
    // Phase is summed sample by sample because the frequency moves. Taking sin(2 * pi * f * t)
    // with the current f would sweep twice as far: 300 to 1400 would arrive at 2500.
    phase += 2 * kPi * f / kRate;
    // With the default 0.3 the second harmonic has weight 0.3 and the third 0.12. The sum can
    // exceed 1, which Normalise evens out later.
    const float wave = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.4f * std::sin(3 * phase);
    // A short release at the end avoids a click.
    const float tail = std::min(1.f, float(count - i) / (0.005f * kRate));
    // Adding instead of assigning lets tones, chords and noise overlap in one buffer.
    b[first + i] += gain * wave * Envelope(t, attack, decay) * tail;
  }
}

// Shares AddTone's timing, envelope and 5 ms release. Each call has its own generator, so adding
// or moving one burst leaves the noise of the others unchanged.
void AddNoise(Buffer& b, float start, float seconds, float gain, float attack, float decay, float smoothing,
              std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.f, 1.f);
  const std::size_t first = std::size_t(start * kRate), count = std::size_t(seconds * kRate);
  float low = 0;
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const float t = float(i) / kRate;
    // A smoothing of 1 would pass the raw noise. 0.15 moves only 15% of the way to each new value,
    // which also makes the burst quieter, so gain and smoothing need tuning together.
    low += (dist(rng) - low) * smoothing;  // one-pole low-pass: smaller is darker
    const float tail = std::min(1.f, float(count - i) / (0.005f * kRate));
    b[first + i] += gain * low * Envelope(t, attack, decay) * tail;
  }
}

// The gain is shared among the notes, so a bigger chord is not louder by design: three notes at
// 0.5 get about 0.17 each.
void AddChord(Buffer& b, float start, float seconds, std::initializer_list<float> notes, float gain, float attack,
              float decay) {
  for (float n : notes) AddTone(b, start, seconds, Midi(n), Midi(n), gain / float(notes.size()), attack, decay, 0.2f);
}

// Scales the loudest sample to `peak`.
void Normalise(Buffer& b, float peak) {
  // Works on the absolute value, so negative peaks count too. Since Write calls this on every
  // sound, gains within a recipe matter only relative to each other: doubling them all yields the
  // same file. A silent buffer is left alone, which avoids dividing by zero.
  float max = 0;
  for (float s : b) max = std::max(max, std::abs(s));
  if (max > 0)
    for (float& s : b) s *= peak / max;
}

Buffer ButtonClick() {
  Buffer b = Silence(0.06f);
  AddTone(b, 0, 0.06f, 1800, 1200, 0.6f, 0.001f, 0.012f);
  AddNoise(b, 0, 0.02f, 0.3f, 0.0005f, 0.004f, 0.6f, 1);
  return b;
}

// The last of the four notes starts at 0.27 s and ends at 0.52 s, just inside the buffer. A longer
// note or wider spacing needs a longer Silence.
Buffer Start() {
  Buffer b = Silence(0.55f);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) AddTone(b, 0.09f * float(i), 0.25f, Midi(notes[i]), Midi(notes[i]), 0.5f, 0.005f, 0.08f);
  return b;
}

Buffer Win() {
  Buffer b = Silence(1.4f);
  const float melody[] = {72, 76, 79, 84, 79, 84};
  for (int i = 0; i < 6; ++i) AddTone(b, 0.1f * float(i), 0.3f, Midi(melody[i]), Midi(melody[i]), 0.4f, 0.005f, 0.12f);
  // Enters under the last melody notes and ends at 1.4 s, exactly where the buffer does.
  AddChord(b, 0.6f, 0.8f, {60, 64, 67, 72}, 0.7f, 0.02f, 0.35f);
  return b;
}

Buffer Lose() {
  Buffer b = Silence(1.0f);
  const float notes[] = {67, 64, 60, 55};
  // Each note sags by half a semitone while it sounds, and the stronger harmonics make it harsher
  // than the notes of Win.
  for (int i = 0; i < 4; ++i)
    AddTone(b, 0.2f * float(i), 0.35f, Midi(notes[i]), Midi(notes[i] - 0.5f), 0.45f, 0.01f, 0.15f, 0.5f);
  return b;
}

Buffer Contact() {
  Buffer b = Silence(0.3f);
  AddTone(b, 0, 0.3f, 160, 50, 0.8f, 0.002f, 0.08f, 0.1f);
  AddNoise(b, 0, 0.12f, 0.5f, 0.001f, 0.03f, 0.15f, 2);
  return b;
}

// One rising blip per combo step.
Buffer Combo(int step) {
  Buffer b = Silence(0.25f);
  // A step is two semitones: step 1 starts from note 74, step 5 from 82. The second tone sits
  // seven semitones above it.
  const float note = 72 + 2.f * float(step);
  AddTone(b, 0, 0.25f, Midi(note), Midi(note + 1), 0.5f, 0.003f, 0.06f);
  AddTone(b, 0.05f, 0.2f, Midi(note + 7), Midi(note + 7), 0.3f, 0.003f, 0.05f);
  return b;
}

Buffer StartCombo() {
  Buffer b = Silence(0.8f);
  // The 0.4 s attack makes the noise swell until halfway, while the tone below climbs and the
  // chord lands at 0.45 s.
  AddNoise(b, 0, 0.8f, 0.35f, 0.4f, 0.15f, 0.3f, 3);
  AddTone(b, 0, 0.8f, 300, 1400, 0.5f, 0.3f, 0.3f);
  AddChord(b, 0.45f, 0.35f, {79, 83, 86}, 0.5f, 0.01f, 0.12f);
  return b;
}

Buffer EndCombo() {
  Buffer b = Silence(0.6f);
  AddTone(b, 0, 0.6f, 1200, 250, 0.5f, 0.01f, 0.2f);
  AddNoise(b, 0, 0.5f, 0.2f, 0.01f, 0.15f, 0.2f, 4);
  return b;
}

Buffer UnlockHero() {
  Buffer b = Silence(1.1f);
  const float notes[] = {76, 79, 83, 88, 91};
  for (int i = 0; i < 5; ++i) AddTone(b, 0.07f * float(i), 0.4f, Midi(notes[i]), Midi(notes[i]), 0.35f, 0.003f, 0.15f);
  AddChord(b, 0.35f, 0.75f, {64, 68, 71, 76}, 0.5f, 0.05f, 0.3f);
  return b;
}

Buffer UnlockChest() {
  Buffer b = Silence(1.2f);
  AddNoise(b, 0, 0.15f, 0.5f, 0.002f, 0.05f, 0.25f, 5);  // the lid
  AddTone(b, 0, 0.2f, 110, 70, 0.5f, 0.002f, 0.06f);
  AddChord(b, 0.15f, 1.05f, {67, 71, 74, 79}, 0.6f, 0.08f, 0.4f);
  for (int i = 0; i < 4; ++i) AddTone(b, 0.2f + 0.08f * float(i), 0.2f, Midi(91.f + float(i)), Midi(91.f + float(i)), 0.15f, 0.002f, 0.05f);
  return b;
}

Buffer GetGems() {
  Buffer b = Silence(0.09f);
  AddTone(b, 0, 0.09f, 2600, 2700, 0.5f, 0.001f, 0.025f, 0.1f);
  return b;
}

// 12 bars at 120 beats a minute: 24 s that loop seamlessly (no tail past the end).
Buffer MusicTrack() {
  constexpr float kBeat = 0.5f;
  constexpr int kBars = 12;
  Buffer b = Silence(kBars * 4 * kBeat);
  // I-vi-IV-V in C, three times.
  const float roots[] = {48, 45, 41, 43};
  // An initializer_list does not own its numbers. They live as long as this array, so a copy must
  // not outlive the function.
  const std::initializer_list<float> chords[] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // Two phrases of eight half-beat notes, played in alternate bars.
  const float melody[] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 72, 74, 76, 77, 76, 74, 71};
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = bar % 4;
    const float barStart = float(bar) * 4 * kBeat;
    AddChord(b, barStart, 4 * kBeat, chords[c], 0.35f, 0.2f, 1.6f);
    for (int beat = 0; beat < 4; ++beat) {
      const float t = barStart + float(beat) * kBeat;
      AddTone(b, t, kBeat * 0.9f, Midi(roots[c]), Midi(roots[c]), 0.35f, 0.01f, 0.25f, 0.4f);
      // Falls halfway between beats. The seeds run from 100 to 147, so no two hats share their
      // noise, nor do they repeat that of the effects.
      AddNoise(b, t + kBeat / 2, 0.05f, 0.08f, 0.001f, 0.015f, 0.9f, std::uint32_t(100 + bar * 4 + beat));  // hat
      if (beat == 0 || beat == 2) AddTone(b, t, 0.2f, 90, 40, 0.4f, 0.002f, 0.05f, 0.f);  // kick
    }
    if (bar >= 4) {  // the tune joins after the first round
      for (int n = 0; n < 8; ++n) {
        // Even bars take notes 0 to 7, odd bars 8 to 15. Over the fourth chord the tune drops a
        // semitone: bar 7 begins with melody[8], 72, played as 71.
        const float note = melody[(bar % 2) * 8 + n] + (c == 3 ? -1.f : 0.f);
        AddTone(b, barStart + float(n) * kBeat / 2, kBeat * 0.45f, Midi(note), Midi(note), 0.18f, 0.005f, 0.12f);
      }
    }
  }
  return b;
}

// Takes the buffer by value because Normalise changes it.
bool Write(const fs::path& root, const std::string& path, Buffer b, float peak = 0.8f) {
  Normalise(b, peak);
  const fs::path file = root / (path + ".wav");
  std::error_code ec;
  // The error code keeps a failure from throwing; whether the file was written is decided by
  // WriteWav's result alone.
  fs::create_directories(file.parent_path(), ec);
  if (!platform::WriteWav(file, b, kRate)) {
    std::fprintf(stderr, "brisk-sounds: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes what is still buffered, so the one check below covers a failed open, write or
  // flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "brisk-sounds: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

constexpr const char* kUsage =
    "usage: brisk-sounds [ASSET_DIR]\n"
    "       brisk-sounds --help\n"
    "\n"
    "Synthesises every sound effect of the game and its music track from tones,\n"
    "noise and envelopes (seeded: the same files on every run), and writes them\n"
    "as mono 16-bit WAV files at 22050 Hz, printing the path of each:\n"
    "  ASSET_DIR/Sounds/*.wav         the effects (clicks, wins, combos, gems, ...)\n"
    "  ASSET_DIR/Musics/Brisk_1.wav   the looping music track, with its .meta.json\n"
    "\n"
    "  ASSET_DIR    the asset folder to write into (default: the source tree's assets/)\n"
    "  --           ends the options: a folder named after it may start with '-'\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Exit status: 0 when every file was written, 1 when one could not be, 2 on bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  const auto args = platform::ParseAssetFolderArgument(argc, argv, "brisk-sounds", kUsage, BRISK_DEFAULT_ASSET_DIR);
  if (args.exit) return *args.exit;
  const fs::path& root = args.folder;
  bool ok = true;
  // Unlike &&, &= still evaluates its right side after a failure, so one unwritable file doesn't
  // stop the others from being tried.
  ok &= Write(root, "Sounds/ButtonClick", ButtonClick());
  ok &= Write(root, "Sounds/Start", Start());
  ok &= Write(root, "Sounds/Win", Win());
  ok &= Write(root, "Sounds/Lose", Lose());
  ok &= Write(root, "Sounds/Contact", Contact());
  for (int i = 1; i <= 5; ++i) ok &= Write(root, "Sounds/Combo_" + std::to_string(i), Combo(i));
  ok &= Write(root, "Sounds/StartCombo", StartCombo());
  ok &= Write(root, "Sounds/EndCombo", EndCombo());
  ok &= Write(root, "Sounds/UnlockHero", UnlockHero());
  ok &= Write(root, "Sounds/UnlockChest", UnlockChest());
  ok &= Write(root, "Sounds/GetGems", GetGems(), 0.6f);
  ok &= Write(root, "Musics/Brisk_1", MusicTrack(), 0.7f);
  // The track serves the game's tag "A" and the default tag "menu".
  ok &= WriteText(root / "Musics/Brisk_1.meta.json", "{ \"ids\": [1], \"tags\": [\"A\", \"menu\"] }\n");
  return ok ? 0 : 1;
}
