// Small queries over the resource tables shared by the resource tests:
// finding controls, rectangles, and a rough measure of how wide a text is.
#pragma once

#include <string>
#include <vector>

#include "platform/resource_module.h"

// Printable form of a resource text (the resources are plain ASCII).
std::string Narrow(const WCHAR* text);

bool SameText(const WCHAR* a, const WCHAR* b);

const DialogControlTemplate* ControlById(const DialogTemplate& dialog, int id);
const DialogControlTemplate* ControlByText(const DialogTemplate& dialog, const WCHAR* text);
std::vector<const DialogControlTemplate*> ControlsOfClass(const DialogTemplate& dialog,
                                                         const WCHAR* className);

struct Box {
  int left, top, right, bottom;
};
Box BoxOf(const DialogControlTemplate& control);
bool Overlap(const Box& a, const Box& b);
bool Contains(const Box& outer, const Box& inner);

// Width in dialog units that a line of the dialog font needs for the text.
// A dialog unit is a quarter of the font's average letter, so an average
// letter is 4 units; narrow and wide letters are weighted like a common
// sans-serif face.
double EstimatedTextWidth(const WCHAR* text);
