#pragma once
// A sound source on a scene object. It sounds only while the component is enabled and its object
// is active in the scene; going inactive stops it, and coming back plays the clip again when
// playOnAwake is set.

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"

#include <memory>

namespace eng {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    static void bind(Binder<AudioSource>& b);

    void onEnable() override;
    void onDisable() override;

    // Sets the main clip.
    void setClip(AudioClipPtr clip) { source_->setClip(std::move(clip)); }
    const AudioClipPtr& clip() const { return source_->clip(); }
    // (Re)starts the main clip; ignored while inactive.
    void play();
    // Plays a clip once on top of whatever plays.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // Stops everything on the source.
    void stop() { source_->stop(); }
    // True while the main clip or a one-shot sounds.
    bool isPlaying() const { return source_->isPlaying(); }

    void setVolume(float v) { source_->setVolume(v); }
    float volume() const { return source_->volume(); }
    void setPitch(float p) { source_->setPitch(p); }
    float pitch() const { return source_->pitch(); }
    void setLoop(bool on) { source_->setLoop(on); }
    bool loop() const { return source_->loop(); }
    // Plays the clip whenever the source becomes active.
    bool playOnAwake = false;

    // The underlying engine source.
    SoundSource& source() { return *source_; }

  private:
    std::unique_ptr<SoundSource> source_;
};

}  // namespace eng
