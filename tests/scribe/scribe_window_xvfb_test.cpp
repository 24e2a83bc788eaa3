// The editor on a real X server: a sample opened, an error typed and marked where the checker
// names it, the change saved in the file's own bytes, and the question about unsaved changes.
#include "platform/posix/file_io.h"
#include "scribe/code_editor.h"
#include "scribe/live_check_driver.h"
#include "scribe/scribe_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace vantor::scribe {
namespace {

namespace fs = std::filesystem;

const fs::path kShots = VANTOR_SCREENSHOT_DIR;

void Screenshot(const char* name)
{
    fs::create_directories(kShots);
    QTest::qWait(200);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromStdString((kShots / name).string())));
}

// Waits for the check of the text as it now stands.
bool WaitForCheck(const ScribeWindow& window)
{
    return QTest::qWaitFor([&] { return !window.Checker()->Pending(); }, 60000);
}

// Answers the next message box with `button` once it is up.
void AnswerNextBox(QMessageBox::StandardButton button)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(button)->click();
            timer->deleteLater();
        }
    });
    timer->start(50);
}

// The menu command bound to `keys`, as the operator's shortcut reaches it.
void TriggerAction(QWidget& window, QKeySequence::StandardKey keys)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(keys)) {
            action->trigger();
            return;
        }
    ADD_FAILURE() << "no command for the shortcut";
}

class ScribeOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scribe-xvfb-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ / "panel.cnc";
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples/panel.cnc", path_);
        // The sample machine, whose parameters let the estimate end.
        const fs::path machine = folder_ / "root" / "Brackwell Shared" / "Vantor";
        fs::create_directories(machine);
        for (const char* name : {"SysData.ini", "HighData.ini"})
            fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "machine" / name, machine / name);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path path_;
};

TEST_F(ScribeOnXvfb, TypedErrorIsMarkedOnItsLineAndSavedInTheFilesBytes)
{
    ScribeWindow window{ReadCheckSettings((folder_ / "root").string())};
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(path_.string())));
    ASSERT_TRUE(WaitForCheck(window));
    EXPECT_TRUE(window.LastReport().boxes.empty());
    EXPECT_EQ(window.LastReport().holes, 21u);
    EXPECT_TRUE(window.Editor()->Marks().empty());
    ASSERT_TRUE(window.LastReport().machiningMs.has_value());
    Screenshot("scribe_sample.png");

    // The operator types a letter the dialect does not know at the end of line 5.
    CodeEditor* editor = window.Editor();
    editor->GoToLine(5);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, " Z5");
    ASSERT_TRUE(WaitForCheck(window));
    ASSERT_EQ(window.LastReport().boxes.size(), 1u);
    EXPECT_EQ(window.LastReport().boxes[0].caption, "代码错误 #2");
    EXPECT_EQ(editor->Marks().count(5), 1u);
    ASSERT_EQ(window.BoxList()->count(), 1);
    EXPECT_TRUE(window.BoxList()->item(0)->text().startsWith(QStringLiteral("行 5 ")));
    EXPECT_TRUE(window.isWindowModified());
    Screenshot("scribe_error_marked.png");

    // Saved as the file was: UTF-8 and LF, only the typed characters added.
    TriggerAction(window, QKeySequence::Save);
    std::string expected = ReadWholeFile(std::string(VANTOR_SOURCE_DIR) + "/examples/panel.cnc").value();
    expected.insert(expected.find("G1X250Y50L5") + 11, " Z5");
    EXPECT_EQ(ReadWholeFile(path_.string()), expected);
    EXPECT_FALSE(window.isWindowModified());

    // Undone, the line is clean again; closing now asks about the unsaved change.
    editor->undo();
    ASSERT_TRUE(WaitForCheck(window));
    EXPECT_TRUE(editor->Marks().empty());
    AnswerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(window.close()) << "cancelled: the window stays";
    AnswerNextBox(QMessageBox::Discard);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ReadWholeFile(path_.string()), expected) << "discarded changes are not written";
}

} // namespace
} // namespace vantor::scribe
