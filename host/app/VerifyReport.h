// The ending of a run with --verify that new and update share: what javac said about the
// project, as a note, a warning or the failure of the run.
#pragma once

#include <string>

#include "host/app/RunReport.h"
#include "host/app/WizardSession.h"
#include "host/base/ExitStatus.h"
#include "host/writing/JavaVerifier.h"

// The project could be checked, and javac rejects it.
bool JavacRejects(const JavaVerifier::Result& verified);

// Reports `verified` for the project that was `where` ("generated", "written to DIR"): a note
// when it compiles, a warning when it could not be checked, and when javac rejects it the
// failure (its first lines) on `report` and the page's conclusion on `session`. Returns
// VerifyFailed then, Cancelled when a signal stopped the check, Done otherwise.
ExitStatus ReportVerified(const JavaVerifier::Result& verified, const std::string& where, RunReport& report,
                          WizardSession& session);
