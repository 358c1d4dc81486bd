#include "output/request_time_underruns.h"

#include <algorithm>

bool RequestTimeUnderruns::UnderrunBefore(double seconds, size_t frames, int rate) {
  if (pieces_++ < kPiecesBeforeStart) return false;
  if (pieces_ == kPiecesBeforeStart + 1) {
    start_ = seconds;
    delivered_ = 0;
  }
  double ahead = (seconds - start_) * rate - static_cast<double>(delivered_);
  delivered_ += frames;
  if (pieces_ == kPiecesBeforeStart + 1) recent_.fill(ahead);
  recent_[pieces_ % recent_.size()] = ahead;
  auto band = std::minmax_element(recent_.begin(), recent_.end());
  double bandFloor = *band.first;
  double bandWidth = *band.second - *band.first;
  if (seconds - start_ < kSettleSeconds) {
    floor_ = bandFloor;
    floorAt_ = seconds;
    return false;
  }
  floor_ = std::min(floor_ + (seconds - floorAt_) * rate * kCreep, bandFloor);
  floorAt_ = seconds;
  double stopped = bandFloor - floor_;
  if (stopped < kShortestDryRun * rate + bandWidth) return false;
  // A device that ran dry waits to fill up again before it plays on, which
  // moves the band a second time: within a few pieces that is the same break.
  bool newBreak = pieces_ > lastBreak_ + kSameBreakPieces;
  lastBreak_ = pieces_;
  start_ += stopped / rate;
  for (double& value : recent_) value -= stopped;
  return newBreak;
}
