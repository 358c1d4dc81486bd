// The program's operators new and delete, so that a module load's
// allocations are counted against its budget (load_budget.h).
#include <cstdlib>
#include <new>

#include "core/load_budget.h"

namespace {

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
