// The IT writer and the presentation's module, read back by libopenmpt.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "it_writer.h"

namespace {

// Checks WriteItModule by giving its bytes to libopenmpt, and checks the presentation's module
// file the same way. SmallModule builds the valid module that two tests start from: one compares
// what libopenmpt reads with what was put in, the other spoils one thing at a time and expects a
// refusal. The last test reads the file named by POMREL_PRESENTATION_MODULE and also renders it to
// measure loudness. kRate serves there both as the sample rate and as the number of frames in one
// second.
const int kRate = 44100;

// A file that cannot be opened gives an empty vector rather than an error; the size assertion in
// the presentation test catches that.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// libopenmpt throws on bytes it cannot read as a module, which fails the calling test.
openmpt::module Load(const std::vector<uint8_t>& bytes) {
  std::ostringstream log;
  return openmpt::module(bytes, log);
}

ItSample Square(const char* name) {
  ItSample sample{name, {}, 8363 * 32, true, 40};
  // One cycle of 32 values, 16 at 100 and then 16 at -100, so the wave averages zero.
  for (int i = 0; i < 32; ++i) sample.data.push_back(i < 16 ? 100 : -100);
  return sample;
}

// Rows, channels and values differ from cell to cell, so a swapped index or field shows up in the
// read-back. A change here must be matched in ItWriterTest, which repeats these numbers.
ItModule SmallModule() {
  ItModule module;
  module.name = "writer test";
  module.speed = 3;
  module.tempo = 150;
  // One entry for each of the three channels of the patterns below; a fourth makes the writer
  // refuse the module.
  module.channelPan = {0, 32, 64};
  module.samples = {Square("one"), Square("two")};
  ItPattern first(32, 3);
  first.At(0, 0).note = kItMiddleC;
  // Sample numbers count from 1, so 1 is "one" and 2 is "two".
  first.At(0, 0).sample = 1;
  first.At(0, 0).volume = 33;
  first.At(4, 2).note = kItMiddleC + 12;
  first.At(4, 2).sample = 2;
  first.At(8, 1).effect = 20;  // T: set tempo
  first.At(8, 1).parameter = 0x90;
  // Row 31 is the last of 32, as row 47 is of the second pattern's 48, so the read-back covers the
  // end of both patterns.
  first.At(31, 0).note = kItNoteOff;
  ItPattern second(48, 3);
  second.At(47, 2).note = kItNoteCut;
  module.patterns = {first, second};
  // Pattern 0 is played twice: three orders come from two patterns.
  module.orders = {0, 1, 0};
  return module;
}

int Command(openmpt::module& module, int pattern, int row, int channel, int command) {
  return module.get_pattern_row_channel_command(pattern, row, channel, command);
}

TEST(ItWriterTest, LibopenmptReadsBackTheWrittenModule) {
  openmpt::module module = Load(WriteItModule(SmallModule()));
  EXPECT_EQ(module.get_metadata("type"), "it");
  EXPECT_EQ(module.get_metadata("title"), "writer test");
  EXPECT_EQ(module.get_num_channels(), 3);
  EXPECT_EQ(module.get_num_samples(), 2);
  EXPECT_EQ(module.get_num_instruments(), 0);
  EXPECT_EQ(module.get_num_patterns(), 2);
  EXPECT_EQ(module.get_num_orders(), 3);
  EXPECT_EQ(module.get_order_pattern(2), 0);
  EXPECT_EQ(module.get_pattern_num_rows(0), 32);
  EXPECT_EQ(module.get_pattern_num_rows(1), 48);
  EXPECT_EQ(module.get_current_speed(), 3);
  EXPECT_EQ(module.get_current_tempo(), 150);
  EXPECT_EQ(module.get_sample_names().at(1), "two");

  // libopenmpt counts notes from 1 (C-0) where the file counts from 0.
  EXPECT_EQ(Command(module, 0, 0, 0, openmpt::module::command_note), kItMiddleC + 1);
  EXPECT_EQ(Command(module, 0, 0, 0, openmpt::module::command_instrument), 1);
  EXPECT_EQ(Command(module, 0, 0, 0, openmpt::module::command_volume), 33);
  EXPECT_EQ(Command(module, 0, 4, 2, openmpt::module::command_note), kItMiddleC + 13);
  EXPECT_EQ(Command(module, 0, 4, 2, openmpt::module::command_instrument), 2);
  // Channel 1 was left empty in this row, between written cells elsewhere; a note here would mean
  // data had slipped to a neighbouring channel.
  EXPECT_EQ(Command(module, 0, 4, 1, openmpt::module::command_note), 0);
  EXPECT_EQ(Command(module, 0, 8, 1, openmpt::module::command_parameter), 0x90);
  // libopenmpt numbers effects in its own way, so the test asks just for some effect, not for the
  // 20 that was written.
  EXPECT_NE(Command(module, 0, 8, 1, openmpt::module::command_effect), 0);
  // Note-off and note-cut come back unchanged, without the shift by one that ordinary notes get.
  EXPECT_EQ(Command(module, 0, 31, 0, openmpt::module::command_note), kItNoteOff);
  EXPECT_EQ(Command(module, 1, 47, 2, openmpt::module::command_note), kItNoteCut);
  EXPECT_EQ(module.format_pattern_row_channel(0, 0, 0, 0, false).substr(0, 3), "C-5");
}

TEST(ItWriterTest, RefusesWhatTheFormatCannotHold) {
  // Builds a fresh module for each call, so one spoiled value cannot cause the next refusal. The
  // lambdas passed in capture nothing and therefore convert to the plain function pointer.
  auto refuses = [](void (*spoil)(ItModule&)) {
    ItModule module = SmallModule();
    spoil(module);
    EXPECT_THROW(WriteItModule(module), std::invalid_argument);
  };
  refuses([](ItModule& m) { m.patterns[0].At(1, 1).note = 120; });
  // There are two samples, so 3 is the first number that names none; likewise order 2 below names
  // a pattern beyond 0 and 1.
  refuses([](ItModule& m) { m.patterns[0].At(1, 1).sample = 3; });
  // Volumes in this format end at 64.
  refuses([](ItModule& m) { m.patterns[0].At(1, 1).volume = 65; });
  refuses([](ItModule& m) { m.orders.push_back(2); });
  refuses([](ItModule& m) { m.orders.clear(); });
  refuses([](ItModule& m) { m.channelPan.push_back(32); });
  refuses([](ItModule& m) { m.samples[0].data.clear(); });
  refuses([](ItModule& m) { m.tempo = 31; });
  // The pattern's constructor refuses these sizes itself, before any writer is involved: 31 rows
  // is one too few, 65 channels one too many.
  EXPECT_THROW(ItPattern(31, 4), std::invalid_argument);
  EXPECT_THROW(ItPattern(64, 65), std::invalid_argument);
}

TEST(PresentationModuleTest, IsALoopingImpulseTrackerTuneOfSeveralChannels) {
  std::vector<uint8_t> bytes = ReadBytes(POMREL_PRESENTATION_MODULE);
  // Also guards the slice below, which takes four bytes from the start.
  ASSERT_GT(bytes.size(), 192u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "IMPM");
  openmpt::module module = Load(bytes);
  EXPECT_EQ(module.get_metadata("type"), "it");
  EXPECT_GE(module.get_duration_seconds(), 16.0);
  EXPECT_GE(module.get_num_channels(), 3);
  EXPECT_GE(module.get_num_samples(), 3);
  EXPECT_GE(module.get_num_patterns(), 2);

  // Looped, it sounds in every second of its first pass and on into the next one.
  module.set_repeat_count(-1);
  // Rounds up and adds three seconds: a tune of 16.2 s gives 17 + 3 = 20 reads, the last of them
  // past the loop point.
  const int seconds = static_cast<int>(std::ceil(module.get_duration_seconds())) + 3;
  std::vector<float> left(kRate), right(kRate);
  for (int second = 0; second < seconds; ++second) {
    // A module that ended instead of looping would return fewer frames than asked for.
    ASSERT_EQ(module.read(kRate, kRate, left.data(), right.data()), static_cast<size_t>(kRate));
    double sum = 0;
    for (int i = 0; i < kRate; ++i) sum += left[i] * left[i] + right[i] * right[i];
    // Root mean square over both channels, hence 2 x 44100 values. A steady level of 0.02, where
    // full scale is 1, would just fail.
    EXPECT_GT(std::sqrt(sum / (2.0 * kRate)), 0.02) << "second " << second;
  }
}

}  // namespace
