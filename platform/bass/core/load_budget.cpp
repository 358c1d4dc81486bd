#include "core/load_budget.h"

namespace {

// The budget of the current thread's load, if one is running.
struct ThreadBudget {
  bool active;
  bool exceeded;
  size_t limit;
  size_t used;
};
thread_local ThreadBudget budget = {false, false, 0, 0};

}  // namespace

LoadBudget::LoadBudget(size_t bytes) { budget = {true, false, bytes, 0}; }

LoadBudget::~LoadBudget() { budget.active = false; }

bool LoadBudget::Exceeded() const { return budget.exceeded; }

bool ChargeLoadBudget(size_t bytes) {
  if (!budget.active) return true;
  if (bytes > budget.limit - budget.used) {
    budget.exceeded = true;
    return false;
  }
  budget.used += bytes;
  return true;
}
