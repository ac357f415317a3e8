#pragma once
// Hides and locks the mouse cursor, or shows and frees it (the HUD flips it on pause).
namespace CorvaneKit {

class MouseLock {
 public:
  MouseLock() = delete;
  static bool MouseLocked() { return mouseLocked; }
  /// Stores the value, then hides the cursor and locks it (true) or shows and frees it (false).
  static void MouseLocked(bool locked);

 private:
  static inline bool mouseLocked = false;
};

}  // namespace CorvaneKit
