// simplest-loop [--load]: the simplest full-screen SDL2 + OpenGL loop that
// draws what the presentation draws, written to be minimal rather than to
// follow pomrel: a 5-6-5 colour buffer with a 16-bit depth buffer, the same
// clear, state, projection and textured quad, one SDL_PollEvent per frame,
// no frame-rate limit, no audio. The texture is a generated 512 x 512 picture.
// With --load it first loads "quorvane.bmp" and "boat.bmp" (SDL_LoadBMP)
// into two textures and "VELKO.IT" (libopenmpt), which it plays through SDL's
// audio, as the presentation's start-up does. It runs until Escape, the close
// box, or the end of the measurement (bench/swap_counter).
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <cstring>
#include <vector>

namespace {

openmpt_module* module = nullptr;

void SDLCALL Play(void*, Uint8* stream, int length) {
  openmpt_module_read_interleaved_stereo(module, 44100, static_cast<size_t>(length) / 4,
                                         reinterpret_cast<int16_t*>(stream));
}

void Upload(GLuint name, int width, int height, GLenum format, const void* pixels) {
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void LoadPicture(GLuint name, const char* path) {
  SDL_Surface* loaded = SDL_LoadBMP(path);
  if (loaded == nullptr) return;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgb->pitch / 3);
  Upload(name, rgb->w, rgb->h, GL_RGB, rgb->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_FreeSurface(rgb);
}

void LoadAndPlayModule() {
  SDL_RWops* file = SDL_RWFromFile("VELKO.IT", "rb");
  if (file == nullptr) return;
  std::vector<unsigned char> data(static_cast<size_t>(SDL_RWsize(file)));
  SDL_RWread(file, data.data(), 1, data.size());
  SDL_RWclose(file);
  module = openmpt_module_create_from_memory2(data.data(), data.size(), nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr);
  if (module == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  openmpt_module_set_repeat_count(module, -1);
  SDL_AudioSpec wanted = {};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = Play;
  SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (audio != 0) SDL_PauseAudioDevice(audio, 0);
}

}  // namespace

int main(int argc, char** argv) {
  bool load = argc > 1 && std::strcmp(argv[1], "--load") == 0;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow("simplest", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
  if (window == nullptr || SDL_GL_CreateContext(window) == nullptr) return 1;
  SDL_GL_SetSwapInterval(0);

  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(45.0, 800.0 / 600.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  GLuint textures[2];
  glGenTextures(2, textures);
  if (load) {
    LoadPicture(textures[0], "quorvane.bmp");
    LoadPicture(textures[1], "boat.bmp");
    LoadAndPlayModule();
  } else {
    std::vector<unsigned char> picture(512 * 512 * 3);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<unsigned char>(i * 7);
    Upload(textures[0], 512, 512, GL_RGB, picture.data());
  }

  for (;;) {
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) break;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) break;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(-0.5f, -0.5f, -7.0f);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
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
    SDL_GL_SwapWindow(window);
  }
  return 0;
}
