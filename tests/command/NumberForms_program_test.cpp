// Whole-program runs of every option whose number goes to a weather service:
// a form of number that the number test accepts is read and sent in plain
// digits, whatever its size; any other form is refused before a request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/ProgramSession.h"

namespace {

struct Form {
    std::string typed;  // as written on the command line
    std::string sent;   // what pirep, airsigmet and isigmet send; "" when refused
    std::string hours;  // what metar sends: within 0 to 96, and 0 for no number
};

const Form forms[] = {
    {"96", "96", "96"},
    {"1e1", "10", "10"},
    {"1E1", "10", "10"},
    {"1e+1", "10", "10"},
    {"1e2", "100", "96"},
    {"1.5e1", "15", "15"},
    {"2.5e-1", "0.25", "0.25"},
    {"2.50", "2.5", "2.5"},
    {"+6", "6", "6"},
    {"6.0", "6", "6"},
    {"\" 6 \"", "6", "6"},
    {"0096", "96", "96"},
    {"1,000", "1000", "96"},
    {"0x10", "", "0"},
    {"1,0", "", "0"},
    {"inf", "", "0"},
    {"1e", "", "0"},
};

// The values of the key in the requests to the path (HOST/PATH), in order.
std::vector<std::string> sentValues(const FakeServices::Server& services, const std::string& path,
                                    const std::string& key) {
    std::vector<std::string> values;
    for (const FakeServices::Received& request : services.Requests()) {
        if (!Strings::StartsWithNoCase(request.Target, path + "?")) continue;
        for (const std::string& pair : Strings::Split(request.Target.substr(path.size() + 1), '&'))
            if (Strings::StartsWithNoCase(pair, key + "=")) values.push_back(pair.substr(key.size() + 1));
    }
    return values;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(NumberFormsProgram, EveryCommandSendsANumberAsTheNumberReadInPlainDigits) {
    const std::string service = "aviationweather.gov/api/data/";
    for (const Form& form : forms) {
        ProgramSession::Home home;
        FakeServices::Server services("");
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(
            home,
            "metar -h " + form.typed + " KTRI\n" + "pirep -h " + form.typed + " -d " + form.typed + " -a " +
                form.typed + " KTRI\n" + "airsigmet -l " + form.typed + "\n" + "isigmet -l " + form.typed + "\n",
            services);
        const std::vector<std::string> none;
        const std::vector<std::string> sent = form.sent.empty() ? none : std::vector<std::string>{form.sent};
        EXPECT_EQ(sentValues(services, service + "metar", "hours"), std::vector<std::string>{form.hours})
            << form.typed;
        for (const char* key : {"age", "distance", "level"})
            EXPECT_EQ(sentValues(services, service + "pirep", key), sent) << form.typed << " " << key;
        EXPECT_EQ(sentValues(services, service + "airsigmet", "level"), sent) << form.typed;
        EXPECT_EQ(sentValues(services, service + "isigmet", "level"), sent) << form.typed;
        // metar, pirep, airsigmet and isigmet each say once that no number was given.
        EXPECT_EQ(occurrences(outputs.all, "requires a number"), form.sent.empty() ? 4u : 0u)
            << form.typed << "\n" << outputs.all;
    }
}

}  // namespace
