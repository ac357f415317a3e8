#pragma once
// Reasons the app holds the game still whatever the game does with its time scale: the screen held
// upright (the game is played sideways, and a hint says so). While one holds, the time scale is 0;
// when the last one goes, it goes back to what the game last asked for. Going to the background
// (a hidden tab) is engine/app/Lifecycle.h, which keeps the scale it found, 0 included.
namespace engine {

class World;

class AppPause {
 public:
  enum Reason : unsigned { Portrait = 1 };
  /// Turns a reason on or off, and applies the result at once.
  void set(World& world, Reason reason, bool on);
  /// Once a frame: a time scale the game set while held is kept for later and the game held again.
  void apply(World& world);
  bool held() const { return reasons_ != 0; }
  bool holds(Reason r) const { return (reasons_ & r) != 0; }

 private:
  unsigned reasons_ = 0;
  float resumeScale_ = 1;
};

}  // namespace engine
