// Builds the syntax tree of a template from its tokens, with a stack of the blocks still open.
#pragma once

#include <string_view>

#include "host/base/Failure.h"
#include "host/template/TemplateSyntax.h"

// The tree refers into text, which must outlive it. With javaLiterals, insertions that stand
// inside a Java string literal become InsertLiteral nodes. A fault is an error
// "NAME:LINE: message".
ErrorOr<TemplateSyntax> ParseTemplate(std::string_view templateName, std::string_view text, bool javaLiterals);
