// TEMPLATE resources are texts whose every line, the last one too, ends in CR LF.
#pragma once

#include <string>
#include <vector>

// Rewrites LF, CR and CR LF line ends as CR LF and ends an unfinished last line. False, with
// `error` set, when the text holds a zero byte (the data has no terminator and none inside).
bool ToTemplateText(std::vector<unsigned char>& bytes, std::string& error);
