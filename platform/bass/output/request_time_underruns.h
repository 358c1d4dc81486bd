// The underruns of SDL's device told from the times at which SDL's callback
// asks for pieces: whether the device ran dry before it was handed its next
// piece. SDL reports no underrun.
#ifndef POMREL_BASS_OUTPUT_REQUEST_TIME_UNDERRUNS_H
#define POMREL_BASS_OUTPUT_REQUEST_TIME_UNDERRUNS_H

#include <array>
#include <cstddef>
#include <cstdint>

// A device plays in real time: what it has played by now is at most what it
// was given, and, while it never ran dry, the time since it started. How far
// the time runs ahead of what was given stays within a band of the device's
// own. On PulseAudio the requests follow the sink's blocks: they alternate
// between two values a block apart (about 13 ms on a null sink), and the
// pair may move by a block, up or down, without the sink running dry. SDL's
// disk driver keeps the band level. A device that ran dry stopped meanwhile,
// and the whole band moves up by as long as it stopped. So the band's floor,
// the least of the last sixteen pieces, is held against the floor it had: a
// floor higher by 5 ms more than the band is wide counts once, and the clock
// starts again from there. Breaks shorter than the band is wide go uncounted:
// the requests cannot tell them from the sink's own steps. The floor may
// creep up by 0.5 %, as a device's clock may run slower and a busy machine
// asks later. The first piece is given before the device starts, so the
// clock starts at the second, and the band settles over a second.
class RequestTimeUnderruns {
 public:
  // Forgets the device's history: it starts again with the next piece.
  void Restart() { pieces_ = lastBreak_ = 0; }

  // Takes the request for a piece of `frames` at `seconds` (any steady
  // clock); true once for each break the device ran dry, at the request
  // where the break is told.
  bool UnderrunBefore(double seconds, size_t frames, int rate);

 private:
  // The times below are for the pieces the SDL output plays, 4096 frames at
  // 44.1 kHz: 92.88 ms a piece.

  // The first piece is handed over before the device starts, so its time
  // says nothing of the device: the clock starts at the next one.
  static constexpr uint64_t kPiecesBeforeStart = 1;

  // The band: the last 16 pieces, 1486 ms. Its floor moves up only when all
  // of them came late, so a stretch of requests that a busy machine stamped
  // late while the device still played (up to 15 of them, 1393 ms) is no
  // break, and a break is told, and counted, 15 pieces after the first
  // request it delayed.
  static constexpr size_t kBandPieces = 16;

  // 1000 ms from the clock's start, while the band settles: until then its
  // floor is taken as it is, up as well as down; from then on it may only
  // go down or creep. A break is told 16 pieces after the clock's start at
  // the earliest, so for pieces of 4096 frames a break in the first second
  // is told after it and counts; the second decides only for pieces of up
  // to 2756 frames (62.5 ms), 16 of which fit in it.
  static constexpr double kSettleSeconds = 1.0;

  // 5 ms: the shortest break counted, as the sound checks take a run of 5 ms
  // of silence or more in the recording for a dropout. The band's width
  // comes on top: PulseAudio's requests step by a sink block (about
  // 13 ms on a null sink) without a break, which at 5 ms alone counted one
  // in 3 of 8 quiet runs of play-module. So a break on PulseAudio counts
  // from about 18.5 ms, on SDL's level disk driver from about 5.5 ms (5 ms
  // and one piece's creep).
  static constexpr double kShortestDryRun = 0.005;

  // 0.5 %: how fast the floor may creep up without a break, 5 ms a second,
  // 0.46 ms a piece, for a device whose clock runs that much slower and a
  // busy machine that asks later and later. A clock slower still is taken
  // for breaks (at 0.7 % one in about 7.4 s).
  static constexpr double kCreep = 5e-3;

  // 6 pieces, 557 ms: a device that ran dry waits to fill up again before
  // it plays on, and may run dry again as it catches up, which moves the
  // band a second time. A move told within 6 pieces of the last one over
  // the threshold is the same break, as the sound cases take a break of the
  // server's within half a second of the stream playing again for part of
  // that stall. A move that stays hidden in the band's width longer is told
  // later and counts again.
  static constexpr uint64_t kSameBreakPieces = 6;

  uint64_t pieces_ = 0;
  uint64_t lastBreak_ = 0;
  uint64_t delivered_ = 0;
  double start_ = 0;
  double floor_ = 0;
  double floorAt_ = 0;
  std::array<double, kBandPieces> recent_ = {};
};

#endif
