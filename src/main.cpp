// Quillwing: flight information for pilots at a command prompt.
#include <exception>

#include "app/Quillwing.h"

int main() {
    Quillwing& app = App();
    try {
        return app.Event_Run();
    } catch (...) {
        // Whatever escaped the run is reported like a command's fault; the
        // program then ends, signalling the failure to whoever started it.
        app.Event_UnhandledException(std::current_exception());
        return 1;
    }
}
