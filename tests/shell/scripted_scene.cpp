/*
 * Implements the scene's functions for shell tests without drawing anything. Each call appends an
 * event to the global scriptedScene, and SceneStart also keeps the pointers and record copies that
 * tests inspect.
 */
#include "scripted_scene.h"

#include "scene.h"

ScriptedScene scriptedScene;
size_t (*countPlatformCalls)() = [] { return size_t(0); };

int ScriptedScene::Count(const std::string& name) const {
  int n = 0;
  for (const SceneEvent& event : events) n += event.name == name;
  return n;
}

static void Record(const char* name, DWORD elapsed = 0) {
  scriptedScene.events.push_back({name, countPlatformCalls(), elapsed});
}

BOOL SceneStart(DisplayWindow* display, KeyTable* keys) {
  Record("SceneStart");
  scriptedScene.window = display;
  scriptedScene.keys = keys;
  scriptedScene.recordAtStart = *display;
  scriptedScene.startRecords.push_back(*display);
  scriptedScene.userDataIsTheRecord =
      GetWindowLongPtrA(display->window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(display);
  return scriptedScene.startResult;
}

void SceneStep(DWORD elapsed) {
  Record("SceneStep", elapsed);
  // The callback gets the old value, 0 on the first step, while frames already counts this one.
  int frame = scriptedScene.frames++;
  if (scriptedScene.onStep) {
    scriptedScene.onStep(frame);
  } else {
    // Without a callback the first step ends the application, using the window stored by
    // SceneStart, so an unscripted run cannot loop forever.
    TerminateApplication(scriptedScene.window);
  }
}

void SceneRender(void) { Record("SceneRender"); }
void SceneStop(void) { Record("SceneStop"); }
