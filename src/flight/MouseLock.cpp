/*
 * Stores the flag and sets visibility before the lock, because the lock state is read back from
 * visibility.
 */
#include "flight/MouseLock.h"

#include "engine/input/Input.h"

namespace CorvaneKit {

void MouseLock::MouseLocked(bool locked) {
  mouseLocked = locked;
  engine::Cursor::setVisible(!locked);
  engine::Cursor::setLockState(engine::Cursor::visible() ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

}  // namespace CorvaneKit
