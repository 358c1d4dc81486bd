// windows.h first where there is one: jmorecfg.h leaves INT32 to basetsd.h.
#include "image_loader.h"

#include "jpeg_source.h"

#include <jerror.h>

#include "byte_source.h"

static const size_t kSourceBufferBytes = 65536;

struct BufferedSource {
  jpeg_source_mgr manager;  // first, so that the decompressor's src pointer is this record
  ByteSource* bytes;
  JOCTET* buffer;
  bool startOfFile;
};

// Marks that nothing has been delivered yet, which lets FillInputBuffer tell an empty source from
// one that was cut short.
static void InitSource(j_decompress_ptr decompressor) {
  ((BufferedSource*)decompressor->src)->startOfFile = true;
}

// Replaces the whole buffer, so it may run only once the old bytes are used up. It never suspends
// the decoder: it returns TRUE or leaves through ERREXIT.
static boolean FillInputBuffer(j_decompress_ptr decompressor) {
  BufferedSource* source = (BufferedSource*)decompressor->src;
  size_t read = ReadSourceBytes(source->bytes, source->buffer, kSourceBufferBytes);
  if (read == 0) {
    if (source->startOfFile) ERREXIT(decompressor, JERR_INPUT_EMPTY);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    // The two bytes FF D9 form an end-of-image marker. Every later refill past the end supplies
    // them again, so a decoder asking for more still gets data.
    source->buffer[0] = (JOCTET)0xFF;
    source->buffer[1] = (JOCTET)JPEG_EOI;
    read = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = read;
  source->startOfFile = false;
  return TRUE;
}

static void SkipInputData(j_decompress_ptr decompressor, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* manager = decompressor->src;
  // A skip may span several buffers. With 30 bytes left and a count of 100, the loop drops the 30,
  // refills, and moves 70 bytes into the new data. The refill resets pointer and count, so neither
  // is adjusted here.
  while (count > (long)manager->bytes_in_buffer) {
    count -= (long)manager->bytes_in_buffer;
    FillInputBuffer(decompressor);
  }
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= (size_t)count;
}

// Nothing to release: the byte source stays with the caller, and the buffer belongs to libjpeg's
// pool.
static void TermSource(j_decompress_ptr) {}

void AttachByteSource(j_decompress_ptr decompressor, ByteSource* bytes) {
  // From libjpeg's permanent pool, so that jpeg_destroy_decompress releases it.
  BufferedSource* source = (BufferedSource*)(*decompressor->mem->alloc_small)(
      (j_common_ptr)decompressor, JPOOL_PERMANENT, sizeof(BufferedSource));
  source->buffer = (JOCTET*)(*decompressor->mem->alloc_small)((j_common_ptr)decompressor,
                                                              JPOOL_PERMANENT, kSourceBufferBytes);
  source->bytes = bytes;
  source->startOfFile = true;
  source->manager.init_source = InitSource;
  source->manager.fill_input_buffer = FillInputBuffer;
  source->manager.skip_input_data = SkipInputData;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = TermSource;
  // An empty buffer makes libjpeg's first read call FillInputBuffer, so the null pointer is never
  // followed.
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = NULL;
  decompressor->src = &source->manager;
}
