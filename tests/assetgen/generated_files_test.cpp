// The committed asset files are exactly what the generators make: regenerate and compare byte for
// byte, so a change to a generator without new files (or an edited file without its generator)
// fails here. assets.json must list every generated file with the generator's flags.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/SoundFile.h"
#include "files.h"
#include "mesh_table.h"
#include "sounds.h"
#include "textures.h"

namespace assetgen {
namespace {

// A path that cannot be opened yields an empty vector, not an error, so a missing asset shows up
// as a mismatch in the byte comparison, and a missing assets.json as a parse exception. Binary
// mode keeps the bytes untranslated.
std::vector<uint8_t> Committed(const std::string& rel) {
  std::ifstream in(std::string(CORVANE_ASSET_DIR) + "/" + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedFiles, CommittedFilesAreTheGeneratorsOutputByteForByte) {
  const std::vector<GeneratedFile> files = GenerateAll();
  // The lower bounds stop the loop below from passing on an empty or shrunken list.
  EXPECT_GE(std::count_if(files.begin(), files.end(), [](auto& f) { return f.path.ends_with(".glb"); }), 4);
  EXPECT_GE(std::count_if(files.begin(), files.end(), [](auto& f) { return f.path.ends_with(".png"); }), 10);
  EXPECT_GE(std::count_if(files.begin(), files.end(), [](auto& f) { return f.path.ends_with(".wav"); }), 5);
  // The comparison sits inside EXPECT_TRUE so that a mismatch prints the path and the remedy
  // instead of two long byte dumps, and the loop goes on to name every differing file.
  for (const GeneratedFile& f : files)
    EXPECT_TRUE(Committed(f.path) == f.bytes) << f.path << " differs: run build/tools/assetgen/corvane_assetgen assets";
}

TEST(GeneratedFiles, TheListNamesEveryFileWithItsFlags) {
  const std::vector<uint8_t> bytes = Committed("assets.json");
  const nlohmann::json list = nlohmann::json::parse(bytes.begin(), bytes.end());
  // An unlisted name gives a null json, which the is_object() checks catch; an unlisted kind
  // throws from at().
  auto entry = [&](const char* kind, std::string_view name) {
    const nlohmann::json& k = list.at(kind);
    return k.contains(std::string(name)) ? k.at(std::string(name)) : nlohmann::json();
  };
  for (const MeshEntry& e : MeshTable()) EXPECT_TRUE(entry("models", e.name).is_object()) << e.name;
  EXPECT_TRUE(entry("models", "bullet").value("glow", false)) << "tracers glow";
  for (const TextureEntry& e : TextureTable()) {
    const nlohmann::json j = entry("textures", e.name);
    // This has to be an ASSERT: value() on the null json of an unlisted name would throw before
    // the name was reported.
    ASSERT_TRUE(j.is_object()) << e.name;
    // A flag left out of the list counts as false, so it may be omitted only where the generator's
    // own flag is false.
    EXPECT_EQ(j.value("repeat", false), e.generate().repeat) << e.name;
  }
  for (const SoundEntry& e : SoundTable()) {
    const nlohmann::json j = entry("sounds", e.name);
    ASSERT_TRUE(j.is_object()) << e.name;
    EXPECT_EQ(j.value("loop", false), e.generate().loop) << e.name;
  }
}

TEST(GeneratedFiles, SynthesisIsDeterministicAndFinite) {
  for (const SoundEntry& e : SoundTable()) {
    SCOPED_TRACE(std::string(e.name));
    // Two runs in one process also catch state that one call leaves behind for the next.
    const SoundWave a = e.generate(), b = e.generate();
    EXPECT_EQ(a.samples, b.samples);
    // Equality alone would let an infinity through, since it equals itself.
    EXPECT_TRUE(std::all_of(a.samples.begin(), a.samples.end(), [](float s) { return std::isfinite(s); }));
  }
}

TEST(GeneratedFiles, KeptClipsAreTheSynthesisRoundedTo16Bits) {
  const SoundEntry& first = SoundTable()[0];
  const SoundWave w = first.generate();
  const std::string rel = "sounds/" + std::string(first.name) + ".wav";
  const engine::assets::SoundClip c = engine::assets::DecodeSound(Committed(rel), rel);
  // The loop below indexes both sample arrays with one counter, so their lengths must agree first.
  ASSERT_EQ(c.samples.size(), w.samples.size());
  EXPECT_EQ(c.sampleRate, w.sampleRate);
  float worst = 0;
  for (size_t i = 0; i < w.samples.size(); ++i) worst = std::max(worst, std::fabs(c.Sample(i) - w.samples[i]));
  // Rounding to the nearest 16-bit step moves a sample by half a step at most; the extra 1e-7
  // allows for float arithmetic.
  EXPECT_LE(worst, 0.5f / engine::assets::SoundClip::kFullScale + 1e-7f);
}

}  // namespace
}  // namespace assetgen
