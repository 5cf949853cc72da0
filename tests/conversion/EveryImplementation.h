#pragma once

// Tests that run over every implementation of the conversion and every
// direction. An implementation this processor cannot run is skipped, and
// the skip says why.

#include "Direction.h"
#include "Implementations.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace sorviken {

struct Way {
    Direction direction;
    const Implementation* implementation;
};

// "EngRus_avx2": readable in test names and in failure messages.
inline std::string wayName(const Way& way) {
    return std::string(directionName(way.direction)) + "_" + way.implementation->name;
}

inline void PrintTo(const Way& way, std::ostream* out) {
    *out << wayName(way);
}

inline std::vector<Way> everyWay() {
    std::vector<Way> ways;
    for (const Implementation& i : implementations()) {
        for (Direction d : kAllDirections) {
            ways.push_back({d, &i});
        }
    }
    return ways;
}

class EveryWay : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        const Implementation& i = *GetParam().implementation;
        if (!i.supported()) {
            GTEST_SKIP() << "this processor has no " << i.needs << ", which " << i.name << " needs";
        }
    }

    Direction direction() const { return GetParam().direction; }
    const Implementation& implementation() const { return *GetParam().implementation; }
};

#define SORVIKEN_EVERY_WAY(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Ways, Suite, ::testing::ValuesIn(everyWay()),                                              \
        [](const ::testing::TestParamInfo<Way>& info) { return wayName(info.param); })

} // namespace sorviken
