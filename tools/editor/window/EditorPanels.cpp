// The editor's Dear ImGui panels, drawn over the finished scene every frame.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "EditorSession.h"
#include "FieldGrid.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/LeadUi.h"
#include "session/RunningMatch.h"
#include "engine/ui/Widget.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/services/ImageWriter.h"

namespace leveledit {

namespace {

// Taken off the height of both side panels as well, so that the status line has the bottom of the
// window to itself.
constexpr float kStatusHeight = 26.f;
const ImU32 kGridColour = IM_COL32(255, 255, 255, 90);
const ImU32 kHoverColour = IM_COL32(255, 255, 120, 220);
const ImU32 kProblemColour = IM_COL32(255, 60, 60, 230);
const ImU32 kTileColour = IM_COL32(255, 200, 40, 230);
const ImU32 kHeightColour = IM_COL32(120, 200, 255, 200);

// The index is the goalType for the first three; the fourth stands for whatever lies above them.
const char* const kGoalTypes[] = {"0: free the tiles", "1: remove bubbles like Key",
                                  "2: collect gems", "other: no goal"};

// An integer field that changes the level only when the designer is done with it (Enter or
// leaving the field), so that typing "25" is one undo step, not two.
bool editInt(const char* label, int current, int& out) {
  // What is being typed has to live between frames, because `current` still holds the old value.
  // The key is the ImGui id, which includes the PushID scope, so "P##p" in two launcher rows has
  // two drafts.
  static std::map<ImGuiID, int> drafts;
  const ImGuiID id = ImGui::GetID(label);
  auto it = drafts.find(id);
  int value = it != drafts.end() ? it->second : current;
  ImGui::InputInt(label, &value, 0, 0);
  if (ImGui::IsItemActive()) {
    drafts[id] = value;
  } else {
    drafts.erase(id);
  }
  // True in the one frame in which the field is left after an edit. Going from 20 to 25 passes
  // through the draft 2 without reporting it, and typing 20 again reports no change, so no empty
  // undo step arises.
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    drafts.erase(id);
    out = value;
    return value != current;
  }
  return false;
}

// The same draft scheme as editInt, for text. A multiline field takes the full width of the panel
// (-1) and is 44 high.
bool editText(const char* label, const std::string& current, std::string& out, bool multiline = false) {
  static std::map<ImGuiID, std::string> drafts;
  const ImGuiID id = ImGui::GetID(label);
  auto it = drafts.find(id);
  std::string value = it != drafts.end() ? it->second : current;
  if (multiline) ImGui::InputTextMultiline(label, &value, ImVec2(-1, 44));
  else ImGui::InputText(label, &value);
  if (ImGui::IsItemActive()) drafts[id] = value;
  else drafts.erase(id);
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    drafts.erase(id);
    out = value;
    return value != current;
  }
  return false;
}

// 0.456 gives "46 %". The result contains a percent sign, so pass it to ImGui::Text as an argument
// for "%s", not as the format.
std::string percent(double share) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f %%", share * 100.0);
  return buf;
}

// Won games by shots left, in bins of five shots, as bars with their counts.
void drawShotsLeftHistogram(const EstimateFigures& f) {
  constexpr int kBin = 5;
  std::vector<int> bins;
  for (size_t n = 0; n < f.shotsLeftCounts.size(); ++n) {
    // shotsLeftCounts[n] is the number of games won with n shots left, so n = 12 falls into bin 2,
    // which covers 10 to 14 and is labelled "10".
    const size_t b = n / kBin;
    if (bins.size() <= b) bins.resize(b + 1, 0);
    bins[b] += f.shotsLeftCounts[n];
  }
  ImGui::Text("won games by shots left (mean %.1f)", f.meanShotsLeft);
  if (bins.empty()) return;
  const int most = *std::max_element(bins.begin(), bins.end());
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x, height = 64.f;
  const float bar = width / float(bins.size());
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(at, ImVec2(at.x + width, at.y + height + 16), IM_COL32(30, 30, 40, 255));
  for (size_t b = 0; b < bins.size(); ++b) {
    const float x0 = at.x + bar * float(b) + 1, x1 = at.x + bar * float(b + 1) - 1;
    // The fullest bin takes the whole height and the others their share of it: 3 games against a
    // maximum of 12 give a bar of 16 out of 64. max(1, most) avoids a division by zero when the
    // counts are all 0.
    const float top = at.y + height - height * float(bins[b]) / float(std::max(1, most));
    if (bins[b] > 0) dl->AddRectFilled(ImVec2(x0, top), ImVec2(x1, at.y + height), IM_COL32(230, 180, 40, 255));
    char label[16];
    std::snprintf(label, sizeof label, "%zu", b * kBin);
    dl->AddText(ImVec2(x0, at.y + height + 1), IM_COL32(200, 200, 200, 255), label);
  }
  // Draw list calls take up no room in the layout. The dummy reserves the bars and the label line,
  // so that the next widget does not land on top of them.
  ImGui::Dummy(ImVec2(width, height + 18));
}

}  // namespace

// Converts a design point, whose y grows upwards, to ImGui's window coordinates, whose y grows
// downwards. The first step gives output pixels inside the design area, the second scales pixels
// to window units: with 2000 pixels across a window 1000 wide, pixel 600 becomes 300. Without an
// SDL renderer or a design size the result is (0, 0).
ImVec2 EditorSession::toWindow(engine::Vec2 design) const {
  auto* r = dynamic_cast<engine::SdlRenderer*>(engine::Director::instance().getRenderer());
  const engine::Size win = engine::Director::instance().getWinSize();
  if (!r || win.width <= 0) return ImVec2(0, 0);
  const SDL_FRect area = r->designArea();
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  const float px = area.x + design.x * area.w / win.width;
  const float py = area.y + (win.height - design.y) * area.h / win.height;
  return ImVec2(px * float(ww) / float(std::max(1, pw)), py * float(wh) / float(std::max(1, ph)));
}

// Call between Begin and End, since ImGui reports the position and size of the window being built.
void EditorSession::rememberPanel() {
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  panels_.push_back({at.x, at.y, size.x, size.y});
}

// ImGui only knows the rectangle of the last item submitted, so this must follow the widget before
// another one is drawn. It is stored as x, y, width and height under a name that writeWidgetMap
// prints.
void EditorSession::remember(const char* name) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  widgets_[name] = {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool EditorSession::button(const char* label, const char* name) {
  const bool pressed = ImGui::Button(label);
  remember(name);
  return pressed;
}

// Builds and renders one ImGui frame. The play-test has priority over the document, so during one
// the banner is drawn instead of the panels and the field marks.
void EditorSession::drawOverlay() {
  if (!imguiUp_) return;
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend asks SDL for the pointer's global position, which a window without focus (a
  // desktop without a window manager) does not report; the window's own events know it.
  if (mouseSeen_) ImGui::GetIO().MousePos = ImVec2(float(mouseX_), float(mouseY_));
  // NewFrame works out hovering and clicks from MousePos, so the pointer must be set before it,
  // yet after the SDL backend's own NewFrame, which would overwrite it.
  ImGui::NewFrame();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  panels_.clear();
  if (playTest_.running()) {
    drawPlayTestBanner();
  } else if (doc_) {
    // The side panels fill what the field leaves free. In a window 1600 wide with the field from
    // 450 to 1150, each gets 450. The left one is at least 200 wide and covers part of the field
    // when there is less room.
    const ImVec2 left = toWindow(engine::Vec2(0, 0));
    const ImVec2 right = toWindow(engine::Vec2(engine::Director::instance().getWinSize().width, 0));
    drawFieldMarks();
    drawToolsPanel(0, std::max(200.f, left.x), float(h) - kStatusHeight);
    drawLevelPanel(right.x, std::max(200.f, float(w) - right.x), float(h) - kStatusHeight);
    drawStatusLine(float(w), float(h));
  }
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  // After the draw data has been rendered, so that the panels are in the picture. The flag is
  // cleared first, so one request gives one screenshot.
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    saveScreenshot();
  }
  // Writing a file in every frame would be wasteful; whoever reads the map must allow for it being
  // up to ten frames old.
  if (frame_ % 10 == 0) writeWidgetMap();
}

void EditorSession::drawPlayTestBanner() {
  // The window has no decoration, cannot be moved by a title bar and does not take the focus when
  // it appears.
  ImGui::SetNextWindowPos(ImVec2(8, 8));
  ImGui::Begin("play-test", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::Text("Play-test of level %d", doc_->level());
  ImGui::TextDisabled("Escape returns to the editor");
  ImGui::End();
}

void EditorSession::drawFieldMarks() {
  // The background list is drawn beneath all ImGui windows but over the scene, so the marks never
  // cover a panel.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float scroll = field_->scroll();
  // The difference of two converted points drops the offset of the design area and leaves the
  // scale: where 720 design units take 360 in the window, 32.5 becomes 16.25.
  const float radius = toWindow(engine::Vec2(32.5f, 0)).x - toWindow(engine::Vec2(0, 0)).x;
  const int rows = doc_->state().rows;
  for (int r = 0; r < rows; ++r) {
    const float y = cellCentre(r, 0, scroll).y;
    // Rows outside the view are skipped. The margin of 40 is more than the radius of 32.5, so a
    // row that is half off the bottom edge still gets its circles.
    if (y < -40 || y > 1320) continue;
    for (int c = 0; c < rowWidth(r); ++c)
      dl->AddCircle(toWindow(cellCentre(r, c, scroll)), radius, kGridColour, 20);
  }
  // The field's height: nothing can be painted below this line.
  const float bottom = cellCentre(rows - 1, 0, scroll).y - 32.5f;
  dl->AddLine(toWindow(engine::Vec2(0, bottom)), toWindow(engine::Vec2(720, bottom)), kHeightColour, 2.f);
  // Tiles lie under the bubbles, where the game hides them: the editor outlines them.
  for (const DOWNDATA& t : doc_->state().level.tiles)
    if (validCell(t.x, t.y))
      dl->AddNgon(toWindow(cellCentre(t.x, t.y, scroll)), radius * 0.75f, kTileColour, 6, 2.5f);
  // A message about the level as a whole has a negative row and gets no circle. The selected
  // problem is drawn thicker.
  for (const CheckMessage& m : doc_->messages())
    if (m.cell.row >= 0)
      dl->AddCircle(toWindow(cellCentre(m.cell.row, m.cell.col, scroll)), radius * 0.9f, kProblemColour, 20,
                    m.cell == selected_ ? 5.f : 3.f);
  if (hover_.row >= 0 && !overPanel(mouseX_, mouseY_))
    dl->AddCircle(toWindow(cellCentre(hover_.row, hover_.col, scroll)), radius, kHoverColour, 24, 2.5f);
}

void EditorSession::drawToolsPanel(float x, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(x, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::Begin("Tools", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  rememberPanel();
  if (button("Undo", "undo")) undo();
  ImGui::SameLine();
  if (button("Redo", "redo")) redo();
  ImGui::SameLine();
  if (button("Save", "save")) save();
  ImGui::SameLine();
  if (button("Play-test (P)", "playtest")) startPlayTest();
  // Both radio buttons work on one local number, which is turned back into the enum after the
  // second; with separate variables they would not exclude each other.
  int tool = tool_ == Tool::Paint ? 0 : 1;
  ImGui::RadioButton("Paint (B)", &tool, 0);
  remember("paint");
  ImGui::SameLine();
  ImGui::RadioButton("Fill (F)", &tool, 1);
  remember("fill");
  tool_ = tool == 0 ? Tool::Paint : Tool::Fill;
  if (button("Mirror (M)", "mirror")) apply([](EditState& s) { return mirror(s); }, "mirrored left to right");
  ImGui::SameLine();
  if (button("Insert row (Ins)", "insertrow")) editRows(true);
  ImGui::SameLine();
  if (button("Delete row (Del)", "deleterow")) editRows(false);
  ImGui::Separator();
  ImGui::TextDisabled("Left: paint, drag for a run. Right: erase. Wheel: scroll.");
  const char* layers[] = {"Bubbles", "Overlays", "Tiles"};
  // One pass per layer over the whole palette. `i` stays the index into palette_, which is what
  // brush_ holds and what keeps the ids of different layers apart.
  for (int layer = 0; layer < 3; ++layer) {
    ImGui::Text("%s", layers[layer]);
    int inRow = 0;
    for (size_t i = 0; i < palette_.size(); ++i) {
      const PaletteEntry& e = palette_[i];
      if (int(e.brush.layer) != layer) continue;
      // Six buttons to a line: the first, seventh and thirteenth skip SameLine and so start a new
      // one. The count is of entries in this layer, not of `i`.
      if (inRow > 0 && inRow % 6 != 0) ImGui::SameLine();
      ++inRow;
      // Needed because two entries may share a picture or a label, from which ImGui would
      // otherwise derive the same id and mix up their clicks.
      ImGui::PushID(int(i));
      const bool chosen = int(i) == brush_;
      if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(230, 180, 40, 255));
      SDL_Texture* t = pictureOf(e.picture);
      // A picture of 40 with a padding of 3 on each side is 46 wide, the size of the text button
      // used when there is no picture, so the rows stay even.
      const bool clicked = t ? ImGui::ImageButton(t, ImVec2(40, 40), ImVec2(0, 0), ImVec2(1, 1), 3)
                             : ImGui::Button(e.label.c_str(), ImVec2(46, 46));
      // Popped on the same `chosen` as it was pushed. That is read before the click is handled, so
      // changing brush_ below cannot unbalance the style stack.
      if (chosen) ImGui::PopStyleColor();
      // The colour is added only for gems: key "x" in colour 3 is "palette:x3", and an entry with
      // colour 0 is just "palette:x".
      const std::string name = "palette:" + e.brush.key + (e.brush.colour ? std::to_string(e.brush.colour) : "");
      remember(name.c_str());
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", e.label.c_str());
      if (clicked) brush_ = int(i);
      ImGui::PopID();
    }
  }
  ImGui::Separator();
  drawChecksPanel();
  ImGui::End();
}

void EditorSession::drawChecksPanel() {
  const auto& messages = doc_->messages();
  if (messages.empty()) {
    ImGui::TextColored(ImVec4(0.5f, 1.f, 0.5f, 1.f), "Checks: nothing to report");
    return;
  }
  ImGui::TextColored(ImVec4(1.f, 0.45f, 0.45f, 1.f), "Checks: %zu problem(s)", messages.size());
  ImGui::BeginChild("checks", ImVec2(0, 0), true);
  for (size_t i = 0; i < messages.size(); ++i) {
    const CheckMessage& m = messages[i];
    const std::string text = (m.problem.place.empty() ? "" : m.problem.place + ": ") + m.problem.message;
    // Two messages can have the same text, so the index makes their ids differ.
    ImGui::PushID(int(i));
    // Without the test of the row, a selection that has no cell would light up all messages that
    // have none. Several messages about one cell are highlighted together.
    if (ImGui::Selectable(text.c_str(), m.cell == selected_ && m.cell.row >= 0)) {
      selected_ = m.cell;
      scrollTo(m.cell);
    }
    // The tooltip shows the whole text where the panel is too narrow for it.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text.c_str());
    ImGui::PopID();
  }
  ImGui::EndChild();
}

void EditorSession::drawLevelPanel(float x, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(x, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::Begin("Level", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  rememberPanel();
  // Only read here. Each change goes through apply, whose lambda edits the state it is handed and
  // whose text describes the step.
  const EditState& s = doc_->state();
  ImGui::Text("Level %d%s%s", doc_->level(), isNew_ ? " (new)" : "", doc_->modified() ? "  *changed*" : "");
  // Shared by the number fields below. editInt sets it before returning true, and each lambda
  // copies it at once, so one field's value cannot reach another's edit.
  int v = 0;
  if (editInt("field height (rows)", s.rows, v)) apply([v](EditState& e) { return setRows(e, v); }, "height set");
  if (editInt("shots (BallNumber)", s.level.shots, v))
    apply([v](EditState& e) { e.level.shots = v; return true; }, "shots set");
  if (editInt("star 1", s.level.star1, v)) apply([v](EditState& e) { e.level.star1 = v; return true; }, "stars set");
  if (editInt("star 2", s.level.star2, v)) apply([v](EditState& e) { e.level.star2 = v; return true; }, "stars set");
  if (editInt("star 3", s.level.star3, v)) apply([v](EditState& e) { e.level.star3 = v; return true; }, "stars set");
  if (ImGui::CollapsingHeader("Goal (LevelType)", ImGuiTreeNodeFlags_DefaultOpen)) {
    // A goalType of 7 is shown as the fourth choice, "other". That choice is only for display:
    // picking it changes nothing because of `type < 3`, so the stored 7 survives until one of the
    // first three is picked.
    int type = std::clamp(s.level.goalType, 0, 3);
    if (ImGui::Combo("type", &type, kGoalTypes, 4) && type != s.level.goalType && type < 3)
      apply([type](EditState& e) { e.level.goalType = type; return true; }, "goal type set");
    std::string key;
    // Goal type 0 is about tiles, so its key is chosen from the tiles; for the other types it is a
    // bubble's key.
    if (chooseKey("key", s.level.goalKey, s.level.goalType == 0 ? Layer::Tile : Layer::Bubble, key))
      apply([key](EditState& e) { e.level.goalKey = key; return true; }, "goal key set");
    if (editInt("number", s.level.goalNumber, v))
      apply([v](EditState& e) { e.level.goalNumber = v; return true; }, "goal number set");
  }
  if (ImGui::CollapsingHeader("Launcher (ObjChance)", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (size_t i = 0; i < s.level.chances.size(); ++i) {
      // Gives each launcher row its own ids, and with them its own editInt draft, though the
      // labels are the same in all rows.
      ImGui::PushID(int(i));
      std::string key;
      ImGui::SetNextItemWidth(60);
      if (chooseKey("##key", s.level.chances[i].Key, Layer::Bubble, key))
        apply([i, key](EditState& e) { e.level.chances[i].Key = key; return true; }, "launcher key set");
      ImGui::SameLine();
      ImGui::SetNextItemWidth(60);
      if (editInt("P##p", s.level.chances[i].P, v))
        apply([i, v](EditState& e) { e.level.chances[i].P = v; return true; }, "launcher chance set");
      ImGui::SameLine();
      // Last in the row on purpose: after the erase, `i` may be past the end, and nothing more in
      // this pass uses it as an index.
      if (ImGui::SmallButton("remove"))
        apply([i](EditState& e) { e.level.chances.erase(e.level.chances.begin() + long(i)); return true; },
              "launcher entry removed");
      ImGui::PopID();
    }
    if (ImGui::SmallButton("add the brush's bubble")) {
      const Brush b = palette_[size_t(brush_)].brush;
      // With an overlay or a tile as the brush the button does nothing. Of a gem brush only the
      // key is used, since a launcher entry has no colour. The chance starts at 25 and can be
      // edited in the new row.
      if (b.layer == Layer::Bubble)
        apply([b](EditState& e) {
          ObjChance c;
          c.Key = b.key;
          c.P = 25;
          e.level.chances.push_back(c);
          return true;
        }, "launcher entry added");
    }
  }
  drawGuidePanel();
  drawEstimatePanel();
  ImGui::End();
}

bool EditorSession::chooseKey(const char* label, const std::string& current, Layer layer,
                              std::string& out) {
  bool chosen = false;
  // A closed combo returns here; EndCombo may only be called when BeginCombo returned true.
  if (!ImGui::BeginCombo(label, current.c_str())) return false;
  std::string last;
  for (const PaletteEntry& e : palette_) {
    // Comparing with the previous key is enough because buildPalette puts a gem's colours one
    // after another: five entries with the same key give one line.
    if (e.brush.layer != layer || e.brush.key == last) continue;  // a gem once, not per colour
    last = e.brush.key;
    // Picking the key that is already set counts as no choice, so the caller makes no edit of it.
    if (ImGui::Selectable(e.brush.key.c_str(), e.brush.key == current) && e.brush.key != current) {
      out = e.brush.key;
      chosen = true;
    }
  }
  ImGui::EndCombo();
  return chosen;
}

void EditorSession::drawGuidePanel() {
  if (!ImGui::CollapsingHeader("Tutorial pages (UI/ui_cfg.json)")) return;
  const std::vector<GUIDITEM>& pages = doc_->state().guide;
  for (size_t i = 0; i < pages.size(); ++i) {
    // The pages repeat the same labels; the index keeps their fields and drafts apart.
    ImGui::PushID(int(i));
    ImGui::Text("page %zu", i + 1);
    std::string text;
    int v = 0;
    if (editText("picname", pages[i].picname, text))
      apply([i, text](EditState& e) { e.guide[i].picname = text; return true; }, "page changed");
    if (editInt("fontsize", pages[i].fontsize, v))
      apply([i, v](EditState& e) { e.guide[i].fontsize = v; return true; }, "page changed");
    if (editText("##notice", pages[i].noticestr, text, true))
      apply([i, text](EditState& e) { e.guide[i].noticestr = text; return true; }, "page changed");
    // As with the launcher entries, removal is the page's last widget, so pages[i] is not read
    // after the erase.
    if (ImGui::SmallButton("remove page"))
      apply([i](EditState& e) { e.guide.erase(e.guide.begin() + long(i)); return true; }, "page removed");
    ImGui::PopID();
  }
  if (ImGui::SmallButton("add a page"))
    apply([](EditState& e) { e.guide.push_back(GUIDITEM{"guid_finger", 28, ""}); return true; }, "page added");
}

void EditorSession::drawEstimatePanel() {
  if (!ImGui::CollapsingHeader("Estimate (the autoplay bot)", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::SetNextItemWidth(80);
  ImGui::InputInt("games (K)", &estimateGames_, 0, 0);
  remember("estimate-games");
  // Clamped in every frame, so a typed 0 becomes 1 and 5000 becomes 1000 before the button below
  // can start a run.
  estimateGames_ = std::clamp(estimateGames_, 1, 1000);
  const bool running = estimate_ && !estimate_->finished();
  ImGui::SameLine();
  // The name stays "estimate" under either label, so automation finds the button in both states.
  // Both presses go to startEstimate.
  if (button(running ? "Cancel" : "Estimate (E)", "estimate")) startEstimate();
  if (!estimate_) {
    ImGui::TextDisabled("plays the level K times with seeds 1 to K");
  } else {
    const int done = estimate_->done(), games = estimate_->games();
    char label[64];
    std::snprintf(label, sizeof label, "%d / %d%s", done, games, estimate_->cancelled() ? " (cancelled)" : "");
    // The progress is 0 while there are no games, which avoids a division by zero. A width of -1
    // stretches the bar to the panel's edge.
    ImGui::ProgressBar(games ? float(done) / float(games) : 0.f, ImVec2(-1, 0), label);
    // Worked out anew in each frame from the outcomes so far, so the figures and the histogram
    // fill up while the run goes on. They are left out until there is a first outcome.
    const EstimateFigures f = summarise(estimate_->outcomes());
    if (f.games > 0) {
      ImGui::Text("win rate %s, mean stars %.2f, three stars %s", percent(f.winRate).c_str(), f.meanStars,
                  percent(f.threeStarShare).c_str());
      drawShotsLeftHistogram(f);
    }
    if (estimate_->failures() > 0) ImGui::TextColored(ImVec4(1, 0.5f, 0.5f, 1), "%d game(s) failed", estimate_->failures());
  }
  if (report_.empty()) return;
  ImGui::TextDisabled("the neighbours in the last report (docs/levels.md)");
  if (ImGui::BeginTable("neighbours", 5, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit)) {
    for (const char* head : {"level", "win", "stars", "3 stars", "shots left"}) ImGui::TableSetupColumn(head);
    ImGui::TableHeadersRow();
    // Two levels either side and the level itself, as far as the report has them: for level 1 the
    // numbers run from -1 to 3, and those not found are skipped.
    for (int n = doc_->level() - 2; n <= doc_->level() + 2; ++n) {
      auto it = report_.find(n);
      if (it == report_.end()) continue;
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      // The report's row does not follow the edits being made, so the level's own row is marked to
      // set it apart from the estimate above.
      ImGui::Text(n == doc_->level() ? "%d (as shipped)" : "%d", n);
      ImGui::TableNextColumn();
      ImGui::Text("%s", percent(it->second.winRate).c_str());
      ImGui::TableNextColumn();
      ImGui::Text("%.2f", it->second.meanStars);
      ImGui::TableNextColumn();
      ImGui::Text("%s", percent(it->second.threeStarShare).c_str());
      ImGui::TableNextColumn();
      ImGui::Text("%.1f", it->second.meanShotsLeft);
    }
    ImGui::EndTable();
  }
}

void EditorSession::drawStatusLine(float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(0, height - kStatusHeight));
  ImGui::SetNextWindowSize(ImVec2(width, kStatusHeight));
  ImGui::Begin("status", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  rememberPanel();
  std::string cell = "-";
  // A negative row means that the pointer is over no cell, which shows as "-".
  if (hover_.row >= 0) {
    cell = "(" + std::to_string(hover_.row) + ", " + std::to_string(hover_.col) + ")";
    const int b = bubbleAt(doc_->state().level, hover_.row, hover_.col);
    const int t = tileAt(doc_->state().level, hover_.row, hover_.col);
    // bubbleAt and tileAt give an index, or a negative number for none. A bubble "a" with overlay
    // "b" over a tile "t" in row 3, column 4 reads "(3, 4) a +b on t"; an F of "N" means no
    // overlay and is left out.
    if (b >= 0) {
      const LEVELDATA& e = doc_->state().level.bubbles[size_t(b)];
      cell += " " + e.key + (e.I ? " ring" : "") + (e.F != "N" ? " +" + e.F : "");
    }
    if (t >= 0) cell += " on " + doc_->state().level.tiles[size_t(t)].key;
  }
  ImGui::Text("cell %s | brush %s | %s | undo %zu | %s", cell.c_str(), palette_.empty() ? "-" : palette_[size_t(brush_)].label.c_str(),
              tool_ == Tool::Paint ? "paint" : "fill", doc_->undoSteps(), status_.c_str());
  ImGui::End();
}

void EditorSession::writeWidgetMap() {
  // Automation (tests, screenshots): where each control is drawn and what the editor is doing.
  const char* path = std::getenv("BJ_EDITOR_WIDGETS");
  // Nothing is written unless the variable names a file. The document is needed too, since the
  // lines below read its state.
  if (!path || !*path || !doc_) return;
  std::string out;
  // During a play-test the panels are not drawn: their places would be stale.
  if (!playTest_.running())
    for (const auto& [name, r] : widgets_)
      out += "widget " + name + " " + std::to_string(int(r[0])) + " " + std::to_string(int(r[1])) + " " +
           std::to_string(int(r[2])) + " " + std::to_string(int(r[3])) + "\n";
  out += "state undo " + std::to_string(doc_->undoSteps()) + "\n";
  out += "state modified " + std::to_string(doc_->modified() ? 1 : 0) + "\n";
  out += "state playtest " + std::to_string(playTest_.running() ? 1 : 0) + "\n";
  // Games done, games asked for and outcomes collected; "-1 0 0" means that no estimate was
  // started.
  out += "state estimate " + std::to_string(estimate_ ? estimate_->done() : -1) + " " +
         std::to_string(estimate_ ? estimate_->games() : 0) + " " +
         std::to_string(estimate_ ? int(estimate_->outcomes().size()) : 0) + "\n";
  out += "state shots " + std::to_string(shots_) + "\n";
  // y grows upwards in the design, so the top left corner is (0, height) and the bottom right one
  // (width, 0). The line gives the field's place as x, y, width and height in window units.
  const ImVec2 topLeft = toWindow(engine::Vec2(0, engine::Director::instance().getWinSize().height));
  const ImVec2 bottomRight = toWindow(engine::Vec2(engine::Director::instance().getWinSize().width, 0));
  out += "state area " + std::to_string(int(topLeft.x)) + " " + std::to_string(int(topLeft.y)) + " " +
         std::to_string(int(bottomRight.x - topLeft.x)) + " " + std::to_string(int(bottomRight.y - topLeft.y)) + "\n";
  if (GameBubbleLayer* hud = playTest_.running() ? runningHud() : nullptr) {
    // Ready for a shot: in play and at rest, the launcher loaded (a tap before that shoots
    // nothing, as the aim rule says).
    out += "state match-ready " + std::to_string(matchInPlay() && gameIsSettled() ? 1 : 0) + "\n";
    out += "state shots-left " + std::to_string(hud->getLaveBubbleNum()) + "\n";
    auto* guide = dynamic_cast<LeadUi*>(hud->getChildByTag(GameBubbleLayer::kGuideTag));
    // The button is reported only while the tutorial is unfinished and the picture visible, so
    // automation does not click on a place where nothing is left.
    engine::Widget* skip = guide && !guide->isFinished() ? guide->getSkipPicture() : nullptr;
    if (skip && skip->isVisible()) {
      const ImVec2 at = toWindow(engine::worldCentre(skip));
      // A box of 4 by 4 around the centre: for a centre at (300, 200) it is "298 198 4 4", so the
      // middle of the box is the point to click, as with the other widgets.
      out += "widget guide-skip " + std::to_string(int(at.x) - 2) + " " + std::to_string(int(at.y) - 2) + " 4 4\n";
    }
  }
  out += "state status " + status_ + "\n";
  // Written under another name and then renamed, so that a reader does not meet a half-written
  // map. The stream is a temporary, closed at the end of its statement and so before the rename.
  const std::string tmp = std::string(path) + ".tmp";
  { std::ofstream(tmp, std::ios::trunc) << out; }
  std::rename(tmp.c_str(), path);
}

void EditorSession::saveScreenshot() {
  int w = 0, h = 0;
  // The size in output pixels, which can be larger than the window's size on a high-density
  // display; the buffer takes 4 bytes for each.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
  // On a little-endian machine ABGR8888 lies in memory as the bytes red, green, blue, alpha. The
  // pitch of w * 4 means rows without padding, which matches the buffer.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) {
    setStatus(std::string("no screenshot: ") + SDL_GetError());
    return;
  }
  const char* dir = std::getenv("BJ_EDITOR_SHOTS");
  // An unset or empty variable means the current folder. The counter goes up before the file is
  // written, so a failed write uses up a number, while a failed read above does not.
  const std::string path = std::string(dir && *dir ? dir : ".") + "/editor-" + std::to_string(++shots_) + ".png";
  setStatus(engine::writePNG(path, w, h, pixels.data()) ? "screenshot " + path : "no screenshot " + path);
}

}  // namespace leveledit
