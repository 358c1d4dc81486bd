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
  // clock); true when the device ran dry before it, once for each break.
  bool UnderrunBefore(double seconds, size_t frames, int rate);

 private:
  static constexpr double kSettleSeconds = 1.0;
  static constexpr double kShortestDryRun = 0.005;
  static constexpr double kCreep = 5e-3;
  static constexpr uint64_t kSameBreakPieces = 6;
  uint64_t pieces_ = 0;
  uint64_t lastBreak_ = 0;
  uint64_t delivered_ = 0;
  double start_ = 0;
  double floor_ = 0;
  double floorAt_ = 0;
  std::array<double, 16> recent_ = {};
};

#endif
