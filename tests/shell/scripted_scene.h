// A scene for driving the shell alone: it records when it is called (relative
// to the double's call log where a test counts the platform's calls) and
// lets each test decide what a frame does.
#ifndef POMREL_TESTS_SCRIPTED_SCENE_H
#define POMREL_TESTS_SCRIPTED_SCENE_H

#include <functional>
#include <string>
#include <vector>

#include "display_window.h"

struct SceneEvent {
  std::string name;  // "SceneStart", "SceneStep", "SceneRender", "SceneStop"
  size_t callIndex;  // how many platform calls countPlatformCalls said had been made by then
  DWORD elapsed;     // for SceneStep
};

struct ScriptedScene {
  std::vector<SceneEvent> events;
  BOOL startResult = TRUE;
  DisplayWindow* window = nullptr;  // valid only while WinMain runs
  KeyTable* keys = nullptr;
  DisplayWindow recordAtStart = {};         // a copy taken by the latest SceneStart
  std::vector<DisplayWindow> startRecords;  // a copy taken by every SceneStart
  bool userDataIsTheRecord = false;         // the window's user data was the record passed
  std::function<void(int frame)> onStep;    // frame counts from 0 across the whole run
  int frames = 0;

  int Count(const std::string& name) const;
};

extern ScriptedScene scriptedScene;

// Counts the platform calls made so far, for SceneEvent::callIndex; none by default.
extern size_t (*countPlatformCalls)();

#endif
