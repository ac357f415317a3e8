/*
 * Turns the bytes of a WAV or Ogg Vorbis file into mono 16-bit samples, or only measures their
 * length. Both entry points test for the Ogg signature first and hand everything else to the WAV
 * reader, which is why that reader words the error for unknown formats. Parsing a WAV gives a view
 * into the caller's bytes; samples are copied only when a clip is decoded.
 */
#include "engine/assets/SoundFile.h"

#include <cstring>
#include <memory>

#include "engine/assets/AssetSource.h"

// Desktop builds take stb_vorbis's code from Debian's libstb; the browser build compiles it in.
#ifdef __EMSCRIPTEN__
#undef STB_VORBIS_HEADER_ONLY
#else
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb/stb_vorbis.h>

namespace engine::assets {

namespace {

// Little-endian, built byte by byte so that p needs no alignment: 44 AC 00 00 gives 44100. The top
// byte is widened before its shift, which could otherwise reach an int's sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IsOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

// Points into the vector given to ParseWav, so it is valid only while those bytes stay alive and
// unchanged. `count` is in samples, not bytes.
struct WavData {
  int sampleRate = 0;
  const uint8_t* samples = nullptr;
  size_t count = 0;
};

// A RIFF reader for the one format the game writes; anything else is named in the error so that
// whoever dropped the file in knows what to convert it to.
WavData ParseWav(const std::vector<uint8_t>& b, const std::string& file) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
    throw AssetError(file, "not a WAV or Ogg Vorbis file");
  WavData out;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32(&b[at + 4]);
    const uint8_t* body = &b[at + 8];
    // The loop condition keeps b.size() - at - 8 from wrapping; adding `size` to `at` instead
    // could overflow a 32-bit size_t.
    if (size > b.size() - at - 8) throw AssetError(file, "damaged WAV: a chunk runs past the end of the file");
    if (std::memcmp(&b[at], "fmt ", 4) == 0) {
      if (size < 16) throw AssetError(file, "damaged WAV: short format chunk");
      const uint16_t format = U16(body), channels = U16(body + 2), bits = U16(body + 14);
      out.sampleRate = static_cast<int>(U32(body + 4));
      if (format != 1 || channels != 1 || bits != 16)
        throw AssetError(file, "WAV format " + std::to_string(format) + ", " + std::to_string(channels) + " channel(s), " +
                                   std::to_string(bits) + " bits: expected 16-bit PCM mono (or an Ogg Vorbis file)");
      // A stored rate of 2^31 or more turns negative in the cast and is refused here too.
      // SoundSeconds relies on the rate being above zero.
      if (out.sampleRate <= 0 || out.sampleRate > 384000)
        throw AssetError(file, "damaged WAV: sample rate " + std::to_string(out.sampleRate));
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat) throw AssetError(file, "damaged WAV: sound data before its format");
      out.samples = body;
      // An odd last byte is dropped: 5 bytes give 2 samples.
      out.count = size / 2;
      if (out.count == 0) throw AssetError(file, "the WAV holds no sound");
      return out;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  throw AssetError(file, "damaged WAV: no sound data");
}

// Lets unique_ptr close the decoder on every way out, including the throws for an empty stream.
struct VorbisClose {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

std::unique_ptr<stb_vorbis, VorbisClose> OpenOgg(const std::vector<uint8_t>& b, const std::string& file) {
  int error = 0;
  // stb_vorbis reads from these bytes as it decodes and does not copy them, so they must outlive
  // the decoder.
  stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
  if (!v) throw AssetError(file, "damaged Ogg Vorbis file (error " + std::to_string(error) + ")");
  return std::unique_ptr<stb_vorbis, VorbisClose>(v);
}

}  // namespace

SoundClip DecodeSound(const std::vector<uint8_t>& bytes, const std::string& file) {
  SoundClip clip;
  if (IsOgg(bytes)) {
    auto v = OpenOgg(bytes, file);
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    clip.sampleRate = static_cast<int>(info.sample_rate);
    const int channels = info.channels;
    std::vector<short> frame(static_cast<size_t>(channels) * 4096);
    for (;;) {
      // Takes the buffer size in shorts but returns frames per channel; 0 means the stream has
      // ended.
      const int n = stb_vorbis_get_samples_short_interleaved(v.get(), channels, frame.data(), static_cast<int>(frame.size()));
      if (n <= 0) break;
      for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += frame[static_cast<size_t>(i) * channels + c];
        // The sum is an int because channels together can pass the 16-bit range: 30000 and 20000
        // add to 50000, and their average 25000 fits again.
        clip.samples.push_back(static_cast<int16_t>(sum / channels));
      }
    }
    if (clip.samples.empty()) throw AssetError(file, "the Ogg Vorbis file holds no sound");
    return clip;
  }
  const WavData w = ParseWav(bytes, file);
  clip.sampleRate = w.sampleRate;
  clip.samples.resize(w.count);
  // The cast restores the sign: 0xFFFF becomes -1.
  for (size_t i = 0; i < w.count; ++i) clip.samples[i] = static_cast<int16_t>(U16(w.samples + 2 * i));
  return clip;
}

float SoundSeconds(const std::vector<uint8_t>& bytes, const std::string& file) {
  if (IsOgg(bytes)) {
    auto v = OpenOgg(bytes, file);
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    // Counted per channel, so the channel count stays out of the division: 88200 at 44100 Hz is 2
    // seconds.
    const unsigned frames = stb_vorbis_stream_length_in_samples(v.get());
    if (frames == 0 || info.sample_rate == 0) throw AssetError(file, "the Ogg Vorbis file holds no sound");
    return static_cast<float>(frames) / static_cast<float>(info.sample_rate);
  }
  const WavData w = ParseWav(bytes, file);
  return static_cast<float>(w.count) / static_cast<float>(w.sampleRate);
}

}  // namespace engine::assets
