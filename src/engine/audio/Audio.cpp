/*
 * Records requests for sound as events in the current World's AudioQueue instead of playing them.
 * Sources and point clips push events; a mixer takes them, or the end of the frame counts and
 * drops them. Whether a source is playing is judged here by the clock since Play, without asking
 * the mixer.
 */
#include "engine/audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// With no current World the event is dropped.
void emit(AudioEvent e) {
  if (World* w = World::current()) w->slot<AudioQueue>().push(std::move(e));
}
/// The listener's volume, a slot of the World: each run starts at full volume.
struct ListenerVolume {
  float value = 1.0f;
};
}  // namespace

std::vector<AudioEvent> AudioQueue::take() {
  total_ += events_.size();
  std::vector<AudioEvent> out = std::move(events_);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly. Events enter
  // total_ as they leave the queue, here or in endOfFrame, so none counts twice.
  events_.clear();
  return out;
}

void AudioQueue::endOfFrame() {
  if (keep_) return;
  total_ += events_.size();
  events_.clear();
}

void AudioSource::Play() {
  if (!clip || !gameObject().activeInHierarchy()) return;
  playing_ = true;
  startedAt_ = gameObject().world().time.unscaledTime;
  emit({AudioEvent::Kind::SourcePlay, clip, transform().position(), volume, loop, this, this});
}

void AudioSource::Stop() {
  // playing_ stays true after a clip has run out, so a late Stop still sends its event; the bridge
  // ignores sources it no longer tracks.
  if (playing_) emit({AudioEvent::Kind::SourceStop, clip, transform().position(), volume, loop, this, this});
  playing_ = false;
}

// Leaves playing_ and startedAt_ alone, so isPlaying does not report one-shots.
void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  if (!c || !gameObject().activeInHierarchy()) return;
  emit({AudioEvent::Kind::SourceOneShot, c, transform().position(), volume * volumeScale, false, this, this});
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // A 2 s clip started at 10 counts as playing until the clock reaches 12.
  return gameObject().world().time.unscaledTime - startedAt_ < clip.length();
}

void AudioSource::onEngineEnable() {
  if (playOnAwake) Play();
}
void AudioSource::onEngineDisable() { Stop(); }

void AudioSource::PlayClipAtPoint(const AudioClip& c, Vector3 position, float volume) {
  if (!c) return;
  emit({AudioEvent::Kind::PlayAtPoint, c, position, volume, false, nullptr, nullptr});
}

float AudioListener::volume() {
  World* w = World::current();
  return w ? w->slot<ListenerVolume>().value : ListenerVolume{}.value;
}
void AudioListener::setVolume(float v) {
  if (World* w = World::current()) w->slot<ListenerVolume>().value = v;
}

AudioListener* AudioListener::active() {
  World* w = World::current();
  if (!w) return nullptr;
  // An object whose listener is disabled does not end the search.
  for (GameObject* g : w->objects())
    if (g->activeInHierarchy() && !g->destroyPending())
      if (auto* l = g->GetComponent<AudioListener>(); l && l->enabled) return l;
  return nullptr;
}

// Scene-data fields and names. They sit beside the class's own code so that the registration is
// linked in whenever the class is.
void AudioSource::Reflect(Fields<AudioSource>& f) {
  // These strings are the names used in scene data, so renaming a member must not change them.
  f.Field("enabled", &AudioSource::enabled);
  f.Field("clip", &AudioSource::clip);
  f.Field("volume", &AudioSource::volume);
  f.Field("pitch", &AudioSource::pitch);
  f.Field("loop", &AudioSource::loop);
  f.Field("playOnAwake", &AudioSource::playOnAwake);
  f.Field("spatialBlend", &AudioSource::spatialBlend);
  f.Field("maxDistance", &AudioSource::maxDistance);
}

void AudioListener::Reflect(Fields<AudioListener>& f) { f.Field("enabled", &AudioListener::enabled); }

CORVANE_COMPONENT(AudioSource)
CORVANE_COMPONENT(AudioListener)

}  // namespace engine
