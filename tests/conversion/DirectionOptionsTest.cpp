#include "DirectionOptions.h"

#include <gtest/gtest.h>

#include <set>

namespace sorviken {
namespace {

std::size_t rowOf(Direction direction) {
    for (std::size_t row = 0; row < kDirectionOptions.size(); ++row) {
        if (kDirectionOptions[row].direction == direction) {
            return row;
        }
    }
    ADD_FAILURE() << "no option for " << directionName(direction);
    return 0;
}

TEST(DirectionOptions, EachOptionNamesADirectionOfItsOwn) {
    std::set<std::string_view> names;
    std::set<Direction> directions;
    for (const DirectionOption& option : kDirectionOptions) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(directions.insert(option.direction).second) << option.name;
        EXPECT_NE(option.direction, Direction::None) << option.name;
        EXPECT_FALSE(option.description.empty()) << option.name;
    }
}

TEST(DirectionOptions, TheSameDirectionAgainIsTakenAndAnotherIsRefused) {
    DirectionChoice choice;
    EXPECT_FALSE(choice.chosen());
    EXPECT_TRUE(choice.take(rowOf(Direction::EngRus)));
    EXPECT_TRUE(choice.take(rowOf(Direction::EngRus)));
    EXPECT_EQ(choice.chosen(), Direction::EngRus);
    EXPECT_FALSE(choice.take(rowOf(Direction::Full)));
    EXPECT_EQ(choice.error(), "only one direction can be given, but got --eng-rus and --full");
    EXPECT_EQ(choice.chosen(), Direction::EngRus);
}

TEST(DirectionOptions, SynopsisAndHelpListEveryOption) {
    EXPECT_EQ(directionSynopsis(), "--full | --eng-rus | --rus-eng");
    EXPECT_EQ(directionChoices("or"), "--full, --eng-rus or --rus-eng");
    const std::string help = directionHelp(2, 12);
    EXPECT_EQ(help.substr(0, help.find('\n')),
              "  --full    " + std::string(kDirectionOptions[0].description));
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), long(kDirectionOptions.size()));
}

} // namespace
} // namespace sorviken
