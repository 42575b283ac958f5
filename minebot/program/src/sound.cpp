// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/sound.h"

#include "bass/bass.h"
#include "common/i18n.h"
#include "core/message.h"

namespace minebot {

// Plays sounds through BASS, with the state of each sound kept in its GameSound. InitSound must
// come before LoadSound, which opens the stream that PlaySound starts; FreeSound shuts BASS down.
// A BASS version other than 2.4 ends InitSound without a message.
void InitSound() {
  if ((BASS_GetVersion() >> 16) != 0x0204) return;
  if (!BASS_Init(-1, kSampleRate, 0, nullptr, nullptr))
    core::ShowMessage(common::i18n::Tr("Sound Initial Error"), common::i18n::Tr("Error"),
                      core::MessageKind::kInformation);
}

void LoadSound(GameSound& sound, const std::string& path, bool loop, float volume) {
  sound.stream = BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
  if (loop) BASS_ChannelFlags(sound.stream, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP);
  sound.volume = kMasterVolume * volume;
  BASS_ChannelSetAttribute(sound.stream, BASS_ATTRIB_VOL, sound.volume);
  BASS_ChannelSetAttribute(sound.stream, BASS_ATTRIB_FREQ, static_cast<float>(kSampleRate));
  sound.loaded = true;
  sound.playedOnce = false;
}

void PlaySound(GameSound& sound) {
  if (!sound.loaded) return;
  // Restart is true for the first play after a load and false later, so a sound still playing is
  // not thrown back to its start.
  BASS_ChannelPlay(sound.stream, !sound.playedOnce);
  sound.playedOnce = true;
}

void FreeSound() {
  BASS_Free();
}

}  // namespace minebot
