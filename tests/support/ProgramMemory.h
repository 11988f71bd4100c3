#pragma once
// ProgramMemory: the peak memory of one whole command of the program,
// answered by the fake services, for the tests of answers near the size cap.

#include <string>
#include <vector>

namespace ProgramMemory {

// An answer of the fake services: the address it answers, and its body.
struct Served {
    const char* address;
    std::string body;
};

struct Outcome {
    // The program's peak resident size in kilobytes; -1 when it did not end normally.
    long peakKilobytes = -1;
    std::string output;
};

// The command run whole, then exit, in a home with plain output, US units,
// Zulu times and no pauses, at the fixtures' time, answered by the fake
// services; the peak is the program's own.
// AddressSanitizer's quarantine is off, which would count every freed copy as held.
Outcome Run(const std::string& command, const std::vector<Served>& answers);

// A command answered with long or hostile answers, and what it must say.
struct Case {
    const char* shape;
    const char* command;
    std::vector<Served> answers;
    std::string expected;
};

// Runs each case, expecting it to say what it should within
// PeakMemory::ManyValuesBoundKilobytes of the ordinary command's peak.
void ExpectWithinMemory(const Outcome& ordinary, const std::vector<Case>& cases);

}  // namespace ProgramMemory
