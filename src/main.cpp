// Quillwing: flight information for pilots at a command prompt.
#include <exception>

#include "app/Quillwing.h"
#include "platform/CurlLibrary.h"

int main() {
    Quillwing& app = App();
    int status = 1;
    try {
        status = app.Event_Run();
    } catch (...) {
        // Whatever escaped the run is reported like a command's fault; the
        // program then ends, signalling the failure to whoever started it.
        app.Event_UnhandledException(std::current_exception());
    }
    // The transfer library's exit handlers must not meet it half loaded.
    CurlLibrary::WaitForBackgroundLoad();
    return status;
}
