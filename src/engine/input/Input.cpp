/*
 * Collects input as it is fed and turns it, once per beginFrame, into the touches, keys, buttons
 * and clicks that the queries see for that frame. Finger and key calls append to pending lists and
 * report to the observer, while tilt and the mouse position skip the queue and apply at once.
 * beginFrame takes those lists, settles on one phase per finger and pushes back events that would
 * hide a phase not yet seen. The static functions at the end forward to the InputState of the
 * world that World::require returns.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

bool InputState::admit(Vector2& pos) {
  if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) {
    if (log_) log_->write("INPUT: ignored a touch or pointer position that is not a finite number");
    return false;
  }
  // The finite test has to come first, because std::clamp returns NaN unchanged. An x of 70000
  // becomes 65536 and the position is still accepted.
  const Vector2 clamped{std::clamp(pos.x, -kMaxTouchPixels, kMaxTouchPixels), std::clamp(pos.y, -kMaxTouchPixels, kMaxTouchPixels)};
  if (clamped != pos) {
    if (log_) log_->write("INPUT: a touch or pointer position beyond 65536 px is clamped");
    pos = clamped;
  }
  return true;
}

void InputState::setAcceleration(Vector3 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    if (log_) log_->write("INPUT: ignored tilt that is not a finite number; the last reading stays");
    return;
  }
  const Vector3 clamped{std::clamp(g.x, -kMaxTiltG, kMaxTiltG), std::clamp(g.y, -kMaxTiltG, kMaxTiltG),
                        std::clamp(g.z, -kMaxTiltG, kMaxTiltG)};
  if (clamped != g && log_) log_->write("INPUT: tilt beyond 16 g is clamped to 16 g");
  acceleration_ = clamped;
  // The observer gets the clamped reading, the same value that was stored, and hears nothing of a
  // refused one.
  if (observer_) observer_->fed({InputFeed::Kind::Tilt, 0, false, {}, clamped, {}});
}

void InputState::click(Vector2 pos) {
  if (!admit(pos)) return;
  pendingClicks_.push_back(pos);
  tell(InputFeed::Kind::Click, 0, pos);
}

void InputState::setMousePosition(Vector2 p) {
  if (admit(p)) mouse_ = p;
}

void InputState::claimFinger(int id) {
  Finger* f = finger(id);
  if (!f || f->ended) return;
  // Set in both places: the Finger carries the mark into the touch lists of later frames, while
  // this frame's list is already built and needs its own copy changed. A new touch-down with the
  // same id starts unmarked.
  f->onControl = true;
  for (Touch& t : touches_)
    if (t.fingerId == id) t.onControl = true;
}

void InputState::fingerDown(int id, Vector2 pos) {
  if (!admit(pos)) return;
  events_.push_back({Event::Down, id, pos});
  lastDevice_ = InputDevice::Touch;
  tell(InputFeed::Kind::Down, id, pos);
}
void InputState::fingerMove(int id, Vector2 pos) {
  if (!admit(pos)) return;
  events_.push_back({Event::Move, id, pos});
  tell(InputFeed::Kind::Move, id, pos);
}
void InputState::fingerUp(int id) {
  events_.push_back({Event::Up, id, {}});
  tell(InputFeed::Kind::Up, id);
}
void InputState::fingerCancel(int id) {
  events_.push_back({Event::Cancel, id, {}});
  tell(InputFeed::Kind::Cancel, id);
}
void InputState::tap(Vector2 pos, int id) {
  if (!admit(pos)) return;
  events_.push_back({Event::Down, id, pos});
  deferredUps_.push_back(id);
  pendingClicks_.push_back(pos);
  tell(InputFeed::Kind::Tap, id, pos);
}
void InputState::keyDown(std::string key) {
  // Reported before the move below: the observer gets a view of this string, which the move may
  // leave empty.
  tellName(InputFeed::Kind::KeyDown, key);
  pendingDown_.insert(std::move(key));
  lastDevice_ = InputDevice::Keys;
}
void InputState::keyUp(std::string key) {
  tellName(InputFeed::Kind::KeyUp, key);
  pendingUp_.insert(std::move(key));
}
void InputState::keyPress(std::string key) {
  tellName(InputFeed::Kind::KeyPress, key);
  pendingPress_.insert(std::move(key));
  lastDevice_ = InputDevice::Keys;
}
void InputState::buttonReleased(std::string name) {
  tellName(InputFeed::Kind::Button, name);
  pendingButtons_.insert(std::move(name));
}

int InputState::takeFingerId() {
  // With ids 0 and 2 taken this returns 1. The id stays reserved until freeFingerId gives it back.
  int id = 0;
  while (deviceIds_.count(id)) ++id;
  deviceIds_.insert(id);
  return id;
}

InputState::Finger* InputState::finger(int id) {
  for (auto& [fid, f] : fingers_)
    if (fid == id) return &f;
  return nullptr;
}

void InputState::beginFrame() {
  suppressed_ = false;
  // Fingers that ended last frame leave the list now.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (it->second.ended) {
      order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
      it = fingers_.erase(it);
    } else {
      // Moves the baseline up to last frame's position before new events apply, so deltaPosition
      // covers this step only.
      it->second.lastPos = it->second.pos;
      ++it;
    }
  }
  // Holds at most one entry per finger, the phase reached so far in this step. A finger without an
  // entry had no event that counted and becomes Stationary.
  std::vector<std::pair<int, TouchPhase>>& phases = stepPhases_;
  phases.clear();
  auto phaseOf = [&phases](int id) -> TouchPhase* {
    for (auto& [pid, ph] : phases)
      if (pid == id) return &ph;
    return nullptr;
  };
  auto setPhase = [&](int id, TouchPhase ph) {
    if (TouchPhase* p = phaseOf(id)) *p = ph;
    else phases.emplace_back(id, ph);
  };
  // Taps lift one frame after they touched down, so the down frame sees Began.
  std::vector<int>& ups = stepUps_;
  ups.clear();
  ups.swap(deferredUps_);
  for (int id : ups) events_.push_back({Event::Up, id, {}});
  std::vector<Event>& evs = stepEvents_;
  evs.clear();
  // Swapped out before the loop, since the cases below push events back onto events_ for the next
  // step, which would invalidate the iteration if it ran over that same vector.
  evs.swap(events_);
  for (const Event& e : evs) {
    switch (e.kind) {
      case Event::Down: {
        const TouchPhase* ph = phaseOf(e.id);
        if (finger(e.id) && ph && *ph == TouchPhase::Began) {
          // A second down in one frame: keep it for the next.
          events_.push_back(e);
          break;
        }
        // The finger lifted earlier in this step. Taking the down now would overwrite Ended with
        // Began, and the lift would never be seen.
        if (ph && (*ph == TouchPhase::Ended || *ph == TouchPhase::Canceled)) {
          events_.push_back(e);
          break;
        }
        if (Finger* f = finger(e.id)) {
          *f = Finger{e.pos, e.pos, false};
        } else {
          auto at = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& x) { return x.first > e.id; });
          fingers_.insert(at, {e.id, Finger{e.pos, e.pos, false}});
        }
        // A finger that is already listed keeps its place, so no id appears twice in the touch
        // list.
        if (std::find(order_.begin(), order_.end(), e.id) == order_.end()) order_.push_back(e.id);
        setPhase(e.id, TouchPhase::Began);
        mouse_ = e.pos;
        break;
      }
      case Event::Move: {
        Finger* f = finger(e.id);
        if (!f || f->ended) break;
        f->pos = e.pos;
        // A move never replaces a phase already set: a finger that lands and slides in one step
        // still reports Began, at its latest position.
        if (!phaseOf(e.id)) setPhase(e.id, TouchPhase::Moved);
        mouse_ = e.pos;
        break;
      }
      case Event::Up:
      case Event::Cancel: {
        Finger* f = finger(e.id);
        if (!f || f->ended) break;
        if (const TouchPhase* ph = phaseOf(e.id); ph && *ph == TouchPhase::Began) {
          // Lifted in the frame it touched down: let Began show first.
          deferredUps_.push_back(e.id);
          break;
        }
        f->ended = true;
        setPhase(e.id, e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled);
        break;
      }
    }
  }
  touches_.clear();
  for (int id : order_) {
    // The dereference relies on order_ and fingers_ holding the same ids: both gain an id in the
    // Down case and lose it together at the top of this step.
    const Finger& f = *finger(id);
    Touch t;
    t.fingerId = id;
    t.position = f.pos;
    t.deltaPosition = f.pos - f.lastPos;
    t.onControl = f.onControl;
    if (const TouchPhase* p = phaseOf(id)) {
      t.phase = *p;
      // Moves that cancel out, say from x 10 to 15 and back to 10 within one step, count as no
      // movement.
      if (t.phase == TouchPhase::Moved && t.deltaPosition == Vector2{}) t.phase = TouchPhase::Stationary;
      // Movement in the landing frame is dropped for good, as the next step starts its delta from
      // the current position.
      if (t.phase == TouchPhase::Began) t.deltaPosition = {};
    } else {
      t.phase = TouchPhase::Stationary;
    }
    touches_.push_back(t);
  }
  pressed_.clear();
  released_.clear();
  // A keyPress goes into pressed_ but not held_, so key() does not report it and no release
  // follows.
  for (auto& k : pendingPress_) pressed_.insert(k);
  for (auto& k : pendingDown_) {
    // Repeated downs of a key that is already held do not count as new presses.
    if (!held_.count(k)) pressed_.insert(k);
    held_.insert(k);
  }
  for (auto& k : pendingUp_) {
    // Runs after the downs, so a key pressed and let go between two steps shows as both pressed
    // and released but not held. An up for a key that was not held is ignored.
    if (held_.erase(k)) released_.insert(k);
  }
  pendingPress_.clear();
  pendingDown_.clear();
  pendingUp_.clear();
  buttonsUp_ = std::move(pendingButtons_);
  // A moved-from set has unspecified contents, so it is emptied explicitly.
  pendingButtons_.clear();
  clicks_.swap(pendingClicks_);  // swapped, so both lists keep their storage
  pendingClicks_.clear();
}

int Input::touchCount() { return World::require().input().touchCount(); }
// The index is checked by at(), which throws when it is out of range. While input is suppressed
// the list is empty, so every index throws.
Touch Input::GetTouch(int i) { return World::require().input().touch(i); }
// Tilt, like the pointer position and the last device, stays readable while input is suppressed.
Vector3 Input::acceleration() { return World::require().input().acceleration(); }
bool Input::GetKeyDown(std::string_view k) { return World::require().input().keyDownThisFrame(k); }
bool Input::GetKey(std::string_view k) { return World::require().input().key(k); }
bool Input::GetKeyUp(std::string_view k) { return World::require().input().keyUpThisFrame(k); }
bool Input::GetButtonUp(std::string_view n) { return World::require().input().buttonUp(n); }
Vector2 Input::mousePosition() { return World::require().input().mousePosition(); }
InputDevice Input::lastDevice() { return World::require().input().lastDevice(); }

bool Cursor::visible() { return World::require().input().cursorVisible; }
void Cursor::setVisible(bool v) { World::require().input().cursorVisible = v; }
CursorLockMode Cursor::lockState() { return World::require().input().cursorLock; }
void Cursor::setLockState(CursorLockMode m) { World::require().input().cursorLock = m; }

}  // namespace engine
