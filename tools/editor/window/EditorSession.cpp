/*
 * Carries one level from file to window and back. load reads the rules and the level, and begin,
 * which needs both, builds the document, palette and field view from them; windowReady brings up
 * Dear ImGui, without which handleEvent takes no input. Input then changes only the document and
 * the scroll, and beforeFrame hands the document's level to the field view, so an edit shows at
 * the next frame. While a play-test runs, both handleEvent and beforeFrame serve it and leave the
 * document alone. end releases the window's resources.
 */
#include "EditorSession.h"

#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "FieldGrid.h"
#include "LevelFolder.h"
#include "Classes/atlasMapLayer.h"
#include "engine/backend/WindowRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/services/FileUtils.h"

namespace leveledit {

namespace {

const float kRowPitch = float(atlasMapLayer::kCellPitch * atlasMapLayer::kRowFactor);

// The first folder that holds the catalogues: the checker reads them from there.
std::string catalogueFolder(const std::vector<std::string>& dirs) {
  for (const std::string& d : dirs)
    if (std::ifstream(d + "/CSV/Bubble.csv")) return d;
  // No folder has the file: a path is still returned, as load checks rules_->ready() before the
  // rules are used.
  return dirs.empty() ? "." : dirs.front();
}

bool ctrl(const SDL_KeyboardEvent& k) { return (k.keysym.mod & KMOD_CTRL) != 0; }
bool shift(const SDL_KeyboardEvent& k) { return (k.keysym.mod & KMOD_SHIFT) != 0; }

}  // namespace

EditorSession::EditorSession(const LevelEditorOptions& options, std::string scratchDir)
    : options_(options),
      saveDir_(options.contentDirs.empty() ? "." : options.contentDirs.front()),
      scratchDir_(std::move(scratchDir)) {}

EditorSession::~EditorSession() = default;

bool EditorSession::load(std::string& error) {
  // Before the game's data comes up: the rules read the catalogues through the same loaders.
  rules_ = std::make_unique<contentcheck::LevelRules>(catalogueFolder(options_.contentDirs));
  if (!rules_->ready()) {
    error = contentcheck::describe(rules_->catalogueProblems().front());
    return false;
  }
  if (!loadLevel(saveDir_, options_.level, loaded_, isNew_, error)) return false;
  std::string report;
  // The report is optional: if it cannot be read, report_ stays empty and the level still loads.
  if (!options_.reportPath.empty() && readFile(options_.reportPath, report))
    report_ = readLevelReport(report);
  return true;
}

void EditorSession::begin() {
  field_ = std::make_unique<FieldView>();
  palette_ = buildPalette();
  // The document gets a bare pointer to rules_, which the session owns. rules_ is declared before
  // doc_, so it is destroyed after it; keep that order.
  doc_ = std::make_unique<LevelDocument>(options_.level, loaded_, gemKeysOfCatalogue(), rules_.get());
  field_->update(doc_->state().level);
  engine::Director::instance().runWithScene(field_->scene());
  setStatus(isNew_ ? "new level " + std::to_string(options_.level) : "level " + std::to_string(options_.level) + " loaded");
}

void EditorSession::windowReady(SDL_Window* window, SDL_Renderer* renderer) {
  window_ = window;
  renderer_ = renderer;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the layout follows the window, nothing to keep
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
  imguiUp_ = true;
}

// Called from the runner's afterFrames and again once the run returns, so every step must bear a
// repeat: the pointers are reset, the map is cleared and imguiUp_ drops to false.
void EditorSession::end() {
  estimate_.reset();
  for (auto& p : pictures_)
    if (p.second) SDL_DestroyTexture(p.second);
  pictures_.clear();
  if (imguiUp_) {
    // The backends keep their data in the ImGui context, so both shut down before it is destroyed.
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imguiUp_ = false;
  }
  field_.reset();
}

SDL_Texture* EditorSession::pictureOf(const std::string& path) {
  auto it = pictures_.find(path);
  if (it != pictures_.end()) return it->second;
  const std::string full = engine::FileUtils::instance().fullPathForFilename(path);
  SDL_Texture* t = full.empty() ? nullptr : IMG_LoadTexture(renderer_, full.c_str());
  // A failed load is kept too, as null, so a missing picture is not searched for again on every
  // call.
  pictures_[path] = t;
  return t;
}

// ---- input ---------------------------------------------------------------------------------

bool EditorSession::handleEvent(const SDL_Event& e) {
  // Before windowReady there is no ImGui context to pass events to.
  if (!imguiUp_) return false;
  // Tested ahead of the play-test branch, so a screenshot can be asked for in both modes.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) {
    screenshotWanted_ = true;
    return true;
  }
  if (playTest_.running()) {
    // The game has the window; only Escape is the editor's.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
      playTest_.stop();
      setStatus("play-test ended (Escape)");
      return true;
    }
    return false;
  }
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return handleMouse(e);
    case SDL_KEYDOWN:
      // While a text box has the keyboard, a typed "p" or "e" must not start a play-test or an
      // estimate.
      if (!ImGui::GetIO().WantTextInput) handleKey(e.key);
      return true;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return true;
    default:
      return false;  // window and life events are the engine's
  }
}

bool EditorSession::handleMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    mouseX_ = e.button.x;
    mouseY_ = e.button.y;
    mouseSeen_ = true;
  }
  if (e.type == SDL_MOUSEMOTION) {
    mouseX_ = e.motion.x;
    mouseY_ = e.motion.y;
    mouseSeen_ = true;
    hover_ = cellUnder(mouseX_, mouseY_);
    // Many motion events fall within one cell; comparing with lastStroke_ applies the brush once
    // per cell entered.
    if (strokeButton_ && hover_.row >= 0 && hover_ != lastStroke_) strokeAt(hover_);
    return true;
  }
  if (e.type == SDL_MOUSEBUTTONUP) {
    // Only the button that began the stroke ends it. This comes before the panel test below, so a
    // drag released over a panel is still closed.
    if (strokeButton_ && e.button.button == strokeButton_) {
      doc_->endStroke();
      strokeButton_ = 0;
    }
    return true;
  }
  // Over a panel the panel has the mouse. Judged by where the event is, not by the panels'
  // last frame: a move and a click that come within one frame would otherwise be judged by
  // where the mouse was before.
  const int x = e.type == SDL_MOUSEWHEEL ? mouseX_ : e.button.x;
  // A wheel event is placed at the last known mouse position, since e.button is not the valid
  // member of the event union for it.
  const int y = e.type == SDL_MOUSEWHEEL ? mouseY_ : e.button.y;
  if (overPanel(x, y)) return true;
  if (e.type == SDL_MOUSEWHEEL) {
    scrollBy(-float(e.wheel.y) * kRowPitch);
    return true;
  }
  const RowCol cell = cellUnder(e.button.x, e.button.y);
  // A second button pressed during a drag is ignored. The palette test guards the indexing by
  // brush_ here and in strokeAt.
  if (cell.row < 0 || strokeButton_ || palette_.empty()) return true;
  if (e.button.button == SDL_BUTTON_LEFT && tool_ == Tool::Fill) {
    apply([&](EditState& s) { return fill(s, doc_->gems(), palette_[size_t(brush_)].brush, cell); },
          "filled from (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")");
    return true;
  }
  if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
    // Set before strokeAt, which picks painting or erasing by this button.
    strokeButton_ = e.button.button;
    doc_->beginStroke();
    strokeAt(cell);
  }
  return true;
}

// The left button paints with the current brush; the right one erases, but only on that brush's
// layer.
void EditorSession::strokeAt(RowCol cell) {
  lastStroke_ = cell;
  const Brush& b = palette_[size_t(brush_)].brush;
  if (strokeButton_ == SDL_BUTTON_RIGHT)
    doc_->strokeApply([&](EditState& s) { return erase(s, doc_->gems(), b.layer, cell); });
  else
    doc_->strokeApply([&](EditState& s) { return paint(s, doc_->gems(), b, cell); });
}

bool EditorSession::handleKey(const SDL_KeyboardEvent& k) {
  switch (k.keysym.sym) {
    case SDLK_z:
      if (ctrl(k)) shift(k) ? redo() : undo();
      break;
    case SDLK_y:
      if (ctrl(k)) redo();
      break;
    case SDLK_s:
      if (ctrl(k)) save();
      break;
    case SDLK_p:
      startPlayTest();
      break;
    case SDLK_e:
      startEstimate();
      break;
    case SDLK_b:
      tool_ = Tool::Paint;
      break;
    case SDLK_f:
      tool_ = Tool::Fill;
      break;
    case SDLK_m:
      apply([](EditState& s) { return mirror(s); }, "mirrored left to right");
      break;
    case SDLK_INSERT:
      editRows(true);
      break;
    case SDLK_DELETE:
      editRows(false);
      break;
    case SDLK_LEFTBRACKET:
      // Adding the size first keeps the sum from going negative: with 5 entries, brush 0 gives (0
      // + 5 - 1) % 5 = 4. The max keeps an empty palette from dividing by zero.
      brush_ = (brush_ + int(palette_.size()) - 1) % std::max(1, int(palette_.size()));
      break;
    case SDLK_RIGHTBRACKET:
      brush_ = (brush_ + 1) % std::max(1, int(palette_.size()));
      break;
    case SDLK_PAGEDOWN:
    case SDLK_DOWN:
      scrollBy(k.keysym.sym == SDLK_DOWN ? kRowPitch : 8 * kRowPitch);
      break;
    case SDLK_PAGEUP:
    case SDLK_UP:
      scrollBy(k.keysym.sym == SDLK_UP ? -kRowPitch : -8 * kRowPitch);
      break;
    default:
      break;
  }
  return true;
}

// Rectangles are half-open: a panel at x 0 with width 300 covers 0 to 299, so panels that touch do
// not share a pixel.
bool EditorSession::overPanel(int x, int y) const {
  // An open popup (a list of keys) may reach over the field.
  if (ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId) && ImGui::GetIO().WantCaptureMouse) return true;
  for (const auto& r : panels_)
    if (x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3]) return true;
  return false;
}

// Goes from window position to frame, then to design points, then to a cell with the scroll taken
// into account. Points outside the document's rows give RowCol{}, and callers take a negative row
// as no cell.
RowCol EditorSession::cellUnder(int x, int y) const {
  auto* window = dynamic_cast<engine::WindowRenderer*>(engine::Director::instance().getRenderer());
  engine::View* view = engine::Director::instance().getView();
  if (!window || !view) return {};
  const engine::Vec2 design = view->screenToDesign(window->windowToFrame(x, y, view->getFrameSize()));
  const RowCol cell = cellAt(design, field_->scroll());
  return cell.row >= 0 && cell.row < doc_->state().rows ? cell : RowCol{};
}

float EditorSession::maxScroll() const {
  // The last row may come up to a third of the screen from the bottom.
  const float lowest = cellCentre(doc_->state().rows - 1, 0).y;
  // Scrolling adds to y. A last row at -300 allows 420 + 300 = 720 points, which lifts it to 420;
  // one at 500 gives -80, so 0 and no scrolling. The result is never negative, which the clamp in
  // scrollBy relies on.
  return std::max(0.f, 420.f - lowest);
}

void EditorSession::scrollBy(float points) {
  field_->setScroll(std::clamp(field_->scroll() + points, 0.f, maxScroll()));
  if (mouseSeen_) hover_ = cellUnder(mouseX_, mouseY_);  // the field moved under the mouse
}

void EditorSession::scrollTo(RowCol cell) {
  if (cell.row < 0) return;
  const float y = cellCentre(cell.row, cell.col).y + field_->scroll();
  // A row already between 200 and 1180 stays put. Otherwise it is brought to 640: at y 100 the
  // field scrolls by 540, unless scrollBy's limits stop it sooner.
  if (y < 200.f || y > 1180.f) scrollBy(640.f - y);
}

// ---- commands ------------------------------------------------------------------------------

void EditorSession::apply(const std::function<bool(EditState&)>& edit, const std::string& what) {
  if (doc_->apply(edit)) setStatus(what);
}

void EditorSession::undo() {
  setStatus(doc_->undo() ? "undone" : "nothing to undo");
}

void EditorSession::redo() {
  setStatus(doc_->redo() ? "redone" : "nothing to redo");
}

void EditorSession::save() {
  std::string error;
  if (!saveLevel(saveDir_, doc_->level(), doc_->state(), error)) {
    setStatus("not saved: " + error);
    return;
  }
  // Only after the file is written, so a failed save does not mark the document as saved.
  doc_->markSaved();
  isNew_ = false;
  setStatus("saved " + saveDir_ + "/Level/Level_" + std::to_string(doc_->level()) + ".json");
}

void EditorSession::startPlayTest() {
  std::string error;
  // The stroke is closed first: during the play-test button releases no longer reach handleMouse,
  // and a strokeButton_ left set would go on painting after the return.
  doc_->endStroke();
  strokeButton_ = 0;
  if (!playTest_.start(saveDir_, scratchDir_ + "/play", doc_->level(), doc_->state(), field_->scene(),
                       error)) {
    setStatus("no play-test: " + error);
    return;
  }
  setStatus("play-test of level " + std::to_string(doc_->level()) + " (Escape returns)");
}

void EditorSession::startEstimate() {
  // The same command starts and cancels. A cancelled run is kept until it finishes, so that
  // beforeFrame can still report the games it played.
  if (estimate_ && !estimate_->finished()) {
    estimate_->cancel();
    setStatus("estimate cancelled");
    return;
  }
  if (options_.simProgram.empty()) {
    setStatus("no estimate: bubblejar-sim is not known to this build");
    return;
  }
  std::string error;
  const std::string dir = scratchDir_ + "/estimate";
  if (!writeLevelInto(saveDir_, dir, doc_->level(), doc_->state(), error)) {
    setStatus("no estimate: " + error);
    return;
  }
  EstimateRun::Plan plan;
  plan.simProgram = options_.simProgram;
  // The scratch copy goes ahead of the content folders, so the simulation plays the level as it
  // stands in the editor, saved or not.
  plan.contentDirs = {dir};
  for (const std::string& d : options_.contentDirs) plan.contentDirs.push_back(d);
  plan.level = doc_->level();
  plan.games = std::max(1, estimateGames_);
  estimate_.reset();  // a finished run's workers are joined here, quickly
  estimate_ = std::make_unique<EstimateRun>(plan);
  estimateReported_ = false;
  setStatus("estimating level " + std::to_string(plan.level) + " over " + std::to_string(plan.games) + " games");
}

void EditorSession::editRows(bool insert) {
  // With no cell under the mouse the last row is meant: row 11 of 12.
  const int row = hover_.row >= 0 ? hover_.row : doc_->state().rows - 1;
  int dropped = 0;
  // The edit counts through the pointer what no longer fits the grid, and the status reads it
  // afterwards, as in "row inserted before 3 (2 without a cell dropped)".
  const bool done = doc_->apply([&](EditState& s) {
    return insert ? insertRow(s, row, &dropped) : deleteRow(s, row, &dropped);
  });
  if (done)
    setStatus(std::string(insert ? "row inserted before " : "row deleted: ") + std::to_string(row) +
              (dropped ? " (" + std::to_string(dropped) + " without a cell dropped)" : ""));
}

void EditorSession::beforeFrame() {
  ++frame_;
  if (playTest_.running()) {
    if (playTest_.update()) setStatus("play-test ended: back in the editor");
    return;
  }
  // Either may be null: both before begin, and field_ again after end.
  if (!doc_ || !field_) return;
  if (estimate_ && estimate_->finished() && !estimateReported_) {
    // Set once per run; otherwise the result would overwrite newer status messages at every frame.
    estimateReported_ = true;
    const EstimateFigures f = summarise(estimate_->outcomes());
    setStatus("estimate " + std::string(estimate_->cancelled() ? "cancelled" : "done") + ": " +
              std::to_string(f.wins) + " of " + std::to_string(f.games) + " games won");
  }
  // An edit or undo can leave fewer rows, which lowers the limit, so the scroll is held to it
  // again at each frame.
  field_->setScroll(std::min(field_->scroll(), maxScroll()));
  field_->update(doc_->state().level);
}

}  // namespace leveledit
