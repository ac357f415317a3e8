// corvane_assetgen: writes the game's generated models, pictures and sounds into an asset folder,
// or (--check) says which files there differ from what the generators make now.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "files.h"

int main(int argc, char** argv) {
  bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::cerr << "usage: corvane_assetgen [--check] ASSET_DIR\n";
    return 2;
  }
  const std::filesystem::path root = argv[argc - 1];
  int differ = 0;
  for (const assetgen::GeneratedFile& f : assetgen::GenerateAll()) {
    const std::filesystem::path path = root / f.path;
    if (check) {
      std::ifstream in(path, std::ios::binary);
      std::vector<uint8_t> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (have != f.bytes) {
        std::cerr << "corvane_assetgen: " << path.string() << " differs from its generator\n";
        ++differ;
      }
      continue;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      std::cerr << "corvane_assetgen: cannot write " << path.string() << '\n';
      return 1;
    }
  }
  return differ ? 1 : 0;
}
