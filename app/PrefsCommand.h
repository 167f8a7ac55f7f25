// The prefs subcommand: prints or writes the preference store of a data folder.
//   prefs dump                     every key with its type and value, as JSON
//   prefs get KEY                  one value
//   prefs set KEY int|float|string VALUE
// A stored float that is not finite is shown as it is stored: nan, inf or -inf
// (in the dump as a text, since JSON has no such numbers).
#pragma once

#include "app/CommandLine.h"

namespace app {

int runPrefsCommand(const Options& options);

}  // namespace app
