// The choice of the implementation by SORVIKEN_IMPLEMENTATION's value, on
// a list of its own in which one kernel set is missing from the processor:
// a name this processor can run is taken, any other falls back to the
// fastest supported one and says why.

#include "Implementations.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sorviken {
namespace {

bool yes() {
    return true;
}
bool no() {
    return false;
}

const std::array<Implementation, 3> kCandidates = {{
    {"wide", "wide vectors", no, nullptr, nullptr},
    {"narrow", "narrow vectors", yes, nullptr, nullptr},
    {"portable", "nothing", yes, nullptr, nullptr},
}};

struct ChoiceCase {
    const char* requested;
    const char* chosen;
    const char* complaint; // a part of it; empty for none
};

class ImplementationChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ImplementationChoice, TakesWhatThisProcessorRunsAndSaysWhyOtherwise) {
    const ChoiceCase& c = GetParam();
    const auto choice = chooseImplementation(kCandidates, c.requested);
    EXPECT_STREQ(choice.implementation->name, c.chosen);
    if (*c.complaint == '\0') {
        EXPECT_EQ(choice.complaint, "");
    } else {
        EXPECT_NE(choice.complaint.find(c.complaint), std::string::npos) << choice.complaint;
        EXPECT_NE(choice.complaint.find(std::string("converting through ") + c.chosen),
                  std::string::npos)
            << choice.complaint;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ImplementationChoice,
    ::testing::Values(
        ChoiceCase{nullptr, "narrow", ""}, ChoiceCase{"", "narrow", ""},
        ChoiceCase{"narrow", "narrow", ""}, ChoiceCase{"portable", "portable", ""},
        ChoiceCase{"wide", "narrow",
                   "SORVIKEN_IMPLEMENTATION=wide: this processor has no wide vectors"},
        ChoiceCase{"Narrow", "narrow", "no such implementation (there are wide, narrow, portable)"},
        ChoiceCase{"narrow ", "narrow", "SORVIKEN_IMPLEMENTATION=narrow : no such"},
        ChoiceCase{"avx9000", "narrow", "=avx9000: no such implementation"}));

TEST(ImplementationChoiceOfThisProcessor, EverySupportedOneCanBeAskedForByName) {
    for (const Implementation& i : implementations()) {
        const auto choice = chooseImplementation(implementations(), i.name);
        if (i.supported()) {
            EXPECT_EQ(choice.implementation, &i) << i.name;
            EXPECT_EQ(choice.complaint, "") << i.name;
        } else {
            EXPECT_EQ(choice.implementation, &fastestImplementation()) << i.name;
            EXPECT_NE(choice.complaint.find(i.needs), std::string::npos) << choice.complaint;
        }
    }
}

} // namespace
} // namespace sorviken
