// A throw-away data root with the folders an installation creates.
#pragma once

#include "config/data_files.h"
#include "platform/posix/file_io.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor {

class TempDataRoot {
public:
    TempDataRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "Brackwell Shared" / "Vantor");
    }
    ~TempDataRoot() { std::filesystem::remove_all(root_); }

    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    std::string Root() const { return root_.string(); }
    // Everything in the product folder, to catch stray temporary files.
    std::size_t FilesInProductFolder() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(root_ / "Brackwell Shared" / "Vantor"))
            ++count;
        return count;
    }

private:
    std::filesystem::path root_;
};

// The data-file services bound to a prompter and terminator that a test can inspect.
struct DataFilesFixture {
    TempDataRoot dir;
    RecordingPrompter prompter;
    RecordingTerminator terminator;
    DataFiles files{dir.Root(), prompter, terminator};

    // A root whose folders were never installed.
    DataFiles Uninstalled() { return DataFiles{dir.Root() + "/missing", prompter, terminator}; }
};

// The prompter showed exactly one box, this one.
inline void ExpectOnlyMessage(const RecordingPrompter& prompter, const std::string& text,
                              const std::string& caption, MessageIcon icon)
{
    const auto messages = prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text);
    EXPECT_EQ(messages[0].caption, caption);
    EXPECT_EQ(messages[0].icon, icon);
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(WriteFileAtomically(path, text));
}

inline std::string ReadTextFile(const std::string& path)
{
    return ReadWholeFile(path).value_or("<missing>");
}

} // namespace vantor
