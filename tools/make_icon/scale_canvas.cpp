/*
 * Shrinks a canvas by averaging, each new pixel being the mean of the old area it covers. The
 * overlaps are worked out once per axis, and ScaleDown multiplies a row's weight by a column's to
 * get each old pixel's part.
 */
#include "scale_canvas.h"

#include <algorithm>
#include <vector>

namespace {

struct Share {
  int from;                    // the first old pixel covered
  std::vector<float> weights;  // how much of each, summing to 1
};

// For each of `to` new pixels, the run of the `from` old pixels it covers.
std::vector<Share> Shares(int from, int to) {
  std::vector<Share> shares(to);
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    // From 5 pixels to 2 the step is 2.5: the first takes old pixels 0 to 2 with weights 0.4, 0.4,
    // 0.2, the second takes 2 to 4 with 0.2, 0.4, 0.4.
    const double begin = i * step, end = (i + 1) * step;
    Share& share = shares[i];
    share.from = static_cast<int>(begin);
    // The test against from keeps a rounded-up end from reaching past the last old pixel.
    for (int old = share.from; old < from && old < end; ++old) {
      const double covered = std::min<double>(old + 1, end) - std::max<double>(old, begin);
      share.weights.push_back(static_cast<float>(covered / step));
    }
  }
  return shares;
}

}  // namespace

Canvas ScaleDown(const Canvas& canvas, int width, int height) {
  const std::vector<Share> columns = Shares(canvas.width, width);
  const std::vector<Share> rows = Shares(canvas.height, height);
  Canvas scaled(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Colour sum = {0, 0, 0};
      for (size_t dy = 0; dy < rows[y].weights.size(); ++dy) {
        for (size_t dx = 0; dx < columns[x].weights.size(); ++dx) {
          const Colour& c = canvas.At(columns[x].from + static_cast<int>(dx),
                                      rows[y].from + static_cast<int>(dy));
          // Both sets of weights sum to 1, up to rounding, so an evenly coloured area keeps its
          // colour.
          sum = Add(sum, Scale(c, rows[y].weights[dy] * columns[x].weights[dx]));
        }
      }
      scaled.At(x, y) = sum;
    }
  }
  return scaled;
}
