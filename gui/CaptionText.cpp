/*
 * Builds the shown and measured forms of a caption: "R&D" is shown from "R&&D", while measuring
 * keeps the single "&".
 */
#include "gui/CaptionText.h"

std::string AmpersandsAsWritten(const std::string& caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (char c : caption) {
    shown += c;
    if (c == '&') shown += '&';
  }
  return shown;
}

std::string LabelMeasuredText(const std::string& caption) {
  return caption.empty() ? std::string(" ") : caption;
}
