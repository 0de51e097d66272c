/*
 * Lists everything the editor can paint by walking the game's three catalogues, and looks up the
 * armature for a piece already on a level. A catalogue row whose bodyKind is "1" is a gem: its
 * names are patterns in which "%d" stands for the colour, so it yields one entry per colour, while
 * other rows yield one entry with colour 0. Both directions fill the pattern through withNumber,
 * so the palette and the field agree on the name.
 */
#include "EditorPalette.h"

#include "Classes/GameBubbleData.h"
#include "Classes/UpData.h"
#include "engine/services/FileUtils.h"
#include "Classes/underDataLayer.h"

namespace leveledit {

namespace {

// Replaces each "%d", so "a%d/b%d" with 3 becomes "a3/b3"; a pattern without one comes back as it
// is.
std::string withNumber(std::string pattern, int n) {
  for (size_t at; (at = pattern.find("%d")) != std::string::npos;)
    pattern.replace(at, 2, std::to_string(n));
  return pattern;
}

// The picture beside an armature file that shows its resting pose: "<art>.png", or the first
// of numbered ones.
std::string pictureBeside(const std::string& armatureFile, const std::string& art) {
  const size_t slash = armatureFile.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : armatureFile.substr(0, slash + 1);
  engine::FileUtils& files = engine::FileUtils::instance();
  for (const std::string& name : {art + ".png", art + "_1.png"})
    if (files.isFileExist(dir + name)) return dir + name;
  // With neither file there, the plain name is returned all the same, so the caller gets a path
  // that may not exist.
  return dir + art + ".png";
}

}  // namespace

std::vector<PaletteEntry> buildPalette() {
  std::vector<PaletteEntry> out;
  for (const BUBBLE_DATA& b : GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
    if (b.bodyKind == "1") {
      // Colours count from 1, and a row with 0 variants still gets one entry, so no gem is missing
      // from the palette.
      for (int c = 1; c <= std::max(1, b.armatureVariants); ++c) {
        PaletteEntry e;
        e.brush = {Layer::Bubble, b.key, c};
        e.label = b.key + " " + std::to_string(c);
        e.armature = withNumber(b.artName, c);
        e.picture = pictureBeside(withNumber(b.armatureFile, c), e.armature);
        out.push_back(e);
      }
      continue;
    }
    PaletteEntry e;
    e.brush = {Layer::Bubble, b.key, 0};
    e.label = b.key;
    e.armature = b.artName;
    e.picture = pictureBeside(b.armatureFile, b.artName);
    out.push_back(e);
  }
  for (const Up_Ddata& u : UpData::SharedUpDate()->GetUpDate())
    out.push_back({{Layer::Overlay, u.key, 0}, u.key, u.artName, pictureBeside(u.armatureFile, u.artName)});
  for (const Down_Ddata& d : underDataLayer::SharedDownDate()->GetDownDate())
    out.push_back({{Layer::Tile, d.key, 0}, d.key, d.artName, pictureBeside(d.armatureFile, d.artName)});
  return out;
}

GemKeys gemKeysOfCatalogue() {
  GemKeys gems;
  for (const BUBBLE_DATA& b : GameBubbleData::SharedBubbleDate()->GetBubbleDate())
    if (b.bodyKind == "1") gems.keys.insert(b.key);
  return gems;
}

std::string bubbleArmature(const LEVELDATA& bubble) {
  const BUBBLE_DATA row = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(bubble.key);
  if (row.bodyKind == "1") return bubble.I != 0 ? "" : withNumber(row.artName, bubble.C);
  return row.artName;
}

std::string overlayArmature(const std::string& key) {
  return UpData::SharedUpDate()->GetUpDateByKey(key).artName;
}

std::string tileArmature(const std::string& key) {
  return underDataLayer::SharedDownDate()->GetUnderDateByKey(key).artName;
}

}  // namespace leveledit
