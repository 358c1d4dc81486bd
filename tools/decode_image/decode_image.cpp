// decode-image PICTURE OUT.pam
//
// Reads PICTURE the way the presentation's image loader does (the same log
// lines, no OpenGL) and writes a 24- or 32-bit result as a PAM file, top row
// first. "-" reads the picture from standard input, or writes the PAM to
// standard output; the loader's lines then go to standard error.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "command_line.h"
#include "damage_report.h"
#include "file_bytes.h"
#include "held_box.h"
#include "image_loader.h"
#include "output_file.h"

static const ToolDescription kTool = {
    "decode-image", "decode-image PICTURE OUT.pam",
    "Reads PICTURE as the presentation's image loader does, printing the same\n"
    "lines, and writes the picture it would upload as a PAM file, top row first.\n"
    "PICTURE \"-\" reads standard input; OUT.pam \"-\" writes standard output, and the\n"
    "loader's lines go to standard error. Names that start with \"-\" go after \"--\".\n"
    "An existing OUT.pam is replaced only by a whole new one; a device or a FIFO\n"
    "is written as it is.\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 written, 1 no picture that would be uploaded or a file that\n"
    "cannot be read or written, 2 wrong arguments, 3 written, but the picture is\n"
    "damaged: the file ends before its last row or its codec reported damage (one\n"
    "line on standard error says what is missing).\n",
    true};

// A picture that is written, but damaged.
static const int kDamaged = 3;

static bool IsStandardStream(const std::string& name) { return name == "-"; }

static std::string PictureName(const std::string& picture) {
  return IsStandardStream(picture) ? "standard input" : picture;
}

// One line for one error: a box the loader showed for it says no more than
// this line does.
static int Failure(const std::string& file, const std::string& reason) {
  TakeHeldBox();
  fflush(stdout);
  fprintf(stderr, "decode-image: %s: %s\n", file.c_str(), reason.c_str());
  return 1;
}

// Why a file the loader could not read was not read.
static std::string UnreadReason(const std::string& picture) {
  if (IsStandardStream(picture)) return "not a BMP, JFIF JPEG, PNG or TGA 2.0 picture";
  struct stat status;
  if (stat(picture.c_str(), &status) != 0) return strerror(errno);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  FILE* file = fopen(picture.c_str(), "rb");
  if (file == NULL) return strerror(errno);
  fclose(file);
  return "not a BMP, JFIF JPEG, PNG or TGA 2.0 picture";
}

// Why a picture the loader recognised yields nothing to upload.
static std::string UnusableReason(const ImageLoader& loader) {
  const std::string undecoded = "no picture could be decoded from it (the lines above say why)";
  if (loader.width == 0 && loader.height == 0 && loader.bitsPerPixel == 0) return undecoded;
  if (!IsUploadedDepth(loader.bitsPerPixel)) {
    return "a picture of " + std::to_string(loader.bitsPerPixel) +
           " bits per pixel, which is not uploaded (24 and 32 are)";
  }
  if (loader.pixels == NULL) return undecoded;
  return "an empty picture";
}

static bool ReadPicture(ImageLoader* loader, const std::string& picture) {
  if (!IsStandardStream(picture)) return loader->ReadImageFile(picture.c_str(), 0);
  Bytes bytes = ReadFileBytes("/dev/stdin");
  return loader->ReadImageBytes(bytes.data(), bytes.size(), 0);
}

// Writes the PAM to out; false, with the reason, when it could not.
static bool WritePam(const ImageLoader& loader, FILE* out, std::string* reason) {
  bool alpha = loader.bitsPerPixel == 32;
  size_t rowBytes = (size_t)loader.width * (alpha ? 4 : 3);
  errno = 0;
  bool written =
      fprintf(out, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n",
              loader.width, loader.height, alpha ? 4 : 3, alpha ? "RGB_ALPHA" : "RGB") > 0;
  // The loader's buffer holds the bottom row first.
  for (uint32_t row = loader.height; written && row-- > 0;) {
    written = fwrite(loader.pixels + (size_t)row * rowBytes, 1, rowBytes, out) == rowBytes;
  }
  if (!written) *reason = WriteFailureReason(errno);
  return written;
}

int main(int argc, char** argv) {
  CommandLine line;
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  status = ExpectOperands(kTool, line, 2, "PICTURE and OUT.pam");
  if (status != kToolGoesOn) return status;
  const std::string& picture = line.operands[0];
  const std::string& output = line.operands[1];

  // With the PAM on standard output, everything printed goes to standard error.
  FILE* pamStream = NULL;
  if (IsStandardStream(output)) {
    fflush(stdout);
    pamStream = fdopen(dup(STDOUT_FILENO), "wb");
    if (pamStream == NULL || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
      return Failure("standard output", strerror(errno));
    }
  }

  ImageLoader loader;
  if (!ReadPicture(&loader, picture)) return Failure(PictureName(picture), UnreadReason(picture));
  fflush(stdout);
  if (!HoldsUploadablePicture(&loader) || loader.width == 0 || loader.height == 0) {
    return Failure(PictureName(picture), UnusableReason(loader));
  }
  std::string box = TakeHeldBox();
  if (!box.empty()) fprintf(stderr, "decode-image: %s\n", box.c_str());
  std::string damage = DamageReport(loader);
  if (!damage.empty()) {
    fprintf(stderr, "decode-image: %s: damaged: %s\n", PictureName(picture).c_str(),
            damage.c_str());
  }

  OutputFile out;
  std::string reason;
  if (!OpenOutputFile(output, pamStream, &out, &reason)) {
    return OutputFailure(kTool.name, out.name, reason);
  }
  if (!WritePam(loader, out.stream, &reason)) {
    AbandonOutputFile(&out);
    return OutputFailure(kTool.name, out.name, reason);
  }
  if (!FinishOutputFile(&out, &reason)) return OutputFailure(kTool.name, out.name, reason);
  if (pamStream != NULL && fclose(pamStream) != 0) {
    return OutputFailure(kTool.name, out.name, strerror(errno));
  }
  return damage.empty() ? 0 : kDamaged;
}
