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

#include "bmp_writer.h"
#include "display_window.h"
#include "presentation_window.h"
#include "scene.h"
#include "scene_state.h"
#include "testing/message_box_hook.h"

namespace {

struct Box {
  std::string text, caption;
};
// Global because the hook is a plain function without a context argument; SetUp empties it so that
// no test sees another's boxes.
std::vector<Box> boxes;

// Answers at once with IDOK, so a message box never waits for a user.
int RecordBox(const char* text, const char* caption, unsigned int) {
  boxes.push_back({text, caption});
  return IDOK;
}

// A 64 x 64 picture in four quadrants: red top left, green top right,
// blue bottom left, yellow bottom right.
void WriteQuadrantBmp(const char* path) {
  const int size = 64;
  Bytes rgb;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool top = y < size / 2;
      bool right = x >= size / 2;
      // Red is on where exactly one of top and right holds: top left, and bottom right, where
      // green joins it to make yellow.
      rgb.push_back(top != right ? 255 : 0);
      rgb.push_back(right ? 255 : 0);
      rgb.push_back(!top && !right ? 255 : 0);
    }
  }
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(WriteFileBytes(path, Rgb24Bmp(size, size, rgb)));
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
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/pomrel-scene-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    workFolder = folder;
    // The tests write the pictures under relative names, so they land in this fresh folder, and a
    // picture that a test does not write is missing for the scene too.
    ASSERT_EQ(chdir(workFolder.c_str()), 0);

    FillPresentationWindow(&window, nullptr, 0);
    ASSERT_TRUE(RegisterWindowClass(&window.classInfo));
    ASSERT_EQ(CreateDisplayWindow(&window.display), 1);
  }

  // GoogleTest runs this even after a fatal failure in SetUp. If no folder was made, workFolder is
  // empty and the command names nothing to remove.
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
    // OpenGL counts rows from the bottom, so in the 600-row window row 150 from the top is read as
    // 449.
    glReadPixels(x, 600 - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // The tolerance of 12 absorbs rounding and filtering, yet cannot confuse the test colours, which
  // differ by 255 in at least one channel.
  static void ExpectNear(Rgb seen, Rgb expected, const char* where) {
    EXPECT_NEAR(seen.r, expected.r, 12) << where;
    EXPECT_NEAR(seen.g, expected.g, 12) << where;
    EXPECT_NEAR(seen.b, expected.b, 12) << where;
  }

  std::string workFolder;
  PresentationWindow window;
  // These refer into window and are not copies, so the addresses given to SceneStart are those of
  // the record that SetUp filled.
  DisplayWindow& display = window.display;
  KeyTable& keys = window.keys;
};

// The corners (-1.5, 2.0) and (4.5, -1.9), moved by (-0.5, -0.5, -7) and seen
// through a 45-degree perspective at 4:3, cover columns 193-814 (cut at 800)
// and rows 145-548 of the 800 x 600 window.
TEST_F(SceneRenderTest, QuadCoversItsRectangleTexturedWithThePictureUpright) {
  WriteQuadrantBmp(kPresentationPicture);
  WriteQuadrantBmp(kSecondPicture);
  ASSERT_TRUE(SceneStart(&display, &keys));
  SceneRender();

  ExpectNear(PixelAt(100, 300), {0, 0, 0}, "left of the quad");
  ExpectNear(PixelAt(500, 100), {0, 0, 0}, "above the quad");
  ExpectNear(PixelAt(500, 580), {0, 0, 0}, "below the quad");
  // The probes from here to row 553 sit 5 pixels either side of an edge: columns 188 and 198
  // around 193, rows 140 and 150 around 145, rows 543 and 553 around 548.
  ExpectNear(PixelAt(188, 150), {0, 0, 0}, "just left of its top left corner");
  ExpectNear(PixelAt(198, 150), {255, 0, 0}, "just inside its top left corner");
  ExpectNear(PixelAt(198, 543), {0, 0, 255}, "just inside its bottom left corner");
  ExpectNear(PixelAt(198, 140), {0, 0, 0}, "just above its top left corner");
  ExpectNear(PixelAt(198, 553), {0, 0, 0}, "just below its bottom left corner");
  ExpectNear(PixelAt(795, 150), {0, 255, 0}, "top right, where the screen cuts it");
  ExpectNear(PixelAt(795, 543), {255, 255, 0}, "bottom right, where the screen cuts it");
  // The picture's middle lies at s = t = 0.5: column 503, row 347.
  ExpectNear(PixelAt(490, 335), {255, 0, 0}, "above left of the middle");
  // Points 13 columns either side of the middle and 12 or 13 rows from it must show opposite
  // quadrants, which fails if the picture is flipped or shifted.
  ExpectNear(PixelAt(516, 360), {255, 255, 0}, "below right of the middle");
  EXPECT_TRUE(boxes.size() == 1 && boxes[0].caption == "Bass error")
      << "only the music's box for the missing module";
}

TEST_F(SceneRenderTest, MissingPictureShowsTheBoxAndAWhiteUntexturedQuad) {
  WriteQuadrantBmp(kSecondPicture);
  ASSERT_TRUE(SceneStart(&display, &keys));
  // Guards the boxes[0] below. The picture's box has to come first; the missing module may add
  // another after it.
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string("Could not open file: ") + kPresentationPicture);
  EXPECT_EQ(boxes[0].caption, "(zolt) Load");
  SceneRender();
  // With the picture loaded these two points would be red and yellow, so white at both shows that
  // no texture is applied.
  ExpectNear(PixelAt(300, 200), {255, 255, 255}, "inside the quad");
  ExpectNear(PixelAt(700, 500), {255, 255, 255}, "inside the quad");
  ExpectNear(PixelAt(100, 300), {0, 0, 0}, "outside the quad");
}

TEST_F(SceneRenderTest, EveryStartReplacesTheLoaderAndMakesNewTextureNames) {
  WriteQuadrantBmp(kPresentationPicture);
  WriteQuadrantBmp(kSecondPicture);
  ASSERT_TRUE(SceneStart(&display, &keys));
  // Copied because the second SceneStart overwrites textureNames.
  const GLuint firstNames[2] = {textureNames[0], textureNames[1]};
  EXPECT_NE(firstNames[0], 0u);
  EXPECT_NE(firstNames[1], firstNames[0]);
  // glIsTexture is true only once a name has been bound, so this asks for more than a generated
  // name.
  EXPECT_TRUE(glIsTexture(firstNames[1]));
  ASSERT_NE(sceneLoader, nullptr);
  ASSERT_TRUE(SceneStart(&display, &keys));
  EXPECT_NE(sceneLoader, nullptr);
  EXPECT_EQ(sceneLoader->pixels, nullptr);
  EXPECT_NE(textureNames[0], firstNames[0]);
  EXPECT_EQ(sceneWindow, &display);
  EXPECT_EQ(sceneKeys, &keys);
}

}  // namespace
