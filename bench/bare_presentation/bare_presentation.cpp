// The bare program that pomrel is held against: SDL2 and OpenGL called
// directly, doing what the presentation does and nothing more. It opens an
// 800 x 600 full-screen window with the same pixel format (5-6-5 colour,
// 16-bit depth, double-buffered), loads "quorvane.bmp" and "boat.bmp" into two
// textures (with stb_image), plays "VELKO.IT" in a loop through libopenmpt on
// SDL's audio from the first frame on, and draws the first picture as the
// same textured quad on every pass with no frame-rate limit. It ends after 11
// seconds, on Escape or when the window is closed. Run it in the folder that
// holds the three files.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <vector>

#include "file_bytes.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;
const int kRate = 44100;
const Uint32 kRunMilliseconds = 11000;

// Read by the audio callback under SDL's device lock; silence until it is set.
openmpt_module* playingModule = nullptr;

void SDLCALL RenderModule(void*, Uint8* stream, int length) {
  if (playingModule == nullptr) {
    SDL_memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  openmpt_module_read_interleaved_stereo(playingModule, kRate, static_cast<size_t>(length) / 4,
                                         reinterpret_cast<int16_t*>(stream));
}

void LoadTexture(GLuint name, const char* path) {
  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load(path, &width, &height, &channels, 3);
  if (pixels == nullptr) {
    std::fprintf(stderr, "could not load %s\n", path);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  stbi_image_free(pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

SDL_AudioDeviceID OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = RenderModule;
  SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (audio != 0) SDL_PauseAudioDevice(audio, 0);
  return audio;
}

// Loads the module and starts it on the opened device.
openmpt_module* StartModule(SDL_AudioDeviceID audio) {
  std::vector<unsigned char> data = ReadFileBytes("VELKO.IT");
  openmpt_module* module =
      openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  if (module == nullptr || audio == 0) return module;
  openmpt_module_set_repeat_count(module, -1);
  SDL_LockAudioDevice(audio);
  playingModule = module;
  SDL_UnlockAudioDevice(audio);
  return module;
}

void DrawQuad(GLuint texture) {
  glPushMatrix();
  glLoadIdentity();
  glColor3ub(255, 255, 255);
  glEnable(GL_TEXTURE_2D);
  glTranslatef(-0.5f, -0.5f, -7.0f);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_POLYGON);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.5f, 2.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(4.5f, 2.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(4.5f, -1.9f, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.5f, -1.9f, 0.0f);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
  glFlush();
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_Window* window =
      SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  SDL_AudioDeviceID audio = OpenAudio();
  GLuint textures[2];
  glGenTextures(2, textures);
  LoadTexture(textures[0], "quorvane.bmp");
  LoadTexture(textures[1], "boat.bmp");

  openmpt_module* module = nullptr;
  Uint32 start = SDL_GetTicks();
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (module == nullptr) module = StartModule(audio);
    DrawQuad(textures[0]);
    SDL_GL_SwapWindow(window);
    if (SDL_GetTicks() - start > kRunMilliseconds) running = false;
  }
  if (audio != 0) SDL_CloseAudioDevice(audio);
  openmpt_module_destroy(module);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
