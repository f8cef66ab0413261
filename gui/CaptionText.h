#pragma once

#include <string>

// No caption carries an accelerator: each "&" doubled, for platforms that read "&x" as one.
std::string AmpersandsAsWritten(const std::string& caption);

// What a label is measured by: its caption, or one space when empty, so that it keeps a size.
std::string LabelMeasuredText(const std::string& caption);
