// The presentation's music: the audio library's start-up and the looping
// module. Its boxes are system-modal, so topmost: the presentation's
// full-screen window is topmost too, and would cover a plain box.
#ifndef POMREL_MUSIC_H
#define POMREL_MUSIC_H

// Checks the audio library's version and opens the output device. False when
// the library has the wrong version; a device that failed to open is reported
// in a message box and still gives true.
bool InitAudio(void);

// The module StartMusic loads from the working folder.
static const char* const kPresentationModule = "VELKO.IT";

// Loads kPresentationModule as a looping module and starts it; a failed load
// is reported in one message box.
void StartMusic(void);

#endif
