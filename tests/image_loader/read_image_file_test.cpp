#include <string.h>

#include <gtest/gtest.h>

#include "loader_fixtures.h"
#include "testing/message_box_hook.h"

namespace {

struct Box {
  std::string text;
  std::string caption;
  unsigned int type;
};
std::vector<Box> boxes;

int RecordBox(const char* text, const char* caption, unsigned int type) {
  boxes.push_back({text, caption, type});
  return IDOK;
}

class ReadImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    boxes.clear();
    SetMessageBoxHook(RecordBox);
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }
};

TEST_F(ReadImageFileTest, MissingFileLogsAndShowsTheBox) {
  std::string path = ScratchPath("no-such-picture.bmp");
  ImageLoader loader;
  bool recognised = true;
  EXPECT_EQ(ReadCapturingLog(&loader, path.c_str(), &recognised),
            "(zolt) sorry, couldnt open " + path + "!\n");
  EXPECT_FALSE(recognised);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not open file: " + path);
  EXPECT_EQ(boxes[0].caption, "(zolt) Load");
  EXPECT_EQ(boxes[0].type, (unsigned int)MB_OK);
}

TEST_F(ReadImageFileTest, BoxShowsOnlyTheFirst200CharactersOfALongPath) {
  std::string path = ScratchPath("missing/") + std::string(250, 'p') + ".bmp";
  std::string original = path;
  ImageLoader loader;
  std::string log = ReadCapturingLog(&loader, path.c_str());
  EXPECT_EQ(log, "(zolt) sorry, couldnt open " + path + "!\n");
  EXPECT_EQ(path, original);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not open file: " + path.substr(0, 200));
}

Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Recognition {
  const char* name;
  Bytes content;
  bool recognised;
  const char* logStart;  // what the chosen decoder prints first
};

// The tests run in the order BMP, JFIF, PNG, TGA footer; files that match
// none are closed without a word, and so are files too short for any.
TEST_F(ReadImageFileTest, RecognisesFormatsByContentInAFixedOrder) {
  const Bytes jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                      0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
  const Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f',
                      0,    0,    1,    0,    0,    1,    0,   1,   0,   0};
  const Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TgaHeader tgaHeader;
  tgaHeader.width = 1;
  tgaHeader.height = 1;
  const Recognition cases[] = {
      {"BMP header with a TGA footer", Concat(Text("BM"), Concat(Bytes(60, 0), TgaFooter())), true,
       "(bmp) filesize: 0"},
      {"JFIF", Concat(jfif, Bytes(10, 0)), true, ""},
      {"JPEG starting with Exif", Concat(exif, Bytes(10, 0)), false, ""},
      {"PNG signature", Concat(pngSignature, Bytes(20, 0)), true, ""},
      {"TGA with footer", TgaFile(tgaHeader, Bytes(3, 9)), true,
       "(tga) width: 1, height: 1, bpp: 24"},
      {"TGA without footer", TgaFile(tgaHeader, Bytes(3, 9), false), false, ""},
      {"footer with a broken terminator",
       Concat(TgaFile(tgaHeader, Bytes(3, 9), false), Text("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.x")),
       false, ""},
      {"17 bytes starting BM", Concat(Text("BM"), Bytes(15, 0)), false, ""},
      {"empty file", Bytes(), false, ""},
      {"text", Text("just some words in a file"), false, ""},
  };
  for (const Recognition& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    ImageLoader loader;
    bool recognised = !c.recognised;
    testing::internal::CaptureStderr();
    std::string log = ReadCapturingLog(&loader, file.path(), &recognised);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(recognised, c.recognised);
    if (!c.recognised) {
      EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log.rfind(c.logStart, 0), 0u) << log;
    EXPECT_TRUE(boxes.empty());
  }
}

// The scene's own call: the variadic batch with the 1-based paths.
TEST_F(ReadImageFileTest, DecodersReceiveTheFilesBatchIndex) {
  TgaHeader header;
  header.width = 1;
  header.height = 1;
  TempFile file(TgaFile(header, Bytes(3, 1)));
  ImageLoader loader;
  SetProgressCallback(&loader, RecordProgress);
  ResetProgress();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(loader.ReadImageFile(file.path(), 4));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ProgressCalls().size(), 2u);
  EXPECT_EQ(ProgressCalls()[0].index, 4);
}

TEST(ImageLoaderObject, StartsEmptyAndReleasesItsPixels) {
  ImageLoader* loader = new ImageLoader;
  EXPECT_EQ(loader->pixels, nullptr);
  EXPECT_EQ(loader->width, 0u);
  EXPECT_EQ(loader->height, 0u);
  EXPECT_EQ(loader->bitsPerPixel, 0);
  EXPECT_EQ(loader->progress, nullptr);
  TempFile file(PatternBmp(2, 2));
  ReadCapturingLog(loader, file.path());
  EXPECT_NE(loader->pixels, nullptr);
  delete loader;  // the sanitizer build reports a leak if the destructor kept them
}

}  // namespace
