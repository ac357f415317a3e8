#include "engine/audio/mixer/audio_bridge.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::window {

void AudioBridge::StopSource(const void* key) {
  auto it = sources_.find(key);
  if (it == sources_.end()) return;
  mixer_.Stop(it->second.voice);
  sources_.erase(it);
}

void AudioBridge::StopAll() {
  mixer_.StopAll();
  sources_.clear();
}

void AudioBridge::Update(engine::World& world, Vector3 fallbackPos, Vector3 fallbackRight) {
  if (engine::AudioListener* l = engine::AudioListener::active())
    mixer_.SetListener(l->transform().position(), l->transform().right());
  else
    mixer_.SetListener(fallbackPos, fallbackRight);
  mixer_.SetMasterVolume(engine::AudioListener::volume());

  // Events wait for the mixer (AudioQueue::keepForMixer), so one asked for in the GUI pass or while
  // its source was being destroyed plays at the next render; a source gone by then plays at the
  // point it sounded from.
  for (const engine::AudioEvent& e : world.slot<engine::AudioQueue>().take()) {
    using K = engine::AudioEvent::Kind;
    engine::AudioSource* src = e.sourceRef.get();
    if (e.kind == K::SourceStop) {
      StopSource(e.source);
      continue;
    }
    const SoundClip* clip = FindSound(e.clip.name);
    if (!clip) continue;  // an unknown clip name sounds like nothing
    Vector3 pos = e.position;
    if (e.kind == K::PlayAtPoint || !src) {
      mixer_.PlayAt(clip, pos, e.volume);
      continue;
    }
    bool spatial = src->spatialBlend > 0.5f;
    if (e.kind == K::SourceOneShot) {
      VoiceId v = spatial ? mixer_.PlayAt(clip, pos, e.volume) : mixer_.Play2D(clip, e.volume);
      mixer_.Update(v, pos, e.volume, src->pitch);
      continue;
    }
    // Play restarts the source's own clip; a looping one keeps sounding until stopped.
    StopSource(e.source);
    VoiceId v = e.loop ? mixer_.PlayLoop(clip, pos, spatial, e.volume, src->pitch)
                       : (spatial ? mixer_.PlayAt(clip, pos, e.volume) : mixer_.Play2D(clip, e.volume));
    if (v == 0) continue;
    mixer_.Update(v, pos, e.volume, src->pitch);
    sources_[e.source] = {engine::Ref<engine::AudioSource>(src), v};
  }

  for (auto it = sources_.begin(); it != sources_.end();) {
    engine::AudioSource* s = it->second.ref.get();
    bool audible = s && s->enabled && s->gameObject().activeInHierarchy() && mixer_.IsPlaying(it->second.voice);
    if (!audible) {
      mixer_.Stop(it->second.voice);
      it = sources_.erase(it);
      continue;
    }
    mixer_.Update(it->second.voice, s->transform().position(), s->volume, s->pitch);
    ++it;
  }
}

}  // namespace engine::window
