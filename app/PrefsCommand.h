// The prefs subcommand: prints or writes the preference store of a data folder.
//   prefs dump                     every key with its type and value, as JSON
//   prefs get KEY                  one value
//   prefs set KEY int|float|string VALUE
#pragma once

#include "app/CommandLine.h"

namespace app {

int runPrefsCommand(const Options& options);

}  // namespace app
