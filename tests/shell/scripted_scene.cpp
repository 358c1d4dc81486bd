#include "scripted_scene.h"

#include "scene.h"
#include "win32_double.h"

ScriptedScene scriptedScene;

int ScriptedScene::Count(const std::string& name) const {
  int n = 0;
  for (const SceneEvent& event : events) n += event.name == name;
  return n;
}

static void Record(const char* name, DWORD elapsed = 0) {
  scriptedScene.events.push_back({name, win32_double::Calls().size(), elapsed});
}

BOOL SceneStart(DisplayWindow* display, KeyTable* keys) {
  Record("SceneStart");
  scriptedScene.window = display;
  scriptedScene.keys = keys;
  scriptedScene.recordAtStart = *display;
  scriptedScene.userDataIsTheRecord =
      GetWindowLongPtrA(display->window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(display);
  return scriptedScene.startResult;
}

void SceneStep(DWORD elapsed) {
  Record("SceneStep", elapsed);
  int frame = scriptedScene.frames++;
  if (scriptedScene.onStep) {
    scriptedScene.onStep(frame);
  } else {
    TerminateApplication(scriptedScene.window);
  }
}

void SceneRender(void) { Record("SceneRender"); }
void SceneStop(void) { Record("SceneStop"); }
void SampleSecond(void) {}
