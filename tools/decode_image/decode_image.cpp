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
#include "file_bytes.h"
#include "image_loader.h"

static const ToolDescription kTool = {
    "decode-image", "decode-image PICTURE OUT.pam",
    "Reads PICTURE as the presentation's image loader does, printing the same\n"
    "lines, and writes the picture it would upload as a PAM file, top row first.\n"
    "PICTURE \"-\" reads standard input; OUT.pam \"-\" writes standard output, and the\n"
    "loader's lines go to standard error. Names that start with \"-\" go after \"--\".\n"
    "\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 written, 1 no picture that would be uploaded or a file that\n"
    "cannot be read or written, 2 wrong arguments.\n",
    true};

static bool IsStandardStream(const std::string& name) { return name == "-"; }

static int Failure(const std::string& file, const std::string& reason) {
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
  if (loader.width == 0 && loader.height == 0 && loader.bitsPerPixel == 0) {
    return "no picture could be decoded from it (the lines above say why)";
  }
  if (!IsUploadedDepth(loader.bitsPerPixel)) {
    return "a picture of " + std::to_string(loader.bitsPerPixel) +
           " bits per pixel, which is not uploaded (24 and 32 are)";
  }
  return "an empty picture";
}

static bool ReadPicture(ImageLoader* loader, const std::string& picture) {
  if (!IsStandardStream(picture)) return loader->ReadImageFile(picture.c_str(), 0);
  Bytes bytes = ReadFileBytes("/dev/stdin");
  return loader->ReadImageBytes(bytes.data(), bytes.size(), 0);
}

// Writes the PAM to out and closes it; false, with errno, when it could not.
static bool WritePam(const ImageLoader& loader, FILE* out) {
  bool alpha = loader.bitsPerPixel == 32;
  size_t rowBytes = (size_t)loader.width * (alpha ? 4 : 3);
  fprintf(out, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", loader.width,
          loader.height, alpha ? 4 : 3, alpha ? "RGB_ALPHA" : "RGB");
  // The loader's buffer holds the bottom row first.
  for (uint32_t row = loader.height; row-- > 0;) {
    fwrite(loader.pixels + (size_t)row * rowBytes, 1, rowBytes, out);
  }
  bool written = fflush(out) == 0 && !ferror(out);
  int error = errno;
  if (fclose(out) != 0 && written) return false;
  errno = error;
  return written;
}

int main(int argc, char** argv) {
  CommandLine line;
  int status = ReadCommandLine(kTool, {}, argc, argv, &line);
  if (status != kToolGoesOn) return status;
  if (line.operands.size() != 2) return UsageMistake(kTool, "needs PICTURE and OUT.pam");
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
  if (!ReadPicture(&loader, picture)) return Failure(picture, UnreadReason(picture));
  fflush(stdout);
  if (!HoldsUploadablePicture(&loader) || loader.width == 0 || loader.height == 0) {
    return Failure(picture, UnusableReason(loader));
  }
  const std::string target = pamStream != NULL ? "standard output" : output;
  FILE* out = pamStream != NULL ? pamStream : fopen(output.c_str(), "wb");
  if (out != NULL && WritePam(loader, out)) return 0;
  int error = errno;
  if (out != NULL && pamStream == NULL) remove(output.c_str());
  return Failure(target, std::string("cannot write: ") + strerror(error));
}
