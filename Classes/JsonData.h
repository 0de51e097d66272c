#pragma once
// The game's policy for its own JSON data files (levels, the UI configuration, the sound
// table), on the engine's field reader: standard JSON; a member that is missing where it is
// needed, of the wrong type or outside its range reads the default (0, an empty text, false,
// the nearer end of the range) with one line naming the file and the member, so that one bad
// member costs one value and never the file.

#include <string>

#include <rapidjson/document.h>

#include "engine/base/JsonFields.h"

namespace jsondata {

/// Reads `path` through the file search paths and parses it. False (with one log line naming
/// the file) when the file cannot be read, is not JSON, or its root is not an object.
bool loadObject(const std::string& path, rapidjson::Document& doc);
/// loadObject in two halves: the file's text (false and the line when it cannot be read), and
/// that text parsed (false and the line when it is not JSON or its root is not an object).
bool readText(const std::string& path, std::string& text);
bool parseObject(const std::string& path, const std::string& text, rapidjson::Document& doc);

/// The reader of `file`'s members under the game's policy. Places are written as the game
/// names them: "" for the top, "\"Star\"", "\"scrollviewbg\"[0]".
engine::JsonFields fields(const std::string& file);

/// A reader that refuses at the first fault, quietly: for entries of a list that are dropped
/// whole when malformed (the caller names the entry).
engine::JsonFields entryFields(const std::string& file);

/// The game's line for a fault of `file`.
std::string describe(const std::string& file, const engine::JsonFault& fault);

}  // namespace jsondata
