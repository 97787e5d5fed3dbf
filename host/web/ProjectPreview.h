// The files of the project as the dictionary stands while the wizard runs. A key that only a
// later step writes shows where it will go as "[KEY: after step N]".
#pragma once

#include "host/template/TemplateDictionary.h"
#include "host/web/WebSession.h"
#include "host/writing/TemplateSource.h"

// Expansion faults go into the preview's problem; nothing is thrown.
WebPreview ProjectPreview(const TemplateSource& templates, TemplateDictionary dictionary);
