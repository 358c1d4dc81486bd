// What one module load may allocate. libopenmpt decodes a module's samples
// as its headers say, and a small file can make it decode the same
// megabytes thousands of times (sample entries that share one header); no
// format's headers are read before libopenmpt reads them, so the budget is
// kept on the allocations themselves. While a LoadBudget lives, every
// allocation through operator new on its thread counts against it, freed or
// not, and one that would go past it fails with std::bad_alloc (a nothrow
// allocation with nullptr). libopenmpt takes some such failures as its
// out-of-memory error and others as an empty sample; either way the load
// has gone past its budget, which Exceeded tells.
//
// The budget and the operators it is kept by are the library load_budget
// (load_budget.cpp): they replace operator new and delete for the whole
// process, so every program that loads modules links it into itself by
// name. The audio library's loads use LoadBudget, so a program that links
// the audio library without it does not link.
#ifndef POMREL_BASS_LOAD_BUDGET_LOAD_BUDGET_H
#define POMREL_BASS_LOAD_BUDGET_LOAD_BUDGET_H

#include <cstddef>

class LoadBudget {
 public:
  explicit LoadBudget(size_t bytes);
  ~LoadBudget();
  LoadBudget(const LoadBudget&) = delete;
  LoadBudget& operator=(const LoadBudget&) = delete;

  // True once an allocation was refused.
  bool Exceeded() const;
};

#endif
