/*
 * Joins the four version numbers the build defines with dots and adds " alpha" after them.
 */
#include "common/Version.h"

namespace Version {

std::string CurrentAppVersion() {
    return std::to_string(QUILLWING_VERSION_MAJOR) + "." + std::to_string(QUILLWING_VERSION_MINOR) + "." +
           std::to_string(QUILLWING_VERSION_BUILD) + "." + std::to_string(QUILLWING_VERSION_REVISION) + " alpha";
}

}  // namespace Version
