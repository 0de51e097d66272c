#include "MatchAutoplay.h"

#include "Classes/atlasMapLayer.h"
#include "engine/services/Log.h"
#include "session/AutoplayBot.h"
#include "session/RunningMatch.h"

MatchAutoplay::MatchAutoplay() = default;
MatchAutoplay::~MatchAutoplay() = default;

void MatchAutoplay::runFrame(int frame) {
  atlasMapLayer* field = runningPlayfield();
  if (!field) {
    // Matches never follow each other directly (the loading screen stands between them), so
    // the next match seen is a new one.
    bot_.reset();
    done_ = false;
    return;
  }
  if (done_) return;
  if (!bot_) {
    bot_ = std::make_unique<AutoplayBot>(field->getLevel());
    matchStart_ = frame;
  }
  if (!bot_->beforeFrame(frame - matchStart_)) {
    done_ = true;
    const MatchOutcome& o = bot_->outcome();
    if (o.ended) ++finished_;
    engine::log("autoplay: level %d %s, %d star(s), score %d, %d shot(s) in %d frames",
                field->getLevel(), !o.ended ? "given up" : o.won ? "won" : "lost", o.stars,
                o.score, o.shots, o.frames);
  }
}
