/*
 * Checks the table of direction options, the choice built up from the options given, and the texts
 * generated from the table. DirectionChoice takes row indexes, which rowOf looks up by meaning, so
 * the choice tests do not depend on the order of the table. The synopsis and help test does depend
 * on it.
 */
#include "DirectionOptions.h"

#include <gtest/gtest.h>

#include <set>

namespace sorviken {
namespace {

// The automatic flag is part of the key because --full and --auto share Direction::Full. A missing
// row fails the test and yields 0, which keeps the index usable.
std::size_t rowOf(Direction direction, bool automatic = false) {
    for (std::size_t row = 0; row < kDirectionOptions.size(); ++row) {
        if (kDirectionOptions[row].direction == direction &&
            kDirectionOptions[row].automatic == automatic) {
            return row;
        }
    }
    ADD_FAILURE() << "no option for " << directionName(direction);
    return 0;
}

TEST(DirectionOptions, EachOptionNamesADirectionOfItsOwn) {
    std::set<std::string_view> names;
    std::set<std::pair<Direction, bool>> directions;
    for (const DirectionOption& option : kDirectionOptions) {
        // insert reports false in second for a duplicate, so this fails on a repeated name.
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(directions.insert({option.direction, option.automatic}).second) << option.name;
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
    // A refused row sets the error, naming the first option and then the new one, and leaves the
    // earlier choice in force.
    EXPECT_FALSE(choice.take(rowOf(Direction::Full)));
    EXPECT_EQ(choice.error(), "only one direction can be given, but got --eng-rus and --full");
    EXPECT_EQ(choice.chosen(), Direction::EngRus);
    EXPECT_FALSE(choice.automatic());
}

TEST(DirectionOptions, TheAutomaticDirectionIsADirectionOfItsOwn) {
    // It falls back to --full's direction, yet the two contradict each other.
    DirectionChoice automatic;
    EXPECT_TRUE(automatic.take(rowOf(Direction::Full, true)));
    EXPECT_TRUE(automatic.take(rowOf(Direction::Full, true)));
    EXPECT_TRUE(automatic.automatic());
    EXPECT_FALSE(automatic.take(rowOf(Direction::Full)));
    EXPECT_EQ(automatic.error(), "only one direction can be given, but got --auto and --full");

    // The same conflict the other way round: the option taken first is kept and named first.
    DirectionChoice full;
    EXPECT_TRUE(full.take(rowOf(Direction::Full)));
    EXPECT_FALSE(full.take(rowOf(Direction::Full, true)));
    EXPECT_EQ(full.error(), "only one direction can be given, but got --full and --auto");
    EXPECT_FALSE(full.automatic());
}

TEST(DirectionOptions, SynopsisAndHelpListEveryOption) {
    EXPECT_EQ(directionSynopsis(), "--full | --eng-rus | --rus-eng | --auto");
    EXPECT_EQ(directionChoices("or"), "--full, --eng-rus, --rus-eng or --auto");
    // With an indent of 2 and a width of 12, --full takes columns 2 to 7 and four spaces follow,
    // so the description starts at column 12.
    const std::string help = directionHelp(2, 12);
    EXPECT_EQ(help.substr(0, help.find('\n')),
              "  --full    " + std::string(kDirectionOptions[0].description));
    // One newline per option means that each entry, the last included, ends its own line.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), long(kDirectionOptions.size()));
}

} // namespace
} // namespace sorviken
