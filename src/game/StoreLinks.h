#pragma once
// The store pages that the menu's Rate us and More games buttons open. They differ per build
// (each store has its own addresses), so they live in assets/config/store_links.json:
//   {"game": "https://…", "maker": "https://…"}
#include <string>

struct StoreLinks {
  std::string game;   ///< this game's store page
  std::string maker;  ///< the maker's page with its other games

  /// Reads the file under the asset folder; a missing or bad file gives empty addresses and sets
  /// `problem` to one line saying why.
  static StoreLinks Load(const std::string& assetDir, std::string* problem = nullptr);
};
