#pragma once

#include <string>
#include <string_view>

#include "platform/disk.h"

// The garden description and its file (the garden name + ".WHR"): one line
// of six comma-separated fields, numbers in the number text form, the row
// direction as unquoted text. WHERE writes it; WHAT, SEASON1, HOW and the
// layout views read it. No screen here.
namespace plot {

struct GardenDescription {
  float length = 0;          // feet; 0 = not given
  float width = 0;           // feet; 0 = not given
  std::string rowDirection;  // "1" along the length, "2" along the width; "" = not given
  float orientation = 0;     // picture 1 to 4; 0 = not given
  float region = 0;          // climate region; 0 = not given
  float familySize = 0;      // people to feed (0 allowed)
};

// The garden's extent in the layout frame, feet: X (across the plots) is
// the length and Y (down) the width, the other way round when the rows run
// along the width. Only the text "2" turns the frame (see KEPT-QUIRKS.md).
struct GardenFrame {
  float gardenX = 0;
  float gardenY = 0;
};
GardenFrame FrameOf(const GardenDescription& description);

// "GARDEN" -> "GARDEN.WHR".
std::string GardenDescriptionFileName(std::string_view gardenName);

// Reads the fields in file order: length, width, row direction, orientation,
// region, family size. Fields are stored as they are read, so after a
// failure the fields not reached keep the values they had. Returns the first
// failure: kErrFileNotFound when there is no file, kErrInputPastEnd when the
// line ends early, or the disk's code for a name or file it cannot read.
int LoadGardenDescription(const Disk& disk, const std::string& gardenName, GardenDescription* description);

// The description line without its line end, e.g. for 50, 40, "1", 1, 3, 4:
// " 50 , 40 ,1, 1 , 3 , 4 ".
std::string FormatGardenDescription(const GardenDescription& description);

// Rewrites the file with the description line and CR LF. The rewrite is
// atomic: on any failure (kErrDiskFull, kErrDiskWriteProtected,
// kErrDeviceIo, kErrPathAccess, kErrBadFileName) the old file stays whole.
int SaveGardenDescription(const Disk& disk, const std::string& gardenName, const GardenDescription& description);

}  // namespace plot
