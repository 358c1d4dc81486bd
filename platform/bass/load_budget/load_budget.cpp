// The program's operators new and delete, and the budget of a module load
// (load_budget.h) that they count every allocation against. Both are in one
// file so that whatever links LoadBudget also links these operators: a
// library's own (a sanitizer's) would otherwise serve them unseen.
#include <cstdlib>
#include <new>

#include "load_budget/load_budget.h"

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

namespace {

// Counts an allocation of that size against the thread's budget, if a load
// is running; false when it would go past it.
bool ChargeLoadBudget(size_t bytes) {
  if (!budget.active) return true;
  if (bytes > budget.limit - budget.used) {
    budget.exceeded = true;
    return false;
  }
  budget.used += bytes;
  return true;
}

// The standard allocation, with the load budget counted while one is active.
void* Allocate(std::size_t size) {
  if (!ChargeLoadBudget(size)) throw std::bad_alloc();
  for (;;) {
    void* memory = std::malloc(size != 0 ? size : 1);
    if (memory != nullptr) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// The program's operators new and delete, every form but the over-aligned
// ones: all of them, so that no library's own (a sanitizer's, the standard
// library's) serves some forms and not others. Memory comes from malloc and
// goes back to free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
