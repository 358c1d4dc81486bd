// Each image harness keeps its inputs on one decoder: it makes libFuzzer's
// bytes pass the recognition test of that decoder's format.
#ifndef POMREL_FUZZ_RECOGNISABLE_H
#define POMREL_FUZZ_RECOGNISABLE_H

#include <vector>

void MakeRecognisable(std::vector<unsigned char>* file);

#endif
