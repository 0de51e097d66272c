#pragma once
// A match of level 1 on the committed text content, for the targets that feed it a file.

namespace fuzzsupport {

/// Loads the catalogues and armatures once, behind the private content folder.
void setUpMatch();

/// Runs a match of level 1 through its opening and three shots, then ends it.
void playMatch();

}  // namespace fuzzsupport
