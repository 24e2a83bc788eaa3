// Saving and reading the operator's files: links, owners, modes, read-only folders, read errors
// and the temporary files a killed save leaves.
#include "platform/posix/file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOperator = 65534;  // "nobody": an operator without special rights
constexpr uid_t kFirstSaver = 4242;  // the operator who made a shared file

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The marker stands for a file that is missing or cannot be read, so a test can compare it like
// any other text.
std::string ReadFile(const fs::path& path)
{
    return ReadWholeFile(path.string()).value_or("<unreadable>");
}

// The result of a save in a form that can be compared field by field and sent from a child
// process; step and error keep their empty values when the save succeeded.
struct SaveOutcome {
    bool saved = false;
    std::string step;
    int error = 0;
};

SaveOutcome OutcomeOf(const std::optional<FileWriteFailure>& failure)
{
    return failure ? SaveOutcome{false, failure->step, failure->error} : SaveOutcome{true, "", 0};
}

// A save by an operator without special rights. The superuser may write anywhere, so as root the
// save runs in a child that has become "nobody"; otherwise the test already runs without rights.
SaveOutcome SaveAsOperator(const fs::path& path, const std::string& text)
{
    if (!RunningAsRoot())
        return OutcomeOf(ReplaceFile(path.string(), text));
    int report[2];
    if (::pipe(report) != 0)
        return {false, "pipe", errno};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // The group has to go first: once the user is no longer root, setgid would be refused.
        if (::setgid(kOperator) != 0 || ::setuid(kOperator) != 0)
            ::_exit(2);
        const SaveOutcome outcome = OutcomeOf(ReplaceFile(path.string(), text));
        // The report is either "saved" or the step and the errno on two lines, such as "create the
        // temporary file", a newline and "13" for EACCES on Linux.
        const std::string line = outcome.saved ? "saved" : outcome.step + "\n" + std::to_string(outcome.error);
        [[maybe_unused]] const ssize_t written = ::write(report[1], line.data(), line.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string line;
    char buffer[256];
    // Reads until the child has exited and its end of the pipe is closed. The parent's own copy of
    // that end is closed above, or this loop would not finish.
    for (ssize_t got = 0; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (line == "saved")
        return {true, "", 0};
    const std::size_t newline = line.find('\n');
    // Without a newline the child ended before it could report, for example because it could not
    // become the operator. The text goes into step, so the row fails with a readable message.
    if (newline == std::string::npos)
        return {false, "child failed: " + line, 0};
    return {false, line.substr(0, newline), std::stoi(line.substr(newline + 1))};
}

// Looks at the names directly in the folder and not in its subfolders, so callers ask for each
// folder separately.
std::size_t TemporariesIn(const fs::path& folder)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".tmp.") != std::string::npos ? 1 : 0;
    return count;
}

enum class Layout {
    SymlinkToSharedFile,   // link/SysData.ini -> ../data/SysData.ini, a 0666 file
    SymlinkChain,          // link/a.ini -> b.ini -> /abs/data/SysData.ini
    DanglingSymlink,       // link/New.ini -> ../data/New.ini, which does not exist yet
    ReadOnlyFolder,        // data/ 0555 holding a 0666 file
    ReadOnlyFolderNoFile,  // data/ 0555 without the file
    AnotherOwnersFile,     // data/ 0777 holding a 0666 file of another operator
};

struct Arranged {
    fs::path saveAs;  // the path the program saves to
    fs::path file;    // the file that must end up holding the text
    fs::path link;    // empty when no link is involved
};

// Builds one layout under root and returns where to save and where the text must arrive. Order
// matters: the file is written before its folder turns read-only, since an ordinary user could not
// create it there afterwards.
Arranged Arrange(Layout layout, const fs::path& root)
{
    // The save may run as another user, who must be able to pass through root and create files in
    // both folders.
    fs::permissions(root, fs::perms::all);
    const fs::path data = root / "data";
    const fs::path links = root / "link";
    fs::create_directories(data);
    fs::create_directories(links);
    fs::permissions(data, fs::perms::all);
    fs::permissions(links, fs::perms::all);
    const fs::path file = data / "SysData.ini";
    // These two layouts are about a file that is not there yet.
    if (layout != Layout::DanglingSymlink && layout != Layout::ReadOnlyFolderNoFile) {
        WriteFile(file, "old parameters");
        fs::permissions(file, fs::perms(0666));
    }
    switch (layout) {
    case Layout::SymlinkToSharedFile:
        // A relative link is resolved from the folder that holds it, so this leads from link/ to
        // data/ whatever the working directory is.
        fs::create_symlink("../data/SysData.ini", links / "SysData.ini");
        return {links / "SysData.ini", file, links / "SysData.ini"};
    case Layout::SymlinkChain:
        fs::create_symlink(file, links / "b.ini");
        // The two links need different handling: "b.ini" has to be looked up in link/, while the
        // target of b.ini is a full path. Resolving only one step would end at b.ini and replace
        // that link.
        fs::create_symlink("b.ini", links / "a.ini");
        return {links / "a.ini", file, links / "a.ini"};
    case Layout::DanglingSymlink:
        fs::create_symlink("../data/New.ini", links / "New.ini");
        return {links / "New.ini", data / "New.ini", links / "New.ini"};
    case Layout::ReadOnlyFolder:
    case Layout::ReadOnlyFolderNoFile:
        // No temporary file can be created in a 0555 folder and nothing can be renamed into it,
        // but a 0666 file inside can still be opened and written.
        fs::permissions(data, fs::perms(0555));
        return {file, file, {}};
    case Layout::AnotherOwnersFile:
        // The folder lets the operator rename a new file over this one, but that file would then
        // belong to the operator, who cannot give it away. Keeping the owner therefore means
        // writing into the existing file.
        if (::chown(file.c_str(), kFirstSaver, kFirstSaver) != 0)
            ADD_FAILURE() << "cannot give the file away";
        return {file, file, {}};
    }
    return {};
}

TEST(FileReplacement, SavesKeepTheOperatorsFileThroughLinksAndReadOnlyFolders)
{
    struct Row {
        std::string name;
        Layout layout;
        bool saved;
        std::string failedStep;
        int failedWith;
        bool needsRoot;  // another operator's file can only be made by the superuser
    };
    const Row rows[] = {
        {"SymlinkToASharedFileStaysALink", Layout::SymlinkToSharedFile, true, "", 0, false},
        {"ChainOfRelativeAndAbsoluteLinks", Layout::SymlinkChain, true, "", 0, false},
        {"DanglingLinkGetsItsTargetMade", Layout::DanglingSymlink, true, "", 0, false},
        {"ReadOnlyFolderWritableFileIsWrittenInPlace", Layout::ReadOnlyFolder, true, "", 0, false},
        {"ReadOnlyFolderWithoutTheFileCannotCreateIt", Layout::ReadOnlyFolderNoFile, false,
         "create the temporary file", EACCES, false},
        {"AnotherOperatorsSharedFileKeepsItsOwner", Layout::AnotherOwnersFile, true, "", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && !RunningAsRoot()) {
            continue;  // nobody but the superuser can hand a file to another operator
        }
        TempDir dir;
        const Arranged arranged = Arrange(row.layout, dir.Path());
        struct stat before {};
        // Two layouts start without the file; they have no earlier owner or mode to compare, and
        // the block below is skipped for them.
        const bool existed = ::stat(arranged.file.c_str(), &before) == 0;

        const SaveOutcome outcome = SaveAsOperator(arranged.saveAs, "new parameters");

        EXPECT_EQ(outcome.saved, row.saved);
        EXPECT_EQ(outcome.step, row.failedStep);
        EXPECT_EQ(outcome.error, row.failedWith);
        // The one row that must fail has no file to begin with, so afterwards there must still be
        // none, not even an empty one.
        EXPECT_EQ(ReadFile(arranged.file), row.saved ? "new parameters" : "<unreadable>");
        // A rename onto the path the program saves to would put a plain file where the link was
        // and leave the shared file with its old text.
        if (!arranged.link.empty()) {
            EXPECT_TRUE(fs::is_symlink(arranged.link)) << "the link stays a link";
        }
        struct stat after {};
        if (existed && ::stat(arranged.file.c_str(), &after) == 0) {
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
        }
        // Both folders are checked, because a temporary file could be left beside the link as well
        // as beside its target.
        EXPECT_EQ(TemporariesIn(dir.Path() / "data"), 0u);
        EXPECT_EQ(TemporariesIn(dir.Path() / "link"), 0u);
    }
}

TEST(FileReplacement, TheSuperuserSavingAnotherOperatorsFileKeepsOwnerGroupAndMode)
{
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "only the superuser can make a file for another operator";
    }
    TempDir dir;
    const fs::path file = dir.Path() / "HighData.ini";
    WriteFile(file, "old");
    // The group number differs from the owner's, so a mix-up of the two would show.
    ASSERT_EQ(::chown(file.c_str(), kFirstSaver, kFirstSaver + 1), 0);
    fs::permissions(file, fs::perms(0640));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_FALSE(ReplaceFile(file.string(), "new").has_value());

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A rename brings in a new file, which starts with the saver's owner and group and a mode of
    // its own. The checks below hold only if all three are carried over to it; writing in place
    // would have kept them without any work.
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not written in place";
    EXPECT_EQ(after.st_uid, kFirstSaver);
    EXPECT_EQ(after.st_gid, kFirstSaver + 1);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(file), "new");
}

TEST(FileReading, TellsAMissingFileFromOneThatCannotBeRead)
{
    TempDir dir;
    // The table only composes paths; the folder and the file that two of the rows rely on are made
    // after it, before the loop.
    const struct {
        std::string name;
        fs::path path;
        int error;
    } rows[] = {
        {"Missing", dir.Path() / "SysData.ini", ENOENT},
        {"FolderMissing", dir.Path() / "none" / "SysData.ini", ENOENT},
        {"ReadFails", dir.Path() / "folder", EISDIR},  // opens, but every read fails
        {"PathThroughAFile", dir.Path() / "file" / "SysData.ini", ENOTDIR},
    };
    fs::create_directories(dir.Path() / "folder");
    WriteFile(dir.Path() / "file", "x");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts at a value that is no errno, so a read that fails without setting the error is
        // noticed.
        int error = -1;
        EXPECT_EQ(ReadWholeFile(row.path.string(), &error), std::nullopt);
        EXPECT_EQ(error, row.error);
    }
    int error = -1;
    EXPECT_EQ(ReadWholeFile((dir.Path() / "file").string(), &error), "x");
    // Success writes 0 over the -1 instead of leaving the variable alone.
    EXPECT_EQ(error, 0);
}

// A pid that belonged to a process which has ended: a child that exited at once.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child keeps its pid as a zombie and would still look like
    // an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(FileReplacement, StaleTemporariesOfEndedSavesAreRemovedAndNoOthers)
{
    TempDir dir;
    const fs::path file = dir.Path() / "SysData.ini";
    const std::string ended = std::to_string(EndedProcess());
    // The parent of the test process serves as a process that is still running and is not this
    // one.
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    // A temporary is named after its file, then ".tmp.", the pid of the saver and a number. Only a
    // name with all of these parts, for this very file and an ended pid, may go: "notapid" is no
    // pid, and the row that stops after the pid lacks the number.
    const struct {
        std::string name;
        bool removed;
    } rows[] = {
        {"SysData.ini.tmp." + ended + ".0", true},
        {"SysData.ini.tmp." + ended + ".17", true},
        {"SysData.ini.tmp." + running + ".3", false},  // a save still under way elsewhere
        {"SysData.ini.tmp." + own + ".1", false},      // one of this process's own
        {"SysData.ini.tmp.notapid.1", false},
        {"SysData.ini.tmp." + ended, false},
        {"HighData.ini.tmp." + ended + ".0", false},  // another file's
        {"SysData.ini.bak", false},
    };
    WriteFile(file, "parameters");
    for (const auto& row : rows)
        WriteFile(dir.Path() / row.name, "partial");

    // Two of the eight rows are marked as removed; the count must agree with what is gone from the
    // folder.
    EXPECT_EQ(RemoveStaleTemporaries(file.string()), 2u);

    for (const auto& row : rows)
        EXPECT_EQ(fs::exists(dir.Path() / row.name), !row.removed) << row.name;
    EXPECT_EQ(ReadFile(file), "parameters");
}

TEST(FileReplacement, StaleTemporariesAreLookedForBesideTheLinksTarget)
{
    TempDir dir;
    fs::create_directories(dir.Path() / "data");
    // data/SysData.ini itself is never made, so the search must work from the text of the link and
    // cannot rely on its target existing.
    fs::create_symlink("data/SysData.ini", dir.Path() / "SysData.ini");
    const fs::path stale = dir.Path() / "data" / ("SysData.ini.tmp." + std::to_string(EndedProcess()) + ".4");
    WriteFile(stale, "partial");

    EXPECT_EQ(RemoveStaleTemporaries((dir.Path() / "SysData.ini").string()), 1u);
    EXPECT_FALSE(fs::exists(stale));
}

} // namespace
} // namespace vantor
