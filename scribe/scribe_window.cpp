// The editor's window: the program text, the list of the check's boxes under it, the status bar
// with the check's verdict, hole count and machining time, and the file commands.
#include "scribe/scribe_window.h"

#include "app/cycle_time_display.h"
#include "app/program_document.h"
#include "platform/posix/regular_file_reader.h"
#include "scribe/code_editor.h"
#include "scribe/editor_text.h"
#include "scribe/find_replace_bar.h"
#include "scribe/live_check_driver.h"
#include "scribe/program_highlighter.h"
#include "scribe/program_saving.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace vantor::scribe {
namespace {

const QString kProgramFilter = QStringLiteral("Vantor Files (*.cnc)");

QString FormatName(const TextFormat& format)
{
    const QString encoding = format.encoding == TextEncoding::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8");
    return encoding + (format.lineEnd == LineEnd::CrLf ? QStringLiteral("  CR LF") : QStringLiteral("  LF"));
}

QString BoxLine(const CheckBox& box)
{
    QString text = QString::fromStdString(box.text);
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QString line = box.line ? QString::number(*box.line) : QStringLiteral("—");
    return QStringLiteral("行 %1    %2    %3").arg(line, QString::fromStdString(box.caption), text.simplified());
}

QString ReadFailureText(const RegularFileRead& read)
{
    switch (read.status) {
    case RegularFileRead::Status::NotRegularFile: return QStringLiteral("不是普通文件");
    case RegularFileRead::Status::TooLarge: return QStringLiteral("文件太大");
    default: return QString::fromLocal8Bit(std::strerror(read.error != 0 ? read.error : EIO));
    }
}

} // namespace

ScribeWindow::ScribeWindow(CheckSettings settings, QWidget* parent)
    : QMainWindow(parent), editor_(new CodeEditor), findBar_(new FindReplaceBar(editor_)), boxList_(new QListWidget),
      checker_(new LiveCheckDriver(editor_, std::move(settings), this)), verdict_(new QLabel), holes_(new QLabel),
      time_(new QLabel), position_(new QLabel), format_(new QLabel)
{
    new ProgramHighlighter(editor_->document());
    auto* top = new QWidget;
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_);
    layout->addWidget(findBar_);
    findBar_->hide();
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(top);
    splitter->addWidget(boxList_);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    connect(boxList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (const QVariant line = item->data(Qt::UserRole); line.isValid())
            editor_->GoToLine(line.toInt());
    });
    connect(boxList_, &QListWidget::itemClicked, boxList_, &QListWidget::itemActivated);
    connect(checker_, &LiveCheckDriver::Started, this, [this] { verdict_->setText(QStringLiteral("检查中…")); });
    connect(checker_, &LiveCheckDriver::Checked, this, &ScribeWindow::ShowReport);
    connect(editor_->document(), &QTextDocument::modificationChanged, this, &QMainWindow::setWindowModified);
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &ScribeWindow::ShowCursorPosition);
    BuildMenus();
    BuildStatusBar();
    UpdateTitle();
    resize(1000, 720);
    checker_->CheckNow();
}

void ScribeWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("打开(&O)…"), QKeySequence::Open, this, &ScribeWindow::OpenWithDialog);
    file->addAction(QStringLiteral("保存(&S)"), QKeySequence::Save, this, &ScribeWindow::Save);
    file->addAction(QStringLiteral("另存为(&A)…"), QKeySequence::SaveAs, this, &ScribeWindow::SaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("退出(&X)"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    QAction* undo = edit->addAction(QStringLiteral("撤销(&U)"), QKeySequence::Undo, editor_, &QPlainTextEdit::undo);
    QAction* redo = edit->addAction(QStringLiteral("重做(&R)"), QKeySequence::Redo, editor_, &QPlainTextEdit::redo);
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(editor_, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(editor_, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    edit->addSeparator();
    edit->addAction(QStringLiteral("剪切(&T)"), QKeySequence::Cut, editor_, &QPlainTextEdit::cut);
    edit->addAction(QStringLiteral("复制(&C)"), QKeySequence::Copy, editor_, &QPlainTextEdit::copy);
    edit->addAction(QStringLiteral("粘贴(&P)"), QKeySequence::Paste, editor_, &QPlainTextEdit::paste);
    edit->addAction(QStringLiteral("全选(&L)"), QKeySequence::SelectAll, editor_, &QPlainTextEdit::selectAll);
    edit->addSeparator();
    edit->addAction(QStringLiteral("查找和替换(&F)…"), QKeySequence::Find, findBar_, &FindReplaceBar::Open);
    edit->addAction(QStringLiteral("查找下一个(&N)"), QKeySequence::FindNext, findBar_, [this] { findBar_->FindNext(); });
    edit->addAction(QStringLiteral("转到行(&G)…"), QKeySequence(QStringLiteral("Ctrl+G")), this,
                    &ScribeWindow::GoToLineWithDialog);

    QMenu* check = menuBar()->addMenu(QStringLiteral("检查(&C)"));
    check->addAction(QStringLiteral("立即检查(&K)"), QKeySequence(Qt::Key_F5), checker_, &LiveCheckDriver::CheckNow);
}

void ScribeWindow::BuildStatusBar()
{
    statusBar()->addWidget(verdict_, 1);
    for (QLabel* label : {holes_, time_, position_, format_})
        statusBar()->addPermanentWidget(label);
    format_->setText(FormatName(fileFormat_));
    ShowCursorPosition();
}

bool ScribeWindow::OpenFile(const QString& path)
{
    const std::string name = path.toStdString();
    RegularFileRead read = ReadRegularFile(name, kMaxProgramFileBytes);
    if (read.status == RegularFileRead::Status::CannotOpen && read.error == ENOENT) {
        read.status = RegularFileRead::Status::Read;  // a new file, written on the first save
        read.content.clear();
    }
    if (read.status != RegularFileRead::Status::Read) {
        QMessageBox::warning(this, QStringLiteral("Vantor Scribe"),
                             QStringLiteral("无法打开文件 %1:\n%2").arg(path, ReadFailureText(read)));
        return false;
    }
    const DecodedProgram decoded = DecodeProgram(read.content);
    fileFormat_ = decoded.format;
    path_ = QFileInfo(path).absoluteFilePath();
    checker_->SetFormat(fileFormat_);
    editor_->setPlainText(QString::fromStdString(decoded.text));
    editor_->document()->setModified(false);
    format_->setText(FormatName(fileFormat_));
    UpdateTitle();
    checker_->CheckNow();
    return true;
}

bool ScribeWindow::Save() { return path_.isEmpty() ? SaveAs() : WriteTo(path_); }

bool ScribeWindow::SaveAs()
{
    const QString start = path_.isEmpty() ? QString() : path_;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"), start, kProgramFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cnc");
    return WriteTo(QFileInfo(path).absoluteFilePath());
}

bool ScribeWindow::WriteTo(const QString& path)
{
    const std::optional<std::string> failure = SaveProgram(path.toStdString(), EditorText(*editor_->document()),
                                                           fileFormat_);
    if (failure) {
        QMessageBox::warning(this, QStringLiteral("Vantor Scribe"), QString::fromStdString(*failure));
        return false;
    }
    path_ = path;
    editor_->document()->setModified(false);
    UpdateTitle();
    statusBar()->showMessage(QStringLiteral("已保存 %1").arg(path_), 4000);
    return true;
}

// True when the text may be replaced or the window closed: unchanged, saved, or given up.
bool ScribeWindow::MaySetTextAside()
{
    if (!editor_->document()->isModified())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Vantor Scribe"), QStringLiteral("程序已修改,是否保存?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return Save();
    return answer == QMessageBox::Discard;
}

void ScribeWindow::OpenWithDialog()
{
    if (!MaySetTextAside())
        return;
    const QString folder = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), folder, kProgramFilter);
    if (!path.isEmpty())
        OpenFile(path);
}

void ScribeWindow::GoToLineWithDialog()
{
    bool ok = false;
    const int last = editor_->blockCount() - 1;
    const int line = QInputDialog::getInt(this, QStringLiteral("转到行"), QStringLiteral("行号 (0 - %1):").arg(last),
                                          editor_->textCursor().blockNumber(), 0, last, 1, &ok);
    if (ok)
        editor_->GoToLine(line);
}

void ScribeWindow::closeEvent(QCloseEvent* event)
{
    if (MaySetTextAside())
        event->accept();
    else
        event->ignore();
}

void ScribeWindow::ShowReport(const CheckReport& report)
{
    report_ = report;
    editor_->SetMarks(report.boxes);
    boxList_->clear();
    for (const CheckBox& box : report.boxes) {
        auto* item = new QListWidgetItem(BoxLine(box), boxList_);
        item->setToolTip(QString::fromStdString(box.caption + "\n" + box.text));
        item->setForeground(QColor(170, 0, 0));
        if (box.line)
            item->setData(Qt::UserRole, *box.line);
    }
    verdict_->setText(report.boxes.empty() ? QStringLiteral("检查通过")
                                           : QStringLiteral("%1 条错误提示").arg(report.boxes.size()));
    // A program with boxes is not what would be drilled: its count would mislead.
    holes_->setText(report.boxes.empty() ? QStringLiteral("孔数 %1").arg(report.holes) : QString());
    time_->setText(report.machiningMs ? QString::fromStdString("预计加工时间 " + DurationText(*report.machiningMs))
                                      : QString());
}

void ScribeWindow::ShowCursorPosition()
{
    const QTextCursor cursor = editor_->textCursor();
    position_->setText(QStringLiteral("行 %1  列 %2").arg(cursor.blockNumber()).arg(cursor.positionInBlock() + 1));
}

void ScribeWindow::UpdateTitle()
{
    const QString name = path_.isEmpty() ? QStringLiteral("未命名") : QFileInfo(path_).fileName();
    setWindowTitle(name + QStringLiteral("[*] - Vantor Scribe"));
}

} // namespace vantor::scribe
