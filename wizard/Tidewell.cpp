// The module entry: the one wizard object, and the entry point the loader calls on attach and
// detach.
#include "wizard/TidewellAw.h"

#include "platform/classlib/ModuleEntry.h"
#include "platform/classlib/Resources.h"
#include "platform/wizardlib/WizardHost.h"
#include "resources/TidewellResources.h"
#include "wizard/Debug.h"

// Constructed before the entry point runs for attach, destroyed after it runs for detach.
TidewellAw Tidewellaw;

static AFX_EXTENSION_MODULE TidewellDLL = {};

static BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    Trace("TIDEWELL.AWX Initializing!\n");
    AfxInitExtensionModule(TidewellDLL, hInstance);
    // Enters the module's resources into the chain; the class library owns the object.
    new CDynLinkLibrary(TidewellDLL);
    RegisterWizard(&Tidewellaw);
    return TRUE;
  }
  if (dwReason == DLL_PROCESS_DETACH) Trace("TIDEWELL.AWX Terminating!\n");
  return TRUE;
}

// Defined after the wizard object, so it is constructed after it and destroyed before it.
static ExtensionModuleEntry TidewellEntry(&TidewellResources, DllMain);
