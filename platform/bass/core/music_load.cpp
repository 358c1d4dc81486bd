// BASS_MusicLoad's work: a module from a file or from memory, decoded by
// libopenmpt.
#include "core/entry_points.h"
#include "core/layer_state.h"

#include <bass_load_warnings.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/module_damage.h"
#include "load_budget/load_budget.h"

namespace {

// The largest module file the library reads: real modules hold at most tens
// of megabytes of samples.
const uint64_t kLargestModuleFile = 64ull * 1024 * 1024;
// What one load may allocate in all while libopenmpt builds the module:
// a real module's samples, decoded to 16 bits and kept whole, stay well below.
const size_t kLoadBudgetBytes = 256ull * 1024 * 1024;
// libopenmpt's walk through the whole song to find its subsongs can take a
// long song of tiny files minutes; the module plays from its start anyway.
const openmpt_module_initial_ctl kLoadControls[] = {{"load.skip_subsongs_init", "1"},
                                                    {nullptr, nullptr}};

// The warnings of the latest load on this thread (bass_load_warnings.h),
// kept only once a program asked for them: the presentation does not, and
// its loads neither read libopenmpt's warnings nor judge the file.
std::atomic<bool> keepWarnings{false};
thread_local std::vector<std::string> loadWarnings;

// What libopenmpt warned of while it loaded the module, one line each, and
// what the file lacks that libopenmpt does not warn of.
void KeepLoadWarnings(openmpt_module* module, const unsigned char* data, size_t size) {
  const char* warnings = openmpt_module_get_metadata(module, "warnings");
  if (warnings != nullptr) {
    std::string lines = warnings;
    openmpt_free_string(warnings);
    size_t start = 0;
    while (start < lines.size()) {
      size_t end = lines.find('\n', start);
      if (end == std::string::npos) end = lines.size();
      if (end > start) loadWarnings.push_back(lines.substr(start, end - start));
      start = end + 1;
    }
  }
  for (std::string& damage : ModuleFileDamage(data, size)) loadWarnings.push_back(damage);
}

// The device the module would play on: BASS_OK when it can take one.
int CheckDevice() {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> control(state.control);
  if (!state.initialised) return BASS_ERROR_INIT;
  if (state.currentDevice == BASS_LAYER_NO_SOUND_DEVICE) return BASS_ERROR_NOTAVAIL;
  return BASS_OK;
}

// Reads `length` bytes from `offset` of the file (0: to its end) into `data`.
// A file shorter than asked gives what it holds. Only a regular file is
// opened: a device (/dev/zero) would give bytes without end and a FIFO with
// no writer would block the open. A file larger than kLargestModuleFile is
// refused before it is read, and so is one that grows past it.
int ReadModuleFile(const char* path, DWORD offset, DWORD length, std::vector<unsigned char>& data) {
  if (path == nullptr) return BASS_ERROR_FILEOPEN;
  struct stat status;
  if (stat(path, &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG) return BASS_ERROR_FILEOPEN;
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > kLargestModuleFile) {
    return BASS_ERROR_MEM;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return BASS_ERROR_FILEOPEN;
  int code = BASS_OK;
  try {
    unsigned char chunk[65536];
    size_t got;
    while (code == BASS_OK && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      data.insert(data.end(), chunk, chunk + got);
      if (data.size() > kLargestModuleFile) code = BASS_ERROR_MEM;
    }
  } catch (const std::bad_alloc&) {
    code = BASS_ERROR_MEM;
  }
  if (code == BASS_OK && std::ferror(file)) code = BASS_ERROR_FILEOPEN;
  std::fclose(file);
  if (code != BASS_OK) return code;

  size_t start = offset < data.size() ? offset : data.size();
  size_t end = length == 0 || length > data.size() - start ? data.size() : start + length;
  data.erase(data.begin() + static_cast<std::ptrdiff_t>(end), data.end());
  data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(start));
  return BASS_OK;
}

// Decodes the module within the load budget; on failure `*code` says why.
openmpt_module* DecodeModule(const void* data, size_t size, int* code) {
  int error = OPENMPT_ERROR_OK;
  LoadBudget budget(kLoadBudgetBytes);
  openmpt_module* module = openmpt_module_create_from_memory2(
      data, size, openmpt_log_func_silent, nullptr, openmpt_error_func_store, nullptr, &error,
      nullptr, kLoadControls);
  if (module != nullptr && budget.Exceeded()) {
    // A module whose samples did not all fit is not the module.
    openmpt_module_destroy(module);
    module = nullptr;
    error = OPENMPT_ERROR_OUT_OF_MEMORY;
  }
  if (module == nullptr) {
    *code = error == OPENMPT_ERROR_OUT_OF_MEMORY || budget.Exceeded() ? BASS_ERROR_MEM
                                                                      : BASS_ERROR_FILEFORM;
  }
  return module;
}

HMUSIC AddChannel(openmpt_module* module) {
  BassLayerState& state = LayerState();
  std::lock_guard<std::mutex> mix(state.mix);
  if (state.nextHandle == 0) state.nextHandle = 1;
  HMUSIC handle = state.nextHandle++;
  state.channels[handle] = MusicChannel{module, false};
  return handle;
}

}  // namespace

HMUSIC FailMusicLoad(int code) {
  loadWarnings.clear();
  SetLastBassError(code);
  return 0;
}

HMUSIC LoadMusic(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags) {
  loadWarnings.clear();
  int code = CheckDevice();
  if (code != BASS_OK) return FailMusicLoad(code);

  std::vector<unsigned char> fileData;
  const void* data = nullptr;
  size_t size = 0;
  if (mem) {
    if (length == 0 || file == nullptr) return FailMusicLoad(BASS_ERROR_ILLPARAM);
    data = static_cast<const unsigned char*>(file) + offset;
    size = length;
  } else {
    code = ReadModuleFile(static_cast<const char*>(file), offset, length, fileData);
    if (code != BASS_OK) return FailMusicLoad(code);
    data = fileData.data();
    size = fileData.size();
  }
  if (size == 0) return FailMusicLoad(BASS_ERROR_FILEFORM);

  openmpt_module* module = DecodeModule(data, size, &code);
  if (module == nullptr) return FailMusicLoad(code);
  if (flags & BASS_MUSIC_LOOP) openmpt_module_set_repeat_count(module, -1);
  HMUSIC handle = 0;
  try {
    if (keepWarnings) KeepLoadWarnings(module, static_cast<const unsigned char*>(data), size);
    handle = AddChannel(module);
  } catch (const std::bad_alloc&) {
    openmpt_module_destroy(module);
    return FailMusicLoad(BASS_ERROR_MEM);
  }
  SetLastBassError(BASS_OK);
  return handle;
}

extern "C" void WINAPI BassKeepMusicLoadWarnings(BOOL keep) { keepWarnings = keep != FALSE; }

extern "C" const char* WINAPI BassMusicLoadWarning(DWORD index) {
  return index < loadWarnings.size() ? loadWarnings[index].c_str() : nullptr;
}
