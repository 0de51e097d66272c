#pragma once
// A level of a content folder on disk: its file "Level/Level_<n>.json", its tutorial pages in
// "UI/ui_cfg.json", and for a new level its button in "CSV/Point.csv" and "levelCount". Only
// files whose text changes are written, each in the layout it is written in by the content
// generator, so saving a shipped level unchanged leaves every file as it was.

#include <string>
#include <vector>

#include "LevelEdits.h"

namespace leveledit {

/// The number of consecutive level files from level 1 in `dir`.
int countLevels(const std::string& dir);

/// A level that does not exist yet: four colours in the launcher, an empty field of 12 rows.
EditState newLevelState();

/// Reads level `level` of `dir` with its tutorial pages; the field's height to draw in is
/// what the level uses, at least 12 rows. A level past the last is new
/// (`isNew`), numbered right after the last, since levels are numbered without gaps; `level`
/// is set to the number it gets. False with `error` when the file exists but is not a level.
bool loadLevel(const std::string& dir, int& level, EditState& out, bool& isNew,
               std::string& error);

/// Writes the level and what it changes of the configuration and the map. False with `error`
/// when a file cannot be read or written.
bool saveLevel(const std::string& dir, int level, const EditState& state, std::string& error);

/// Writes the level, the configuration and the map of `from` as the level changes them into
/// the folder `to`, whether or not they change (a scratch folder searched before `from`, so
/// that the game plays the level as it is being edited).
bool writeLevelInto(const std::string& from, const std::string& to, int level,
                    const EditState& state, std::string& error);

/// The tutorial pages of `level` in the configuration's text (empty when it has none).
std::vector<GUIDITEM> guidePagesOf(const std::string& uiConfigText, int level);
/// The configuration's text with the level's pages replaced (no pages: the level's entry
/// goes) and "levelCount" raised to `level`; "" when the text is not a JSON object.
std::string withGuidePages(const std::string& uiConfigText, int level,
                           const std::vector<GUIDITEM>& pages);
/// The level map's table with a button for `level` when it has none yet: on the page the
/// levels before it fill (six to a page), or on the last page the map has (`pages`) when that
/// one would be past it, zigzagging down as the generator lays them out.
std::string withMapButton(const std::string& pointCsv, int level, int pages);

bool readFile(const std::string& path, std::string& out);
bool writeFileIfChanged(const std::string& path, const std::string& text, std::string& error);

}  // namespace leveledit
