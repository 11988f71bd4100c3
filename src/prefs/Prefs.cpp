#include "prefs/Prefs.h"

namespace Prefs {

std::string ColorMode() { return "on"; }

}  // namespace Prefs
