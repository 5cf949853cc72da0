// The detection's own vector ways follow the conversion core's
// implementation: with one forced, none of them is wider than it names.

#include "VectorWidth.h"
#include "ByteClassMasks.h"
#include "Implementations.h"
#include "WordWriting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::detection {
namespace {

TEST(VectorWidth, EachImplementationNamesItsWidest) {
    EXPECT_EQ(widestVectorFor("avx512"), VectorWidth::Avx512);
    EXPECT_EQ(widestVectorFor("avx2"), VectorWidth::Avx2);
#if defined(__SSE2__)
    EXPECT_EQ(widestVectorFor("portable"), VectorWidth::Sse2);
#else
    EXPECT_EQ(widestVectorFor("portable"), VectorWidth::None);
#endif
    // Every implementation is one of them.
    for (const Implementation& implementation : implementations()) {
        const std::string_view name = implementation.name;
        EXPECT_TRUE(name == "avx512" || name == "avx2" || name == "portable") << name;
    }
}

// The ways chosen under each width, on whatever this processor has.
TEST(VectorWidth, NoWayChosenIsWiderThanAllowed) {
    for (const VectorWidth widest :
         {VectorWidth::None, VectorWidth::Sse2, VectorWidth::Avx2, VectorWidth::Avx512}) {
        const ByteClassifier classifier = byteClassifierFor(widest);
        EXPECT_LE(classifier.width, widest) << classifier.name;
        if (widest < VectorWidth::Avx512) {
            EXPECT_EQ(vectorWordWriterFor(widest), nullptr) << static_cast<int>(widest);
        }
    }
    EXPECT_STREQ(byteClassifierFor(VectorWidth::None).name, "one by one");
    // The widest allowed takes the fastest way the processor has.
    const std::vector<ByteClassifier> all = vectorByteClassifiers();
    if (!all.empty()) {
        EXPECT_STREQ(byteClassifierFor(VectorWidth::Avx512).name, all.front().name);
    }
}

// Run by CTest with SORVIKEN_IMPLEMENTATION set to each implementation in
// turn; without it, it holds the fastest one.
TEST(VectorWidthInUse, TheWaysInUseAreNoWiderThanTheImplementationInUse) {
    const char* requested = std::getenv(kImplementationVariable);
    const Implementation& inUse = implementationInUse();
    if (requested != nullptr && *requested != '\0' && std::string_view(requested) != inUse.name) {
        // This processor cannot run it.
        GTEST_SKIP() << chooseImplementation(implementations(), requested).complaint;
    }
    const VectorWidth widest = widestVectorFor(inUse.name);
    EXPECT_EQ(widestVectorInUse(), widest);
    EXPECT_LE(byteClassifierInUse().width, widest) << byteClassifierInUse().name;
    EXPECT_STREQ(byteClassifierInUse().name, byteClassifierFor(widest).name);
    EXPECT_EQ(vectorWordWriter(), vectorWordWriterFor(widest));
    if (widest < VectorWidth::Avx512) {
        EXPECT_EQ(vectorWordWriter(), nullptr);
    }
    // The classes found by the way in use are still the right ones.
    const std::string line = "ghbdtn привет\t--full /etc/passwd ёЁ " + std::string(70, 'x');
    ByteClassMasks got;
    ByteClassMasks expected;
    classifyBytes(line, got);
    classifyBytesOneByOne(line, expected);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t b = 0; b < got.size(); ++b) {
        EXPECT_EQ(got[b].space, expected[b].space) << b;
        EXPECT_EQ(got[b].word, expected[b].word) << b;
        EXPECT_EQ(got[b].latin, expected[b].latin) << b;
        EXPECT_EQ(got[b].russianSecond, expected[b].russianSecond) << b;
    }
}

} // namespace
} // namespace sorviken::detection
