#pragma once
// Plain records shared across the game: grid cells, catalogue rows, level-file entries and
// sound-table entries. All are values, copied freely.

#include <cstdint>
#include <string>

/// A grid cell, row first. -1 in either member marks a bubble that is not on the grid.
struct RowCol {
  int row = -1;
  int col = -1;
  bool operator==(const RowCol& o) const { return row == o.row && col == o.col; }
  bool operator!=(const RowCol& o) const { return !(*this == o); }
};

/// The field's extent: rows 0..199; even rows hold 11 cells, odd rows 10.
constexpr int kGridRows = 200;
constexpr int kGridCols = 11;

/// One row of the bubble catalogue (CSV/Bubble.csv).
struct BUBBLE_DATA {
  std::string key;           // column 0
  std::string colorNo;       // column 1, decimal text
  std::string artName;       // column 2; a gem's art name holds one integer placeholder
  std::string text3;         // columns 3..7 are kept with the row but drive nothing
  std::string text4;
  std::string text5;
  std::string text6;
  std::string text7;
  std::string bodyKind;      // column 8: "0" round body, "1" gem body
  std::string armatureFile;  // column 9, may hold two integer placeholders
  int armatureVariants = 0;  // column 10; above 0 also marks a large bubble
  int kind = 0;              // column 11, behaviour class
  int I = 0;                 // from the level entry once placed
  int C = 0;                 // from the level entry once placed; a gem's current colour
  std::string scoreTag;      // column 13 (column 12 is skipped)
};

/// The layout shared by the overlay table (CSV/BubbleUp.csv) and the tile table
/// (CSV/BubbleDown.csv).
struct OverlayRowData {
  std::string key;           // column 0
  std::string text1;         // column 1, kept, not read
  std::string artName;       // column 2
  std::string text3;         // columns 3..5, kept, not read
  std::string text4;
  std::string text5;
  std::string armatureFile;  // column 6
  int armatureVariants = 0;  // column 7
  int number8 = 0;           // column 8, kept, not read
};
/// One row of the overlay table.
struct Up_Ddata : OverlayRowData {};
/// One row of the tile table.
struct Down_Ddata : OverlayRowData {};

/// One row of the level-map table (CSV/Point.csv).
struct UserLevelData {
  int id = 0;     // level number
  float x = 0.f;
  float y = 0.f;  // measured downward from the top of a 1280-unit page
  int mark = 0;   // kept, not read
  int page = 0;   // map page, 1..10
};

/// A bubble placed by a level file.
struct LEVELDATA {
  std::string key = "N";
  int x = 0;  // grid row
  int y = 0;  // grid column
  int T = 0;
  int I = 0;
  int C = 0;
  std::string F = "N";  // overlay key, "N" for none
};

/// An overlay placement of a level file.
struct UPATA {
  std::string key;
  int x = 0;
  int y = 0;
  int T = 0;
};

/// A tile of a level file, under the bubble cell (x = row, y = column).
struct DOWNDATA {
  std::string key;
  int x = 0;
  int y = 0;
  int T = 0;
};

/// A launcher candidate of a level file.
struct ObjChance {
  std::string Key;
  int P = 0;
  bool found = false;  // scratch mark of the launcher's choice
};

/// One entry of the sound table (sound/sound.json).
struct SOUNDPARAM {
  bool open = false;
  std::string name;
  std::string path;
  int64_t lastPlay = 1;  // millisecond time of the last request (64-bit: the clock outgrows 32)
  int timepiece = 0;     // milliseconds, kept, not read
};
