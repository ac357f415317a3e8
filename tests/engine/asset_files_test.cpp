// The asset file readers on small damaged fixtures: each bad file fails with one line that names it
// and says what is wrong, and the game's own files read back as the pictures, clips and models they
// are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRoot.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/ImageFile.h"
#include "engine/assets/ModelFile.h"
#include "engine/assets/SoundFile.h"
#include "engine/assets/AssetPaths.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;

// Reads one of the game's own assets; a missing file throws AssetError, so the calling test fails
// at once.
std::vector<uint8_t> Real(const std::string& rel) { return AssetSource(DefaultAssetRoot()).read(rel); }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A WAV header with the given format fields and `dataBytes` of silence (or fewer actually present).
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataBytes, uint32_t present) {
  std::vector<uint8_t> b;
  // WAV numbers are little-endian: 22050, or 0x5622, is written as 22 56 00 00.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i])); };
  // The RIFF size counts everything after its own field: 4 bytes for "WAVE", 24 for the fmt chunk
  // and 8 for the data chunk's header make 36, plus the samples. The whole header is 44 bytes
  // long.
  tag("RIFF"), u32(36 + dataBytes), tag("WAVE"), tag("fmt "), u32(16), u16(format), u16(channels), u32(22050);
  // The byte rate and the frame size follow from the format; 16-bit mono gives 44100 bytes a
  // second and 2 bytes a frame.
  u32(22050u * channels * bits / 8), u16(static_cast<uint16_t>(channels * bits / 8)), u16(bits), tag("data"), u32(dataBytes);
  // Only `present` bytes follow the header, whatever size it claims, which is how a truncated file
  // is made.
  b.resize(b.size() + present, 0);
  return b;
}

// The bytes with the first `from` replaced by `to`, of the same length (so chunk sizes still hold).
std::vector<uint8_t> Replace(std::vector<uint8_t> b, const std::string& from, const std::string& to) {
  // If `from` is not found the bytes come back unchanged; the decoder then accepts them and the
  // case fails as "read", so a fixture that no longer matches its file does not go unnoticed.
  auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
  if (it != b.end()) std::copy(to.begin(), to.end(), it);
  return b;
}

std::vector<uint8_t> Head(std::vector<uint8_t> b, size_t n) {
  // The min keeps resize from padding a short input with zeros.
  b.resize(std::min(n, b.size()));
  return b;
}

TEST(AssetFiles, DamagedFilesFailWithOneLineNamingThem) {
  const std::vector<uint8_t> glb = Real("models/tank.glb"), png = Real("textures/logo.png"), cube = Real("models/cube.glb");
  std::vector<uint8_t> badIhdr = png;
  // A PNG has an 8-byte signature and a 4-byte chunk length before the first chunk's name, so byte
  // 12 is the "I" of IHDR.
  badIhdr[12] = 'X';
  std::vector<uint8_t> hugePng = png;
  // Byte 16 is the high byte of the big-endian width, which turns 256 into 2130706688.
  hugePng[16] = 0x7f;
  std::vector<uint8_t> badIndex = glb;  // the last index points far past the vertices
  // This relies on the model file ending with its index data: in little-endian order the last byte
  // is the high byte of the last index.
  badIndex[badIndex.size() - 1] = 0x7f;
  // One damaged input, the reader to run on it and a phrase that its error must contain. The
  // lambdas below give decoders with different results one common signature.
  struct Case {
    const char* name;
    std::function<void(const std::vector<uint8_t>&, const std::string&)> read;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  auto model = [](const std::vector<uint8_t>& b, const std::string& f) { DecodeGlb(b, f); };
  auto picture = [](const std::vector<uint8_t>& b, const std::string& f) { DecodePng(b, f); };
  auto size = [](const std::vector<uint8_t>& b, const std::string& f) { int w, h; PngSize(b, f, &w, &h); };
  auto sound = [](const std::vector<uint8_t>& b, const std::string& f) { DecodeSound(b, f); };
  auto length = [](const std::vector<uint8_t>& b, const std::string& f) { SoundSeconds(b, f); };
  // The cuts are chosen by layout. Twenty bytes of a GLB are its 12-byte header and one 8-byte
  // chunk header with no content; 36 bytes of a WAV stop just before the data chunk. The truncated
  // sounds claim 1000 bytes and hold 10. The oversized picture is cut to kPngHeadBytes because its
  // size must be judged from the head alone.
  const Case cases[] = {
      {"model: no glTF", model, Bytes("{\"asset\":{}}"), "not a glTF binary"},
      {"model: truncated", model, Head(glb, glb.size() / 2), "damaged glTF"},
      {"model: header only", model, Head(glb, 20), "damaged glTF"},
      {"model: index past the vertices", model, badIndex, "index past the last vertex"},
      {"model: more vertices than data", model, Replace(cube, "\"count\":36", "\"count\":99"), "damaged glTF"},
      {"model: data past the buffer", model, Replace(cube, "\"byteOffset\":1440", "\"byteOffset\":9440"), "damaged glTF"},
      {"picture: no PNG", picture, Bytes("GIF89a........................................"), "not a PNG"},
      {"picture: bad header", picture, badIhdr, "no IHDR"},
      {"picture: truncated", picture, Head(png, png.size() / 2), "damaged PNG"},
      {"size: truncated header", size, Head(png, 20), "not a PNG"},
      {"size: absurd size", size, Head(hugePng, kPngHeadBytes), "pixels"},
      {"sound: neither format", sound, Bytes("ID3\x03 an mp3, say"), "not a WAV or Ogg Vorbis"},
      {"sound: stereo", sound, Wav(1, 2, 16, 8, 8), "expected 16-bit PCM mono"},
      {"sound: 8-bit", sound, Wav(1, 1, 8, 8, 8), "expected 16-bit PCM mono"},
      {"sound: float", sound, Wav(3, 1, 32, 8, 8), "expected 16-bit PCM mono"},
      {"sound: truncated data", sound, Wav(1, 1, 16, 1000, 10), "runs past the end"},
      {"sound: no data", sound, Head(Wav(1, 1, 16, 0, 0), 36), "no sound data"},
      {"length: truncated data", length, Wav(1, 1, 16, 1000, 10), "runs past the end"},
      {"sound: damaged Ogg", sound, Bytes("OggS and then nothing of a stream"), "damaged Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The name is only a label for the message; nothing is opened under it.
      c.read(c.bytes, "dir/the_file");
      ADD_FAILURE() << "read";
    } catch (const AssetError& e) {
      const std::string line = e.what();
      EXPECT_EQ(e.file(), "dir/the_file");
      EXPECT_EQ(line.rfind("dir/the_file: ", 0), 0u) << line;
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
      // A line break would spoil the promise of one line per error, even where the text comes from
      // a decoding library.
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
  }
}

TEST(AssetFiles, TheSourceRefusesMissingAndEmptyFilesAndReadsHeads) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("corvane-asset-source-" + std::to_string(::getpid()));
  fs::create_directories(dir / "models");
  // Opening the stream and dropping it at once creates the empty file.
  std::ofstream(dir / "models/empty.glb");
  std::ofstream(dir / "models/some.bin") << "0123456789";
  const AssetSource src(dir.string());
  for (const char* rel : {"models/empty.glb", "models/missing.glb"}) {
    try {
      src.read(rel);
      ADD_FAILURE() << rel;
    } catch (const AssetError& e) {
      // The error carries the full path, not the relative name that was asked for.
      EXPECT_EQ(e.file(), (dir / rel).string());
    }
  }
  EXPECT_TRUE(src.exists("models/some.bin"));
  EXPECT_FALSE(src.exists("models/missing.glb"));
  EXPECT_EQ(src.read("models/some.bin").size(), 10u);
  EXPECT_EQ(src.readHead("models/some.bin", 4), Bytes("0123"));
  // Asking for more than the file holds returns what there is, 10 bytes here, and is not an error.
  EXPECT_EQ(src.readHead("models/some.bin", 99).size(), 10u);
  fs::remove_all(dir);
}

TEST(AssetFiles, TheGameFilesReadBack) {
  const Image logo = DecodePng(Real("textures/logo.png"), "logo");
  EXPECT_EQ(logo.width, 256);
  EXPECT_EQ(logo.height, 128);
  // Four bytes a pixel, 131072 in all.
  EXPECT_EQ(logo.rgba.size(), 256u * 128 * 4);
  const std::vector<uint8_t> wav = Real("sounds/cannon.wav");
  const SoundClip clip = DecodeSound(wav, "cannon");
  EXPECT_EQ(clip.sampleRate, 44100);
  // The length worked out from the file's bytes must agree with that of the decoded clip.
  EXPECT_FLOAT_EQ(SoundSeconds(wav, "cannon"), clip.Seconds());
  // The file is exactly a 44-byte header and two bytes a sample, with no further chunks.
  EXPECT_EQ(wav.size(), 44 + clip.samples.size() * 2);
  const MeshArrays cube = DecodeGlb(Real("models/cube.glb"), "cube");
  EXPECT_EQ(cube.indices.size(), 36u);  // six faces of two triangles
  EXPECT_EQ(cube.colors.size(), cube.VertexCount() * 4);
  // A sound that is all silence but valid still reads: only the format decides.
  EXPECT_EQ(DecodeSound(Wav(1, 1, 16, 8, 8), "quiet").samples, std::vector<int16_t>(4, 0));
}

TEST(AssetFiles, AnOggVorbisFileDroppedInPlaysAsAMonoClip) {
  // tests/data/tone_stereo.ogg: 0.25 s at 22050 Hz, 440 Hz left and 660 Hz right (oggenc -q 0).
  const fs::path dir = fs::temp_directory_path() / ("corvane-asset-ogg-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sounds");
  fs::copy_file(fs::path(CORVANE_ASSET_DIR) / "../tests/data/tone_stereo.ogg", dir / "sounds/theme.ogg");
  // The library finds a sound by its name in assets.json, so the list has to be written before the
  // library is used.
  std::ofstream(dir / "assets.json") << R"({"sounds":{"theme":{"file":"sounds/theme.ogg","loop":true}}})";
  AssetLibrary library(dir.string());
  float seconds = 0;
  // The length is asked for before the clip itself, so it must be available without an earlier
  // call to sound().
  ASSERT_TRUE(library.soundSeconds("theme", &seconds));
  EXPECT_NEAR(seconds, 0.25f, 1e-3f);
  const SoundClip* clip = library.sound("theme");
  ASSERT_NE(clip, nullptr);
  // The loop flag comes from the list entry.
  EXPECT_TRUE(clip->loop);
  // The clip keeps the file's own rate and is not resampled.
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->Seconds(), 0.25f, 1e-3f);
  float peak = 0;
  for (size_t i = 0; i < clip->samples.size(); ++i) peak = std::max(peak, std::fabs(clip->Sample(i)));
  // The range rules out both a silent result and a mix driven up to full scale.
  EXPECT_GT(peak, 0.3f) << "both channels, mixed down";
  EXPECT_LT(peak, 0.9f);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::assets
