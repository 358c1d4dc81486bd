// What a module file lacks of the data its headers point to. libopenmpt
// loads a module cut short without a word and plays silence, or nothing,
// where its data is missing; the library tells it instead, as warnings of
// the load (bass_load_warnings.h). Impulse Tracker modules, the
// presentation's format, are looked at; other files give no warning here.
#ifndef POMREL_BASS_CORE_MODULE_DAMAGE_H
#define POMREL_BASS_CORE_MODULE_DAMAGE_H

#include <cstddef>
#include <string>
#include <vector>

// One line per fault, without a full stop; none for a whole file.
std::vector<std::string> ModuleFileDamage(const unsigned char* data, size_t size);

#endif
