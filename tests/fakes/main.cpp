// quillwing_fakes: the fake services as a program of their own, for
// whole-program runs and demonstrations.
//
//   quillwing_fakes [--port N] [--fixtures FOLDER] [--routes FILE]...
//
// Prints the service root (for QUILLWING_SERVICE_ROOT) on one line, logs every
// request to standard error and serves until interrupted.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"

namespace {

int usage() {
    std::cerr << "usage: quillwing_fakes [--port N] [--fixtures FOLDER] [--routes FILE]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string fixtures = FakeServices::TestFixtures();
    std::vector<std::string> routeFiles;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (option == "--port") {
            port = std::atoi(value.c_str());
        } else if (option == "--fixtures") {
            fixtures = value;
        } else if (option == "--routes") {
            routeFiles.push_back(value);
        } else {
            return usage();
        }
    }

    // The signals that end the server are taken by sigwait below, not by handlers.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try {
        FakeServices::Server server(fixtures, port);
        for (const std::string& file : routeFiles) {
            std::string error;
            if (!server.LoadRoutes(file, error)) {
                std::cerr << error << "\n";
                return 1;
            }
        }
        server.OnRequest([](const std::string& target) { std::cerr << "GET /" << target << std::endl; });
        std::cout << server.Root() << std::endl;
        int received = 0;
        sigwait(&endSignals, &received);
    } catch (const std::exception& fault) {
        std::cerr << fault.what() << "\n";
        return 1;
    }
    return 0;
}
