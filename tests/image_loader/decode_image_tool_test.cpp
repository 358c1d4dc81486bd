// decode-image run as a program: its exit status, what it prints and the
// PAM file it writes, read back by ImageMagick.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>

#include <gtest/gtest.h>

#include "loader_fixtures.h"

namespace {

// These two macros, and not the working directory, decide which sample files and which program the
// tests use.
const std::string kTestData = POMREL_TESTDATA_DIR;
const std::string kTool = DECODE_IMAGE_PATH;

// Single quotes keep the shell from splitting or expanding the text. The text must not hold a
// single quote itself, which would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The string is built from iterators, not from a C string, so zero bytes in pixel data do not cut
// it short.
std::string Slurp(const std::string& path) {
  Bytes content = ReadFileBytes(path);
  return std::string(content.begin(), content.end());
}

// This opens the file for reading, so a file that is there but cannot be read counts as absent.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The streams are kept apart, because which of the two a line appears on is part of what the tests
// check.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Without a display the loader's message box goes to standard error.
ToolRun RunTool(const std::string& arguments) {
  std::string out = ScratchPath("tool.out");
  std::string err = ScratchPath("tool.err");
  // The arguments go to the shell as they are, so a test can pass several operands or add a
  // redirection such as "<picture". Callers therefore have to quote each path themselves.
  int raw = system(("env -u DISPLAY " + Quoted(kTool) + " " + arguments + " >" + Quoted(out) +
                    " 2>" + Quoted(err))
                       .c_str());
  // No exit status can be -1, so a run that did not end by exiting fails every status check below.
  // Both files have to be read here, before they are removed.
  ToolRun run = {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  remove(out.c_str());
  remove(err.c_str());
  return run;
}

// Has ImageMagick decode a picture into bare 8-bit samples without a header, in the channel order
// that layout names ("rgb" or "rgba"), with the top row first.
std::string ImageMagickPixels(const std::string& path, const std::string& layout,
                              const std::string& options = "-set colorspace sRGB") {
  std::string raw = ScratchPath("tool.raw");
  std::string command = "convert " + options + " " + Quoted(path) + " -depth 8 " + layout + ":" +
                        Quoted(raw) + " 2>/dev/null";
  // A failed conversion yields an empty string and its messages are discarded, so a caller has to
  // look for emptiness itself.
  std::string pixels = system(command.c_str()) == 0 ? Slurp(raw) : "";
  remove(raw.c_str());
  return pixels;
}

int MaxDifference(const std::string& a, const std::string& b) {
  // Two bytes differ by 255 at most, so 256 for unequal sizes is beyond any tolerance.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Where char is signed, 0x80 and 0x7F would come out 255 apart without the casts, instead of
    // 1.
    worst = std::max(worst, abs((unsigned char)a[i] - (unsigned char)b[i]));
  }
  return worst;
}

class DecodeImageTool : public testing::Test {
 protected:
  std::string pam_ = ScratchPath("tool_out.pam");
  // This runs even when an ASSERT leaves a test early. A test that wrote no file is fine too,
  // since the result of remove is ignored.
  void TearDown() override { remove(pam_.c_str()); }
};

bool EndsWith(const std::string& text, const std::string& end) {
  // The size is compared first because the unsigned subtraction would wrap around for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(DecodeImageTool, WrongArgumentsPrintTheUsageAndExit2) {
  const struct {
    const char* arguments;
    const char* mistake;
  } cases[] = {
      {"", "needs PICTURE and OUT.pam"},
      {"one", "needs PICTURE and OUT.pam"},
      {"a b c d", "too many operands (from \"c\" on): needs PICTURE and OUT.pam"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("decode-image: ") + c.mistake +
                           "\n"
                           "usage: decode-image PICTURE OUT.pam\n"
                           "Try 'decode-image --help' for more.\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(DecodeImageTool, WritesTheLoadersPictureTopRowFirst) {
  std::string tga = ScratchPath("tool.tga");
  ASSERT_EQ(system(("convert -set colorspace sRGB " + Quoted(kTestData + "/png/basn6a08.png") +
                    " -orient TopLeft -compress RLE " + Quoted(tga))
                       .c_str()),
            0);
  // The footer is what marks a file as TGA 2.0, the only kind of TGA that the tool's refusal
  // message lists as accepted.
  ASSERT_TRUE(AppendFileBytes(tga, TgaFooter()));
  struct Picture {
    std::string path;
    const char* tuple;
    // The tolerance is the largest difference allowed in one sample. It is 0 for the lossless
    // files and 3 for the JPEG, where two decoders may round differently.
    int width, height, tolerance;
    std::string log;
  };
  const Picture pictures[] = {
      {kTestData + "/bmp/g/rgb24.bmp", "RGB", 127, 64, 0,
       "(bmp) filesize: 24630, width: 127, height: 64, bpp: 24\n"},
      {kTestData + "/png/ibasn2c08.png", "RGB", 32, 32, 0,
       "(png) width: 32, height: 32, bpp: 24\n"},
      {kTestData + "/png/basn6a08.png", "RGB_ALPHA", 32, 32, 0,
       "(png) width: 32, height: 32, bpp: 32\n"},
      {tga, "RGB_ALPHA", 32, 32, 0, "(tga) width: 32, height: 32, bpp: 32\n"},
      {kTestData + "/jpeg/testimgint.jpg", "RGB", 227, 149, 3, "(jpeg) width: 227, height: 149\n"},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.path);
    ToolRun run = RunTool(Quoted(p.path) + " " + Quoted(pam_));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, p.log);
    std::string pam = Slurp(pam_);
    int depth = std::string(p.tuple) == "RGB" ? 3 : 4;
    std::string header = "P7\nWIDTH " + std::to_string(p.width) + "\nHEIGHT " +
                         std::to_string(p.height) + "\nDEPTH " + std::to_string(depth) +
                         "\nMAXVAL 255\nTUPLTYPE " + p.tuple + "\nENDHDR\n";
    // The test must stop here on a mismatch: the substr from header.size() further down throws
    // when the file is shorter than its header.
    ASSERT_EQ(pam.substr(0, header.size()), header);
    std::string layout = depth == 3 ? "rgb" : "rgba";
    std::string written = ImageMagickPixels(pam_, layout, "");
    std::string reference =
        ImageMagickPixels(p.path, layout, p.tolerance != 0 ? "" : "-set colorspace sRGB");
    // An empty reference means that ImageMagick could not read the source, which is a different
    // failure from a wrong picture.
    ASSERT_FALSE(reference.empty());
    // ImageMagick must read back exactly the bytes behind the header, which shows that the header
    // describes them correctly. The next check compares them with the source picture.
    EXPECT_EQ(written, pam.substr(header.size()));
    EXPECT_LE(MaxDifference(written, reference), p.tolerance);
  }
  remove(tga.c_str());
}

// Each refusal names the file and says why, in one line on standard error
// after libjpeg's and libpng's own; the loader's lines stay on standard
// output.
TEST_F(DecodeImageTool, NoUploadablePictureExits1AndWritesNothing) {
  TempFile text(Bytes(40, 'x'));
  std::string missing = ScratchPath("no-such.bmp");
  std::string folder = testing::TempDir();
  struct Refused {
    std::string path;
    std::string log;
    std::string reason;
  };
  const std::string undecoded = "no picture could be decoded from it (the lines above say why)";
  const Refused cases[] = {
      {kTestData + "/bmp/g/rgb32.bmp",
       "(bmp) filesize: 32566, width: 127, height: 64, bpp: 32\n"
       "(bmp) format not supported, bpp: 32, compression: 0\n",
       undecoded},
      {kTestData + "/png/basn3p08.png", "(png) width: 32, height: 32, bpp: 8\n",
       "a picture of 8 bits per pixel, which is not uploaded (24 and 32 are)"},
      {kTestData + "/jpeg/monkey12.jpg", "", undecoded},
      {text.path(), "", "not a BMP, JFIF JPEG, PNG or TGA 2.0 picture"},
      {missing, "(zolt) sorry, couldnt open " + missing + "!\n", "No such file or directory"},
      {folder, "(zolt) sorry, couldnt open " + folder + "!\n", "not a regular file"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.path);
    ToolRun run = RunTool(Quoted(c.path) + " " + Quoted(pam_));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.log);
    const std::string line = "decode-image: " + c.path + ": " + c.reason + "\n";
    EXPECT_TRUE(EndsWith(run.err, line)) << run.err;
    // The first "decode-image: " has to be where the last line starts, so the tool speaks only
    // once. With 30 bytes of library messages and a line of 80, that is position 30 of 110.
    EXPECT_EQ(run.err.find("decode-image: "), run.err.size() - line.size()) << run.err;
    // Searching backwards from position 0 tests for a prefix. When the file could not be opened,
    // nothing at all may come before the tool's line.
    if (c.log.rfind("(zolt)", 0) == 0) {
      EXPECT_EQ(run.err, line);
    }
    EXPECT_FALSE(Exists(pam_));
  }
}

TEST_F(DecodeImageTool, AnOutputThatCannotBeWrittenIsNamedWithTheReason) {
  const std::string picture = kTestData + "/bmp/g/rgb24.bmp";
  // A missing folder stops the write for every user, while a folder without write permission would
  // not stop root.
  const std::string output = ScratchPath("no-such-folder/out.pam");
  ToolRun run = RunTool(Quoted(picture) + " " + Quoted(output));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "decode-image: " + output + ": cannot write: No such file or directory\n");
}

// "-" as the output writes the PAM to standard output, the same bytes as the
// file; the loader's lines then go to standard error.
TEST_F(DecodeImageTool, WritesThePamToStandardOutput) {
  const std::string picture = kTestData + "/png/basn6a08.png";
  ToolRun named = RunTool(Quoted(picture) + " " + Quoted(pam_));
  ASSERT_EQ(named.status, 0) << named.err;
  // The first form names the picture and the second also reads it from standard input. Both must
  // give the same bytes.
  for (const std::string& arguments : {Quoted(picture) + " -", "- - <" + Quoted(picture)}) {
    SCOPED_TRACE(arguments);
    ToolRun piped = RunTool(arguments);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, Slurp(pam_));
    EXPECT_EQ(piped.err, named.out);
  }
}

// "-" reads the picture's bytes from standard input, with the same lines and
// the same result as the named file.
TEST_F(DecodeImageTool, ReadsAPictureFromStandardInput) {
  const std::string picture = kTestData + "/bmp/g/rgb24.bmp";
  ToolRun named = RunTool(Quoted(picture) + " " + Quoted(pam_));
  ASSERT_EQ(named.status, 0) << named.err;
  std::string fromFile = Slurp(pam_);
  // Without this, the file of the first run could pass for the output of the second.
  remove(pam_.c_str());
  ToolRun piped = RunTool("- " + Quoted(pam_) + " <" + Quoted(picture));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, named.out);
  EXPECT_EQ(Slurp(pam_), fromFile);

  // Input that ends at once is refused like any other undecodable picture, without a loader line
  // on standard output.
  ToolRun empty = RunTool("- " + Quoted(pam_) + " </dev/null");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
}

}  // namespace
