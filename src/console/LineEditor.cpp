#include "console/LineEditor.h"

#include "platform/ConsoleInput.h"

namespace LineEditor {
namespace {

bool interactive = false;
bool interactiveChecked = false;

}  // namespace

bool IsInteractive() {
    if (interactiveChecked) return interactive;
    interactive = ConsoleInput::IsTerminal();
    interactiveChecked = true;
    return interactive;
}

bool StdinIsConsole() { return IsInteractive(); }

#ifdef QUILLWING_TEST_HOOKS
void ForgetConsoleTest() {
    interactive = false;
    interactiveChecked = false;
}
#endif

}  // namespace LineEditor
