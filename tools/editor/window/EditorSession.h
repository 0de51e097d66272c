#pragma once
// One editing session of the window: the document, the palette and tools, the field view, the
// play-test and the estimate, and the window's input and panels. The runner calls it at every
// event, before every frame and over every finished scene.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/check/ContentChecker.h"
#include "EditorPalette.h"
#include "FieldView.h"
#include "LevelDocument.h"
#include "LevelEditor.h"
#include "LevelEstimate.h"
#include "PlayTest.h"
#include "engine/base/Types.h"

struct ImVec2;

namespace leveledit {

class EditorSession {
 public:
  EditorSession(const LevelEditorOptions& options, std::string scratchDir);
  ~EditorSession();

  /// False (with `error`) when the level cannot be read or the catalogues are broken.
  bool load(std::string& error);
  /// Once the game's data is up: the field view, the palette, the document; runs the scene.
  void begin();

  void windowReady(SDL_Window* window, SDL_Renderer* renderer);
  bool handleEvent(const SDL_Event& e);
  void beforeFrame();
  void drawOverlay();
  /// Before the renderer goes: the panels' textures and Dear ImGui.
  void end();

 private:
  enum class Tool { Paint, Fill };

  // Input.
  bool handleMouse(const SDL_Event& e);
  bool handleKey(const SDL_KeyboardEvent& key);
  RowCol cellUnder(int x, int y) const;
  /// The point lies on one of the panels drawn last frame.
  bool overPanel(int x, int y) const;
  void strokeAt(RowCol cell);
  void scrollBy(float points);
  void scrollTo(RowCol cell);
  float maxScroll() const;

  // Commands (buttons and shortcuts).
  void undo();
  void redo();
  void save();
  void startPlayTest();
  void startEstimate();
  void editRows(bool insert);
  void setStatus(const std::string& text) { status_ = text; }

  // Panels.
  void drawToolsPanel(float x, float width, float height);
  void drawChecksPanel();
  void drawLevelPanel(float x, float width, float height);
  void drawGuidePanel();
  /// A combo of the catalogue's keys of one layer; true with `out` when another is picked.
  bool chooseKey(const char* label, const std::string& current, Layer layer, std::string& out);
  void drawEstimatePanel();
  void drawStatusLine(float width, float height);
  void drawFieldMarks();
  void drawPlayTestBanner();
  ImVec2 toWindow(engine::Vec2 design) const;
  bool button(const char* label, const char* name);
  void remember(const char* name);
  void rememberPanel();
  void writeWidgetMap();
  void saveScreenshot();
  SDL_Texture* pictureOf(const std::string& path);
  void apply(const std::function<bool(EditState&)>& edit, const std::string& what);

  LevelEditorOptions options_;
  std::string saveDir_;     // the first content folder
  std::string scratchDir_;  // play-test and estimate copies of the level
  std::unique_ptr<contentcheck::LevelRules> rules_;
  EditState loaded_;
  bool isNew_ = false;
  std::unique_ptr<LevelDocument> doc_;
  std::unique_ptr<FieldView> field_;
  PlayTest playTest_;
  std::vector<PaletteEntry> palette_;
  int brush_ = 0;
  Tool tool_ = Tool::Paint;
  int estimateGames_ = 30;
  std::unique_ptr<EstimateRun> estimate_;
  bool estimateReported_ = false;
  std::map<int, EstimateFigures> report_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::string, SDL_Texture*> pictures_;
  bool imguiUp_ = false;

  // The mouse on the field.
  int mouseX_ = 0, mouseY_ = 0;
  bool mouseSeen_ = false;
  RowCol hover_;
  RowCol lastStroke_;
  int strokeButton_ = 0;  // SDL button of the drag in progress, 0 for none
  RowCol selected_;       // the cell of the checker message picked

  std::string status_;
  int frame_ = 0;
  int shots_ = 0;
  bool screenshotWanted_ = false;
  std::map<std::string, std::vector<float>> widgets_;  // automation: where controls are drawn
  std::vector<std::vector<float>> panels_;             // x, y, w, h of each panel last frame
};

}  // namespace leveledit
