// The table of what each build has.
#include "host/app/BuildFeatures.h"

#include "host/base/SystemWords.h"

namespace {

// Tells whether this build has a feature by finding its row in a constant table and testing the
// row's system bits against ThisSystem().
struct FeatureRow {
  Feature feature;
  unsigned systems;
};

constexpr FeatureRow kFeatures[] = {
    {Feature::Always, kLinux | kWindows},
    {Feature::Update, kLinux | kWindows},
    {Feature::WebPages, kLinux | kWindows},
    {Feature::TerminalPages, kLinux},
    {Feature::Window, kWindows},
    {Feature::ManualPage, kLinux},
};

}  // namespace

bool InThisBuild(Feature feature) {
  for (const FeatureRow& row : kFeatures) {
    if (row.feature == feature) return (row.systems & ThisSystem()) != 0;
  }
  // A feature without a row counts as absent.
  return false;
}
