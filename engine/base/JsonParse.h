#pragma once
// The one way every reader of the program turns JSON text into a document: without recursion
// and with a bound on nesting, so that no file, however deep, can exhaust the stack, and every
// later walk of the document stays shallow.

#include <rapidjson/document.h>

#include <string>

namespace engine {

/// Deepest nesting of arrays and objects a JSON text may have. A layout's widget tree, the
/// deepest content the program reads, needs about twice its widget depth (64).
constexpr int kMaxJsonDepth = 256;

/// Which JSON a reader takes: the game's own data files and scenarios are standard JSON; the
/// engine's content formats also allow comments and trailing commas.
enum class JsonSyntax { Standard, Relaxed };

/// Parses `text` into `doc`. False with `error` set ("offset N: reason") when the text is not
/// JSON or nests deeper than kMaxJsonDepth; `doc` is then left empty.
bool parseJson(const std::string& text, rapidjson::Document& doc, JsonSyntax syntax,
               std::string& error);

}  // namespace engine
