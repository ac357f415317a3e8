#pragma once
// Sound: sources on objects, one-shot clips at a world point, and the listener. The engine records
// what should sound as events; the window layer's mixer plays them (headless counts them).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

template <class T>
class Fields;

class AudioSource;

struct AudioEvent {
  enum class Kind { PlayAtPoint, SourcePlay, SourceOneShot, SourceStop } kind;
  AudioClip clip;
  Vector3 position;
  float volume = 1;
  bool loop = false;
  const void* source = nullptr;  ///< identifies the source for stop and looping
  Ref<AudioSource> sourceRef;    ///< the source itself, tested before use (it may be gone by then)
};

/// Sounds a world was asked to play since a mixer last took them: a per-run slot of the World
/// (World::slot<AudioQueue>()). Without a mixer (headless) they are counted and dropped at every
/// frame's end; a mixer keeps them and takes them, so sounds asked for in the GUI pass or at
/// end-of-frame destruction still play (one frame later).
class AudioQueue {
 public:
  void push(AudioEvent e) { events_.push_back(std::move(e)); }
  const std::vector<AudioEvent>& events() const { return events_; }
  std::vector<AudioEvent> take();
  /// A mixer plays them: the end of the frame keeps them for it.
  void keepForMixer(bool keep) { keep_ = keep; }
  /// End of frame: without a mixer, count and drop them, keeping the list's storage.
  void endOfFrame();
  /// Every sound asked for so far, played or dropped.
  uint64_t total() const { return total_; }

 private:
  std::vector<AudioEvent> events_;
  bool keep_ = false;
  uint64_t total_ = 0;
};

class AudioSource : public Component {
 public:
  static void Reflect(Fields<AudioSource>& f);
  bool enabled = true;
  AudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 1.0f;  ///< 0 = 2D, 1 = attenuated by distance
  float maxDistance = 500.0f;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip& c, float volumeScale = 1.0f);
  bool isPlaying() const;
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
  void onEngineEnable() override;
  void onEngineDisable() override;

  /// A clip played once at a world point.
  static void PlayClipAtPoint(const AudioClip& c, Vector3 position, float volume = 1.0f);

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

class AudioListener : public Component {
 public:
  static void Reflect(Fields<AudioListener>& f);
  bool enabled = true;
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
  static float volume();
  static void setVolume(float v);
  /// The enabled listener on an active object (first in creation order), else nullptr.
  static AudioListener* active();
};

}  // namespace engine
