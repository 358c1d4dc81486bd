// A seam through which tests see every message box the program shows.
#ifndef POMREL_PLATFORM_MESSAGE_BOX_HOOK_H
#define POMREL_PLATFORM_MESSAGE_BOX_HOOK_H

#ifdef __cplusplus
extern "C" {
#endif

// Called with the text, caption and MB_ flags of every box. While a hook is
// installed no box is displayed and MessageBoxA returns what the hook returns.
typedef int (*MessageBoxHook)(const char* text, const char* caption, unsigned int type);

// Installs the hook, or removes it when given NULL.
void SetMessageBoxHook(MessageBoxHook hook);

#ifdef __cplusplus
}
#endif

#endif
