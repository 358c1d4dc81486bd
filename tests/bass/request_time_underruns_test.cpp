// The SDL output's underrun count, fed request times in milliseconds with no
// sound device: runs that never ran dry count none, and each break counts
// once when it is long enough for the requests to show it.
#include "output/request_time_underruns.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What asks for the pieces: a piece of `frames` at `rate`, one piece's time
// after the other; SDL's disk driver keeps them level. On PulseAudio every
// other request comes a sink block later (`pairMs`, as seen on a null sink),
// and a sink that renders in blocks asks on the first block's end at or
// after a piece is due (`blockMs`).
struct Sink {
  size_t frames;
  int rate;
  double pairMs;
  double blockMs;
};

const Sink kDisk = {4096, 44100, 0, 0};
const Sink kDisk48k = {4096, 48000, 0, 0};
const Sink kSmallPieces = {1024, 44100, 0, 0};
const Sink kPulse = {4096, 44100, 13, 0};
const Sink kBlocks13 = {4096, 44100, 0, 13};
const Sink kBlocks25 = {4096, 44100, 0, 25};

const int kOn = INT_MAX;

// Requests `from` to `to` - 1 (0 is the first) come `ms` later: to the end
// (`kOn`) where the device stopped for that long, for a few where only the
// requests were late.
struct Delay {
  int from;
  int to;
  double ms;
};

struct Replay {
  const char* name;
  Sink sink;
  double seconds;
  std::vector<Delay> delays;
  int underruns;
  double slowerPercent = 0;  // the device's clock runs this much slower
  double jitterMs = 0;       // each request late by up to this, at random
  int restartAt = -1;        // the caller restarts the counter before this request
};

// 4096 frames at 44.1 kHz are 92.88 ms. A break shows once the sixteen
// requests the band spans all come after it; the floor has then crept by one
// piece's 0.46 ms, so a break of d counts when d - 0.46 ms is at least 5 ms
// more than the band is wide: from 5.46 ms on a level band, from 18.46 ms on
// PulseAudio's pair 13 ms wide.
const Replay kReplays[] = {
    {"steady", kDisk, 20, {}, 0},
    {"steady at 48 kHz", kDisk48k, 20, {}, 0},
    {"steady in small pieces", kSmallPieces, 20, {}, 0},
    {"steady on PulseAudio's pair", kPulse, 20, {}, 0},
    {"pair a block up", kPulse, 10, {{50, kOn, 13}}, 0},
    {"pair a block down", kPulse, 10, {{50, kOn, -13}}, 0},
    {"pair down and up again", kPulse, 10, {{40, kOn, -13}, {70, kOn, 13}}, 0},
    {"pair up twice", kPulse, 10, {{40, kOn, 13}, {70, kOn, 13}}, 0},
    {"steady on blocks of 13 ms", kBlocks13, 60, {}, 0},
    {"steady on blocks of 25 ms", kBlocks25, 60, {}, 0},
    {"stall on blocks of 13 ms", kBlocks13, 10, {{50, kOn, 300}}, 1},

    {"5 ms break on a level band", kDisk, 10, {{50, kOn, 5}}, 0},
    {"6 ms break on a level band", kDisk, 10, {{50, kOn, 6}}, 1},
    {"18 ms break on PulseAudio's pair", kPulse, 10, {{50, kOn, 18}}, 0},
    {"19 ms break on PulseAudio's pair", kPulse, 10, {{50, kOn, 19}}, 1},
    {"busy machine's late requests", kPulse, 20, {}, 0, 0, 30},
    {"break under a busy machine's late requests", kPulse, 20, {{100, kOn, 300}}, 1, 0, 30},

    // The band is the last sixteen requests: requests late for fewer catch
    // up before its floor moves; late for sixteen they are a break.
    {"15 requests 30 ms late", kDisk, 10, {{50, 65, 30}}, 0},
    {"16 requests 30 ms late", kDisk, 10, {{50, 66, 30}}, 1},

    // A device clock slower by up to 0.5 % is followed; beyond it the lag
    // adds up to a break every few seconds (at 0.7 % one in 7.4 s, after the
    // band's sixteen requests first).
    {"device clock 0.5 % slow", kDisk, 30, {}, 0, 0.5},
    {"device clock 0.7 % slow", kDisk, 30, {}, 3, 0.7},
    {"device clock 1 % fast", kDisk, 30, {}, 0, -1},

    // The band settles for a second from the second request; then the
    // floor it has is the one held. In pieces of 23 ms a break at request 26
    // shows at request 41, 21 ms before that (absorbed), one at 27 just
    // after. Pieces of 4096 frames outlast it: the band spans 1.5 s, and a
    // break at the start shows after the second.
    {"break seen before the band settled", kSmallPieces, 5, {{26, kOn, 50}}, 0},
    {"break seen after the band settled", kSmallPieces, 5, {{27, kOn, 50}}, 1},
    {"break at the start in pieces of 4096", kDisk, 5, {{3, kOn, 300}}, 1},

    // The first piece is handed over before the device starts: its time says
    // nothing, and the device's clock starts at the second.
    {"first request long before the rest", kPulse, 10, {{1, kOn, 2000}}, 0},
    {"second request late", kPulse, 10, {{1, 2, 60}}, 0},
    {"one request late", kPulse, 10, {{50, 51, 80}}, 0},

    // A stall: the request the stopped thread answers on waking comes a
    // piece later still, the rest as late as the device ran dry.
    {"stall", kPulse, 10, {{50, 51, 93}, {50, kOn, 307}}, 1},
    {"three stalls 2 s apart",
     kPulse,
     10,
     {{20, 21, 93}, {20, kOn, 307}, {42, 43, 93}, {42, kOn, 307}, {64, 65, 93}, {64, kOn, 307}},
     3},
    // A device that ran dry may wait to fill again and stop a second time:
    // when that shows within six requests of the break, it is the same one,
    // and later it counts when it is itself long enough (not 18 ms here).
    // Steps that widen the band together show only once it holds them all:
    // three 5 requests apart show 15 requests after the break, and count.
    {"stall stumbling at the next request", kPulse, 10, {{50, kOn, 300}, {51, kOn, 30}}, 1},
    {"stall stumbling 6 requests later", kPulse, 10, {{50, kOn, 300}, {56, kOn, 30}}, 1},
    {"stall stumbling 7 requests later", kPulse, 10, {{50, kOn, 300}, {57, kOn, 30}}, 2},
    {"stall stumbling 18 ms later", kPulse, 10, {{50, kOn, 300}, {57, kOn, 18}}, 1},
    {"stall stumbling every 5 requests",
     kPulse,
     10,
     {{50, kOn, 300}, {55, kOn, 20}, {60, kOn, 20}, {65, kOn, 20}},
     2},

    // A pause stops the requests as a break would; the output restarts the
    // counter as it resumes, and counting starts afresh.
    {"pause without a restart", kPulse, 10, {{40, kOn, 2000}}, 1},
    {"pause with a restart", kPulse, 10, {{40, kOn, 2000}}, 0, 0, 0, 40},
    {"break after a restart", kPulse, 15, {{40, kOn, 2000}, {80, kOn, 300}}, 1, 0, 0, 40},
    {"breaks either side of a restart",
     kPulse,
     15,
     {{20, kOn, 300}, {50, kOn, 2000}, {53, kOn, 300}},
     2,
     0,
     0,
     50},
};

void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.name; }

// SDL's clock counts from the machine's start: a day of it.
const double kClockAtFirstRequest = 86400;

int CountUnderruns(const Replay& replay) {
  RequestTimeUnderruns counter;
  double pieceMs = static_cast<double>(replay.sink.frames) * 1000 / replay.sink.rate;
  int requests = static_cast<int>(replay.seconds * 1000 / pieceMs);
  uint32_t random = 1;
  int underruns = 0;
  for (int request = 0; request < requests; ++request) {
    double ms = request * pieceMs * (1 + replay.slowerPercent / 100);
    if (request % 2 == 1) ms += replay.sink.pairMs;
    for (const Delay& delay : replay.delays) {
      if (request >= delay.from && request < delay.to) ms += delay.ms;
    }
    random = random * 1103515245u + 12345u;
    ms += replay.jitterMs * static_cast<double>((random >> 16) & 0x7fff) / 0x7fff;
    if (replay.sink.blockMs > 0) ms = std::ceil(ms / replay.sink.blockMs) * replay.sink.blockMs;
    if (request == replay.restartAt) counter.Restart();
    if (counter.UnderrunBefore(kClockAtFirstRequest + ms / 1000, replay.sink.frames,
                               replay.sink.rate))
      ++underruns;
  }
  return underruns;
}

class RequestTimeUnderrunsTest : public testing::TestWithParam<Replay> {};

TEST_P(RequestTimeUnderrunsTest, CountsEachBreakOnce) {
  EXPECT_EQ(CountUnderruns(GetParam()), GetParam().underruns);
}

INSTANTIATE_TEST_SUITE_P(Replays, RequestTimeUnderrunsTest, testing::ValuesIn(kReplays),
                         [](const testing::TestParamInfo<Replay>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c)))
                               name += *c;
                             else if (name.empty() || name.back() != '_')
                               name += '_';
                           }
                           return name;
                         });

}  // namespace
