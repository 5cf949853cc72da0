/*
 * Checks the choice of a folder that no other user can get into: XDG_RUNTIME_DIR when it is fit,
 * otherwise a folder named after the application and the user id under a temporary root. The first
 * tests put single folders before whyNotPrivate(), which answers with an empty string or a reason.
 * The later ones call privateRuntimeDirectory() and look at its path and error, of which one is
 * empty in each case here. The fixture builds everything under a scratch folder and passes in its
 * own environment and temporary root, so the machine's real runtime folder plays no part.
 */
#include "RuntimeDirectory.h"

#include "ApplicationIdentity.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

namespace fs = std::filesystem;

// The environment the functions under test see: XDG_RUNTIME_DIR alone.
std::optional<std::string> runtimeVariable;
// An empty optional stands for an unset variable and gives null, while a variable set to "" gives
// an empty string. The fallback test needs both cases.
const char* testEnvironment(const char* name) {
    if (std::string(name) == "XDG_RUNTIME_DIR" && runtimeVariable) {
        return runtimeVariable->c_str();
    }
    return nullptr;
}

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask keeps
// the set-id and sticky bits beside the permissions, so a mode such as 01700 is not mistaken for
// 0700.
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class RuntimeDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        root_ = scratch_.path().toStdString();
        // The variable is global and would otherwise carry over from the test that ran before.
        runtimeVariable.reset();
    }

    // A folder under the scratch root with exactly `mode`.
    fs::path folder(const std::string& name, unsigned mode) {
        const fs::path path = root_ / name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        // mkdir's mode is reduced by the umask: with 022, a wish for 0777 would end as 0755. chmod
        // is not subject to it.
        EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
        return path;
    }

    fs::path temporaryRoot() {
        const fs::path path = root_ / "tmp";
        // Does nothing when the folder is already there, so the helpers can call this as often as
        // they like.
        fs::create_directories(path);
        return path;
    }

    // Works out the expected path, ending in "-1000" for user id 1000, and makes its parent but
    // not the folder itself. Tests can therefore ask whether the code under test created it.
    fs::path fallback() {
        return temporaryRoot() / (std::string(kApplicationId) + "-" + std::to_string(geteuid()));
    }

    // Deletes the whole tree when the fixture is destroyed.
    QTemporaryDir scratch_;
    fs::path root_;
};

TEST_F(RuntimeDirectoryTest, TellsAPrivateFolderFromOthers) {
    const fs::path right = folder("right", 0700);
    const fs::path groupCanEnter = folder("group", 0750);
    const fs::path everyone = folder("everyone", 0777);
    // The permission bits alone are those of a private folder. The extra sticky bit is enough for
    // a refusal, so the whole mode has to be 0700.
    const fs::path sticky = folder("sticky", 01700);
    const fs::path link = root_ / "link";
    fs::create_directory_symlink(right, link);
    const fs::path file = root_ / "file";
    // creat returns -1 on failure and closing that fails too, so the one check covers both calls.
    ASSERT_EQ(close(creat(file.c_str(), 0700)), 0);

    EXPECT_EQ(whyNotPrivate(right), "");
    EXPECT_NE(whyNotPrivate(groupCanEnter).find("mode 0750"), std::string::npos);
    EXPECT_NE(whyNotPrivate(everyone).find("mode 0777"), std::string::npos);
    EXPECT_NE(whyNotPrivate(sticky).find("mode 1700"), std::string::npos);
    EXPECT_NE(whyNotPrivate(link).find("symbolic link"), std::string::npos);
    EXPECT_NE(whyNotPrivate(file).find("not a folder"), std::string::npos);
    EXPECT_NE(whyNotPrivate(root_ / "missing").find("No such file"), std::string::npos);
}

TEST_F(RuntimeDirectoryTest, RefusesAFolderOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a folder owned by another user takes root (chown)";
    }
    const fs::path theirs = folder("theirs", 0700);
    // The mode stays 0700, which leaves the owner as the one thing wrong with the folder.
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_NE(whyNotPrivate(theirs).find("belongs to another user (uid 65534)"), std::string::npos);
}

TEST_F(RuntimeDirectoryTest, TakesAPrivateXdgRuntimeDir) {
    runtimeVariable = folder("runtime", 0700).string();
    const RuntimeDirectory found = privateRuntimeDirectory(testEnvironment, temporaryRoot());
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.path, *runtimeVariable);
    EXPECT_FALSE(fs::exists(fallback())) << "made a fallback folder it did not need";
}

TEST_F(RuntimeDirectoryTest, FallsBackToAFolderOfItsOwnWhenXdgRuntimeDirIsUnfit) {
    const fs::path linked = root_ / "linked-runtime";
    fs::create_directory_symlink(folder("real-runtime", 0700), linked);
    // The cases are unset, empty, relative, too open, a link to a folder that is itself private,
    // and missing. The first round creates the fallback and the other five find it there, so this
    // also shows that an existing private fallback is accepted again.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/runtime"),
          std::optional<std::string>(folder("open-runtime", 0755).string()),
          std::optional<std::string>(linked.string()),
          std::optional<std::string>((root_ / "missing").string())}) {
        runtimeVariable = value;
        const RuntimeDirectory found = privateRuntimeDirectory(testEnvironment, temporaryRoot());
        EXPECT_EQ(found.error, "") << value.value_or("(unset)");
        EXPECT_EQ(found.path, fallback()) << value.value_or("(unset)");
        EXPECT_EQ(modeOf(fallback()), 0700u);
    }
}

TEST_F(RuntimeDirectoryTest, RefusesAFallbackThatIsNotPrivateAndLeavesItAlone) {
    // The link's target is private, so a refusal must come from the link itself and not from where
    // it leads.
    const fs::path target = folder("elsewhere", 0700);
    const auto squat = [&](const std::string& how) {
        // Clears the previous round's entry. For a link this removes the link and leaves the
        // target folder in place.
        fs::remove_all(fallback());
        if (how == "open") {
            EXPECT_EQ(mkdir(fallback().c_str(), 0700), 0);
            EXPECT_EQ(chmod(fallback().c_str(), 0777), 0);
        } else if (how == "link") {
            fs::create_directory_symlink(target, fallback());
        } else if (how == "file") {
            EXPECT_EQ(close(creat(fallback().c_str(), 0600)), 0);
        }
    };
    for (const std::string how : {"open", "link", "file"}) {
        squat(how);
        const RuntimeDirectory found = privateRuntimeDirectory(testEnvironment, temporaryRoot());
        EXPECT_TRUE(found.path.empty()) << how;
        // With the variable unset, the message has to say why the fallback was needed, which path
        // was tried and that it was refused.
        EXPECT_NE(found.error.find("XDG_RUNTIME_DIR is not set"), std::string::npos) << found.error;
        EXPECT_NE(found.error.find(fallback().string()), std::string::npos) << found.error;
        EXPECT_NE(found.error.find("refusing to use it"), std::string::npos) << found.error;
    }
    // Never repaired: whoever made it may hold it open.
    squat("open");
    privateRuntimeDirectory(testEnvironment, temporaryRoot());
    EXPECT_EQ(modeOf(fallback()), 0777u);
}

TEST_F(RuntimeDirectoryTest, RefusesAFallbackOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a folder owned by another user takes root (chown)";
    }
    ASSERT_EQ(mkdir(fallback().c_str(), 0700), 0);
    ASSERT_EQ(chown(fallback().c_str(), 65534, 65534), 0);
    const RuntimeDirectory found = privateRuntimeDirectory(testEnvironment, temporaryRoot());
    EXPECT_TRUE(found.path.empty());
    EXPECT_NE(found.error.find("belongs to another user"), std::string::npos) << found.error;
}

} // namespace
} // namespace sorviken::desktop
