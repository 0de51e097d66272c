/*
 * Stores a recorded match as JSON, plays it again without a window and reports where the two runs
 * part. During a replay a hook runs before each frame: it samples the match into a MatchTracer,
 * reads the result, and only then queues the recorded inputs for that frame. The sampled trace and
 * last result then go to proofDifference, which compares them with the stored ones. The trace is
 * sparse, holding a point only where the state changed, so frame numbers matter as much as values
 * in that comparison.
 */
#include "tools/sim/Proof.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>

#include "Classes/AppDelegate.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/atlasMapLayer.h"
#include "SimMatch.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeRegistry.h"
#include "session/ExpertSearch.h"
#include "session/FrameHooks.h"
#include "session/RunningMatch.h"

namespace {

// writeProof, parseProof and the member order of TracePoint have to agree on these fields: frame,
// score, shots left, goal, cells, stars.
constexpr int kTraceFields = 6;

// Leaves the result untouched when no HUD is on stage, so the last reading taken during a match
// survives the frames after it. Stars count only for a won match.
bool readResult(GameBubbleLayer* hud, ProofResult& result) {
  if (!hud) return false;
  result.won = goalReached(*hud);
  result.stars = result.won ? hud->findStarNum() : 0;
  result.score = hud->score;
  return true;
}

std::string describe(const TracePoint& p) {
  char text[160];
  std::snprintf(text, sizeof text, "score %d, %d shots left, goal %d, %d bubbles, %d stars",
                p.score, p.shotsLeft, p.goal, p.cells, p.stars);
  return text;
}

// Queues the recording's inputs of `frame` (a proof holds touches at fixed frames and its end);
// false once the end is reached.
bool playRecordedInputs(const Scenario& s, int frame, size_t& next) {
  engine::Director& d = engine::Director::instance();
  // The caller keeps next between frames, so each event is queued once. Comparing with <= also
  // delivers an event whose frame number has already passed.
  for (; next < s.events.size() && s.events[next].frame <= frame; ++next) {
    const ScenarioEvent& e = s.events[next];
    switch (e.type) {
      case ScenarioEventType::Down: d.queueTouchBegan(e.id, e.point); break;
      case ScenarioEventType::Move: d.queueTouchMoved(e.id, e.point); break;
      case ScenarioEventType::Up: d.queueTouchEnded(e.id, e.point); break;
      case ScenarioEventType::Cancel: d.queueTouchCancelled(e.id, e.point); break;
      case ScenarioEventType::Back: d.queueBackKey(); break;
      // next stays on the End event, so another call would return false again.
      case ScenarioEventType::End: return false;
      default: break;
    }
  }
  // Running out of events ends the replay too, even without an End event.
  return next < s.events.size();
}

}  // namespace

// Frames without a match add nothing to the trace.
void MatchTracer::observe(int frame) {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field) return;
  TracePoint p;
  p.frame = frame;
  p.score = hud->score;
  p.shotsLeft = hud->getLaveBubbleNum();
  p.goal = hud->gain_goalnum;
  p.cells = standingOf(*field, *hud).cells;
  p.stars = hud->findStarNum();
  // Only the last kept point is compared. Scores of 0, 0 and 10 at frames 5, 6 and 7, with the
  // rest unchanged, leave points at 5 and 7; a state that comes back later gets a new point.
  if (points_.empty() || !points_.back().sameStateAs(p)) points_.push_back(p);
}

std::string writeProof(const Proof& proof) {
  std::string out;
  char line[200];
  std::snprintf(line, sizeof line,
                "{\n\"level\": %d,\n\"seed\": %ld,\n\"result\": {\"won\": %s, \"stars\": %d, "
                "\"score\": %d},\n\"trace\": [\n",
                proof.level, proof.seed, proof.result.won ? "true" : "false", proof.result.stars,
                proof.result.score);
  out += line;
  // One point a line: a changed proof reads as a diff of the frames that changed.
  for (size_t i = 0; i < proof.trace.size(); ++i) {
    const TracePoint& p = proof.trace[i];
    // The comma is left off after the last point, since JSON allows no trailing one.
    std::snprintf(line, sizeof line, "[%d, %d, %d, %d, %d, %d]%s\n", p.frame, p.score,
                  p.shotsLeft, p.goal, p.cells, p.stars, i + 1 < proof.trace.size() ? "," : "");
    out += line;
  }
  // The scenario goes in as a nested JSON object, not as a quoted string; parseProof requires an
  // object here.
  out += "],\n\"scenario\": " + writeScenario(proof.scenario) + "\n}\n";
  return out;
}

// Fills out as it goes, so after a false return it may hold a mix of new and old fields and should
// not be used.
bool parseProof(const std::string& text, Proof& out, std::string& error) {
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = "not a JSON object";
    return false;
  }
  auto member = [&](const char* name) -> const rapidjson::Value* {
    auto it = doc.FindMember(name);
    return it == doc.MemberEnd() ? nullptr : &it->value;
  };
  const rapidjson::Value* level = member("level");
  const rapidjson::Value* seed = member("seed");
  const rapidjson::Value* result = member("result");
  const rapidjson::Value* trace = member("trace");
  const rapidjson::Value* scenario = member("scenario");
  if (!level || !level->IsInt() || !seed || !seed->IsInt64() || !result || !result->IsObject() ||
      !trace || !trace->IsArray() || !scenario || !scenario->IsObject()) {
    error = "\"level\", \"seed\", \"result\", \"trace\" and \"scenario\" are required";
    return false;
  }
  out.level = level->GetInt();
  out.seed = long(seed->GetInt64());
  const auto won = result->FindMember("won"), stars = result->FindMember("stars"),
             score = result->FindMember("score");
  if (won == result->MemberEnd() || !won->value.IsBool() || stars == result->MemberEnd() ||
      !stars->value.IsInt() || score == result->MemberEnd() || !score->value.IsInt()) {
    error = "\"result\" needs \"won\", \"stars\" and \"score\"";
    return false;
  }
  out.result.won = won->value.GetBool();
  out.result.stars = stars->value.GetInt();
  out.result.score = score->value.GetInt();
  out.trace.clear();
  for (rapidjson::SizeType i = 0; i < trace->Size(); ++i) {
    const rapidjson::Value& p = (*trace)[i];
    // The length is checked before any element is read, and IsInt then refuses fractions and
    // values too large for an int.
    if (!p.IsArray() || p.Size() != kTraceFields) {
      error = "trace point " + std::to_string(i) + " is not six integers";
      return false;
    }
    int v[kTraceFields];
    for (rapidjson::SizeType k = 0; k < kTraceFields; ++k) {
      if (!p[k].IsInt()) {
        error = "trace point " + std::to_string(i) + " is not six integers";
        return false;
      }
      v[k] = p[k].GetInt();
    }
    out.trace.push_back(TracePoint{v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  // parseScenario takes text, so the nested object is written out again as JSON before it is
  // handed over.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  scenario->Accept(writer);
  if (!parseScenario(buffer.GetString(), out.scenario, error)) {
    error = "scenario: " + error;
    return false;
  }
  return true;
}

void replayProof(const Proof& proof, const std::vector<std::string>& contentDirs,
                 std::vector<TracePoint>& trace, ProofResult& result) {
  const Scenario& s = proof.scenario;
  // The random seed comes from the scenario; the proof's own seed field is not read here.
  HeadlessBotRun headless = headlessBotRun(contentDirs, s.seed);
  headless.activity.videoReady = s.videoReady;
  headless.activity.giftAdAvailable = s.giftAd;
  // Starts from a lost result with no stars, which stands if no match ever appears.
  result = ProofResult();
  // Lives outside the block below so that its points outlast the run. The block destroys the game,
  // the activity and the run, in that order, before the trace is copied.
  MatchTracer tracer;
  {
    session::GameRun run(headless.setup);
    DesktopActivity activity(headless.activity, nullptr);
    activity.install(engine::NativeRegistry::instance());
    size_t next = 0;
    session::FrameHooks hooks;
    hooks.beforeEachFrame([&](int frame) {
      // The stored settings go in at frame 0, ahead of the first sample and the first input.
      if (frame == 0) applyScenarioStore(s);
      // Read before the frame's inputs, where the recording bot read it.
      tracer.observe(frame);
      readResult(runningHud(), result);
      return playRecordedInputs(s, frame, next);
    });
    AppDelegate game;
    std::string error;
    run.run(game, headless.options, hooks, error);
  }
  trace = tracer.points();
}

// Compares the shared part of the traces first, then their lengths, then the results, so the
// message names the earliest known difference.
std::string proofDifference(const Proof& proof, const std::vector<TracePoint>& trace,
                            const ProofResult& result) {
  const std::string level = "level " + std::to_string(proof.level);
  const size_t common = std::min(proof.trace.size(), trace.size());
  for (size_t i = 0; i < common; ++i) {
    const TracePoint& want = proof.trace[i];
    const TracePoint& got = trace[i];
    if (want.frame == got.frame && want.sameStateAs(got)) continue;
    // The runs part at the earlier of the two frames. If the proof changes at frame 120 and the
    // replay only at 131, frame 120 is named, even when both reach the same state.
    const int frame = std::min(want.frame, got.frame);
    return level + ": the replay departs from its proof at frame " + std::to_string(frame) +
           ": the proof shows " + describe(want) + " from frame " + std::to_string(want.frame) +
           ", the replay " + describe(got) + " from frame " + std::to_string(got.frame);
  }
  if (proof.trace.size() != trace.size()) {
    const bool shorter = trace.size() < proof.trace.size();
    // All shared points match here, so the first extra point of the longer trace marks the
    // departure: with 10 points against 8, it is the one at index 8.
    const TracePoint& next = shorter ? proof.trace[common] : trace[common];
    return level + ": the replay departs from its proof at frame " + std::to_string(next.frame) +
           (shorter ? ": the proof goes on to " : ": the replay goes on to ") + describe(next);
  }
  if (result.won != proof.result.won || result.stars != proof.result.stars ||
      result.score != proof.result.score) {
    return level + ": the replay ends " + (result.won ? "won" : "lost") + " with " +
           std::to_string(result.stars) + " stars and score " + std::to_string(result.score) +
           ", its proof " + (proof.result.won ? "won" : "lost") + " with " +
           std::to_string(proof.result.stars) + " stars and score " +
           std::to_string(proof.result.score);
  }
  return "";
}
