// Every prefix and every single-byte change of the loader's fixtures and the
// public test files, through ReadImageBytes: each yields a picture, no
// picture, or an unrecognised file, within the sanitizers, and a picture
// that reaches a texture is as large as its description says.
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_loader.h"
#include "quiet_output.h"
#include "reliability_fixtures.h"
#include "scene.h"
#include "sweep_cases.h"

namespace {

const std::string kTestData = POMREL_TESTDATA_DIR;
const std::string kPresentation = POMREL_PRESENTATION_DIR;
const std::string kRegressions = POMREL_REGRESSIONS_DIR;

struct Decoded {
  bool recognised = false;
  bool uploadable = false;  // a 24- or 32-bit buffer, as the upload takes it
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerPixel = 0;
  Bytes buffer;
};

// The picture formats whose decoders store the file's bytes in file order,
// so that a cut file gives the whole file's buffer with a zero tail.
bool StoresBytesInFileOrder(const std::string& name) {
  std::string extension = name.substr(name.find_last_of('.') + 1);
  return extension == "bmp" || extension == "tga";
}

class Sweep {
 public:
  Decoded Decode(const Bytes& file, const std::string& what) {
    ImageLoader loader;
    Decoded result;
    result.recognised = loader.ReadImageBytes(file.data(), file.size(), 0);
    result.width = loader.width;
    result.height = loader.height;
    result.bitsPerPixel = loader.bitsPerPixel;
    if (!result.recognised && loader.pixels != NULL)
      Problem(what, "pixels from an unrecognised file");
    if (loader.pixels == NULL) {
      // The upload would ask for storage of that size without content.
      if (IsUploadedDepth(loader.bitsPerPixel) && loader.width != 0 && loader.height != 0) {
        Problem(what, "no pixels, but a description of " + Size(result));
      }
      return result;
    }
    if (!HoldsUploadablePicture(&loader)) return result;
    if (loader.width > loader.limits.largestSide || loader.height > loader.limits.largestSide) {
      Problem(what, "a picture larger than the largest texture: " + Size(result));
      return result;
    }
    // Read as the upload reads it: the sanitizers see a short buffer.
    size_t size = (size_t)loader.width * loader.height * (loader.bitsPerPixel / 8);
    result.buffer.assign(loader.pixels, loader.pixels + size);
    result.uploadable = true;
    return result;
  }

  // Cuts the file at every cut point; where the decoder stores bytes in file
  // order, what a cut file yields must be the whole file's buffer or zero.
  void Cut(const NamedFile& file) {
    Decoded whole = Decode(file.content, file.name + " (whole)");
    bool zeroTail = StoresBytesInFileOrder(file.name) && whole.uploadable;
    for (size_t length : CutPoints(file.content.size())) {
      Bytes cut(file.content.begin(), file.content.begin() + (std::ptrdiff_t)length);
      std::string what = file.name + " cut to " + std::to_string(length) + " bytes";
      Decoded part = Decode(cut, what);
      if (!zeroTail || !part.uploadable) continue;
      if (part.width != whole.width || part.height != whole.height ||
          part.bitsPerPixel != whole.bitsPerPixel) {
        continue;  // the cut reached the header
      }
      for (size_t i = 0; i < part.buffer.size(); ++i) {
        if (part.buffer[i] != 0 && part.buffer[i] != whole.buffer[i]) {
          Problem(what, "byte " + std::to_string(i) + " was never read from the file but is " +
                            std::to_string(part.buffer[i]));
          break;
        }
      }
    }
  }

  void ChangeEveryByte(const NamedFile& file) {
    ::ChangeEveryByte(
        file, [this](const Bytes& changed, const std::string& what) { Decode(changed, what); });
  }

  void Problem(const std::string& what, const std::string& problem) {
    problems_.Add(what, problem);
  }
  std::string Report() const { return problems_.Report(); }
  bool Clean() const { return problems_.Clean(); }

 private:
  static std::string Size(const Decoded& d) {
    return std::to_string(d.width) + " x " + std::to_string(d.height) + " at " +
           std::to_string(d.bitsPerPixel) + " bits";
  }

  SweepProblems problems_;
};

struct Collection {
  const char* name;
  std::vector<NamedFile> (*files)();
  bool changeBytes = true;
};

std::vector<NamedFile> Concat(std::vector<std::vector<NamedFile>> parts) {
  std::vector<NamedFile> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<NamedFile> PresentationPictures() {
  return {{kPresentationPicture, ReadFileBytes(kPresentation + "/" + kPresentationPicture)},
          {kSecondPicture, ReadFileBytes(kPresentation + "/" + kSecondPicture)}};
}

std::vector<NamedFile> RegressionPictures() {
  return Concat({TestDataFiles(kRegressions + "/bmp"), TestDataFiles(kRegressions + "/tga"),
                 TestDataFiles(kRegressions + "/jpeg"), TestDataFiles(kRegressions + "/png")});
}

const Collection kCollections[] = {
    {"fixtures", PictureFixtures},
    {"bmp_good", [] { return TestDataFiles(kTestData + "/bmp/g"); }},
    {"bmp_questionable", [] { return TestDataFiles(kTestData + "/bmp/q"); }},
    {"bmp_bad", [] { return TestDataFiles(kTestData + "/bmp/b"); }},
    {"png", [] { return TestDataFiles(kTestData + "/png"); }},
    {"jpeg", [] { return TestDataFiles(kTestData + "/jpeg"); }},
    {"presentation", PresentationPictures},
    // Cut only: nearly every change of these headers asks for a gigabyte again,
    // which is slow to free under the sanitizers and finds nothing new.
    {"regressions", RegressionPictures, false},
};

class PictureSweep : public testing::TestWithParam<Collection> {};

TEST_P(PictureSweep, EveryCutAndChangeYieldsADefinedResult) {
  std::vector<NamedFile> files = GetParam().files();
  if (std::string(GetParam().name) != "regressions") {
    ASSERT_FALSE(files.empty());
  }
  Sweep sweep;
  {
    QuietOutput quiet;
    for (const NamedFile& file : files) {
      if (file.name.find(".txt") != std::string::npos ||
          file.name.find(".ppm") != std::string::npos) {
        continue;
      }
      sweep.Cut(file);
      if (GetParam().changeBytes) sweep.ChangeEveryByte(file);
    }
  }
  EXPECT_TRUE(sweep.Clean()) << sweep.Report();
}

INSTANTIATE_TEST_SUITE_P(Files, PictureSweep, testing::ValuesIn(kCollections),
                         [](const testing::TestParamInfo<Collection>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
