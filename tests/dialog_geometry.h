// Checks that a dialog template's visible controls fit: inside the template,
// inside the screen area the dialog gets, not over each other (a group box or
// a picture may hold controls), and wide enough for their texts. Texts are
// measured with an estimate of the 8-point system font's widths; pixels come
// from dialog units through the font's base units (6 x 13 pixels at 96 dots
// per inch, scaled with the resolution).
#pragma once

#include <string>
#include <vector>

#include "res_file.h"

namespace restest {

struct Screen {
  int width = 240, height = 320;  // pixels
  int dpi = 96;
  bool fullScreen = true;  // the shell sizes the dialog to the area between the bars
};

// An area the dialog paints itself, in pixels of the dialog's client area.
struct PaintedArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string what;
};

// Every problem found, one line each; empty when the template fits.
std::vector<std::string> GeometryProblems(const DialogTemplate& dialog, const Screen& screen,
                                          const std::vector<PaintedArea>& painted = {});

// Estimated width in pixels at 96 dots per inch of text in the 8-point font.
int TextWidth96(const std::string& utf8);

}  // namespace restest
