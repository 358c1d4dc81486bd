// The scene on a real OpenGL context: a window of the SDL backend on Xvfb,
// made by the shell, and frames read back from the back buffer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display_window.h"
#include "presentation_window.h"
#include "scene.h"
#include "scene_state.h"
#include "testing/message_box_hook.h"

namespace {

struct Box {
  std::string text, caption;
};
std::vector<Box> boxes;

int RecordBox(const char* text, const char* caption, unsigned int) {
  boxes.push_back({text, caption});
  return IDOK;
}

// A 64 x 64 picture in four quadrants: red top left, green top right,
// blue bottom left, yellow bottom right (rows bottom-up, as BMP stores them).
void WriteQuadrantBmp(const char* path) {
  const int size = 64;
  std::vector<unsigned char> file(54 + size * size * 3, 0);
  auto put32 = [&file](int at, unsigned value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<unsigned>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, size);
  put32(22, size);
  file[26] = 1;
  file[28] = 24;
  for (int row = 0; row < size; ++row) {
    for (int x = 0; x < size; ++x) {
      bool top = row >= size / 2;
      bool right = x >= size / 2;
      unsigned char r = 0, g = 0, b = 0;
      if (top && !right) r = 255;
      if (top && right) g = 255;
      if (!top && !right) b = 255;
      if (!top && right) r = g = 255;
      unsigned char* pixel = &file[54 + (row * size + x) * 3];
      pixel[0] = b;
      pixel[1] = g;
      pixel[2] = r;
    }
  }
  std::FILE* out = std::fopen(path, "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
}

struct Rgb {
  int r, g, b;
};

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetMessageBoxHook(RecordBox);
    boxes.clear();
    musicStarted = 0;
    char folder[] = "/tmp/pomrel-scene-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    workFolder = folder;
    ASSERT_EQ(chdir(workFolder.c_str()), 0);

    FillPresentationWindow(&window, nullptr, 0);
    ASSERT_TRUE(RegisterWindowClass(&window.classInfo));
    ASSERT_EQ(CreateDisplayWindow(&window.display), 1);
  }

  void TearDown() override {
    DestroyDisplayWindow(&display);
    UnregisterClassA("OpenGL", nullptr);
    SetMessageBoxHook(nullptr);
    std::string command = "rm -rf " + workFolder;
    (void)!system(command.c_str());
  }

  // The colour at a window position counted from the top left.
  static Rgb PixelAt(int x, int yFromTop) {
    unsigned char rgba[4];
    glReadBuffer(GL_BACK);
    glReadPixels(x, 600 - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  static void ExpectNear(Rgb seen, Rgb expected, const char* where) {
    EXPECT_NEAR(seen.r, expected.r, 12) << where;
    EXPECT_NEAR(seen.g, expected.g, 12) << where;
    EXPECT_NEAR(seen.b, expected.b, 12) << where;
  }

  std::string workFolder;
  PresentationWindow window;
  DisplayWindow& display = window.display;
  KeyTable& keys = window.keys;
};

// The corners (-1.5, 2.0) and (4.5, -1.9), moved by (-0.5, -0.5, -7) and seen
// through a 45-degree perspective at 4:3, cover columns 193-814 (cut at 800)
// and rows 145-548 of the 800 x 600 window.
TEST_F(SceneRenderTest, QuadCoversItsRectangleTexturedWithThePictureUpright) {
  WriteQuadrantBmp("quorvane.bmp");
  WriteQuadrantBmp("boat.bmp");
  ASSERT_TRUE(SceneStart(&display, &keys));
  SceneRender();

  ExpectNear(PixelAt(100, 300), {0, 0, 0}, "left of the quad");
  ExpectNear(PixelAt(500, 100), {0, 0, 0}, "above the quad");
  ExpectNear(PixelAt(500, 580), {0, 0, 0}, "below the quad");
  ExpectNear(PixelAt(188, 150), {0, 0, 0}, "just left of its top left corner");
  ExpectNear(PixelAt(198, 150), {255, 0, 0}, "just inside its top left corner");
  ExpectNear(PixelAt(198, 543), {0, 0, 255}, "just inside its bottom left corner");
  ExpectNear(PixelAt(198, 140), {0, 0, 0}, "just above its top left corner");
  ExpectNear(PixelAt(198, 553), {0, 0, 0}, "just below its bottom left corner");
  ExpectNear(PixelAt(795, 150), {0, 255, 0}, "top right, where the screen cuts it");
  ExpectNear(PixelAt(795, 543), {255, 255, 0}, "bottom right, where the screen cuts it");
  // The picture's middle lies at s = t = 0.5: column 503, row 347.
  ExpectNear(PixelAt(490, 335), {255, 0, 0}, "above left of the middle");
  ExpectNear(PixelAt(516, 360), {255, 255, 0}, "below right of the middle");
  EXPECT_TRUE(boxes.size() == 1 && boxes[0].caption == "Bass error")
      << "only the music's box for the missing module";
}

TEST_F(SceneRenderTest, MissingPictureShowsTheBoxAndAWhiteUntexturedQuad) {
  WriteQuadrantBmp("boat.bmp");
  ASSERT_TRUE(SceneStart(&display, &keys));
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not open file: quorvane.bmp");
  EXPECT_EQ(boxes[0].caption, "(zolt) Load");
  SceneRender();
  ExpectNear(PixelAt(300, 200), {255, 255, 255}, "inside the quad");
  ExpectNear(PixelAt(700, 500), {255, 255, 255}, "inside the quad");
  ExpectNear(PixelAt(100, 300), {0, 0, 0}, "outside the quad");
}

TEST_F(SceneRenderTest, EveryStartReplacesTheLoaderAndMakesNewTextureNames) {
  WriteQuadrantBmp("quorvane.bmp");
  WriteQuadrantBmp("boat.bmp");
  ASSERT_TRUE(SceneStart(&display, &keys));
  GLuint first[2] = {textureNames[0], textureNames[1]};
  EXPECT_NE(first[0], 0u);
  EXPECT_NE(first[1], first[0]);
  EXPECT_TRUE(glIsTexture(first[1]));
  ImageLoader* firstLoader = sceneLoader;
  ASSERT_NE(firstLoader, nullptr);
  ASSERT_TRUE(SceneStart(&display, &keys));
  EXPECT_NE(sceneLoader, nullptr);
  EXPECT_EQ(sceneLoader->pixels, nullptr);
  EXPECT_NE(textureNames[0], first[0]);
}

}  // namespace
