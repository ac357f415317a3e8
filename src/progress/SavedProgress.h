#pragma once
// The game's saved progress: every key it keeps in the engine's saved-settings store, with its
// exact spelling and the default a read returns while the key has never been written. Values are
// 32-bit integers. Behaviours read and write through these helpers at the moment they need a value
// and keep no copy across scenes, so a write in one scene is what the next scene reads.
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"

namespace progress {

struct Key {
  std::string_view name;
  int defaultValue;
  std::string_view meaning;
};

// Progress and settings, kept for the life of the installation.
inline constexpr Key Coins{"Coins", 0, "coin balance"};
inline constexpr Key TotalKills{"TotalKills", 0, "enemies killed over all missions"};
inline constexpr Key Level{"Level", 0, "zero-based level played next (shown as Level + 1)"};
inline constexpr Key Weapon{"weapon", 0, "selected aircraft index"};
inline constexpr Key Sound{"Sound", 1, "menu sound effects: 1 on, 0 off"};
inline constexpr Key Music{"Music", 1, "menu music: 1 on, 0 off"};
inline constexpr Key PrivacyPolicy{"privacypolicy", 0, "1 once the player agreed to the privacy policy"};
inline constexpr Key Steering{"Steering", -1, "touch steering: 0 drag, 1 stick; -1 until the player chose (drag)"};
inline constexpr Key ZarvoInitialized{"ZarvoInitialized", 0, "1 once the advertising SDK reported initialisation"};
// Hand-offs: one event from a producer to a consumer, set back to 0 by the consumer.
inline constexpr Key Gotolevels{"Gotolevels", 0, "1: open the menu on level select"};
inline constexpr Key Enemykilled{"Enemykilled", 0, "kills carried into a reloaded level after a rewarded continue"};
inline constexpr Key Reward{"reward", 0, "last rewarded video: 0 none, 1 rewarded, 2 failed to play"};

/// Values of "Steering".
namespace steering {
inline constexpr int Unchosen = -1;
inline constexpr int Drag = 0;
inline constexpr int Stick = 1;
}  // namespace steering

/// Values of "reward".
namespace reward {
inline constexpr int None = 0;
inline constexpr int Rewarded = 1;
inline constexpr int FailedToPlay = 2;
}  // namespace reward

inline constexpr std::array<Key, 12> kFixedKeys{Coins,          TotalKills, Level,       Weapon,
                                                Sound,          Music,      Steering,    PrivacyPolicy,
                                                ZarvoInitialized, Gotolevels, Enemykilled, Reward};

// Per-aircraft keys: a literal followed by the aircraft index in plain decimal (weapon0, Ammo12).
inline constexpr std::string_view kOwnedPrefix = "weapon";
inline constexpr int kOwnedDefault = 0;  ///< 1 owned, 0 not
inline constexpr std::string_view kAmmoPrefix = "Ammo";
inline constexpr int kAmmoDefault = 2;  ///< read only: nothing in the game writes it

inline std::string OwnedKey(int aircraft) { return std::string(kOwnedPrefix) + std::to_string(aircraft); }
inline std::string AmmoKey(int aircraft) { return std::string(kAmmoPrefix) + std::to_string(aircraft); }

inline engine::PrefsStore& Store() { return engine::World::require().prefs(); }

inline int Read(const Key& k) { return Store().getInt(k.name, k.defaultValue); }
inline void Write(const Key& k, int value) { Store().setInt(k.name, value); }

/// `value` raised by `amount`: a gain never wraps past INT_MAX and never lowers the value.
constexpr int SaturatingAdd(int value, long long amount) {
  if (amount <= 0) return value;
  const long long sum = static_cast<long long>(value) + (amount > INT_MAX ? INT_MAX : amount);
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}
/// Adds a gain to a stored balance or count; returns the new value.
inline int Add(const Key& k, long long amount) {
  const int v = SaturatingAdd(Read(k), amount);
  Write(k, v);
  return v;
}

/// Writes that belong together (a payment and what it pays for) reach the store as one.
inline void Together(const std::function<void()>& writes) { Store().transaction(writes); }

inline int ReadOwned(int aircraft) { return Store().getInt(OwnedKey(aircraft), kOwnedDefault); }
inline void WriteOwned(int aircraft, int value) { Store().setInt(OwnedKey(aircraft), value); }
inline int ReadAmmo(int aircraft) { return Store().getInt(AmmoKey(aircraft), kAmmoDefault); }

}  // namespace progress
