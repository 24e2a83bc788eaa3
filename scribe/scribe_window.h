// The editor's window: the program text, the list of the check's boxes under it, the status bar
// with the check's verdict, hole count and machining time, and the file commands.
#pragma once

#include "scribe/check_box.h"
#include "scribe/check_settings.h"
#include "scribe/program_encoding.h"

#include <QMainWindow>

class QLabel;
class QListWidget;

namespace vantor::scribe {

class CodeEditor;
class FindReplaceBar;
class LiveCheckDriver;

class ScribeWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ScribeWindow(CheckSettings settings, QWidget* parent = nullptr);

    // Loads the file into the editor; a path that does not exist yet starts an empty buffer that
    // Save writes there. False, after telling the operator, when the file cannot be read.
    bool OpenFile(const QString& path);
    // Writes the text to the file (asking for a name first for an untitled buffer). False when
    // nothing was saved.
    bool Save();
    bool SaveAs();

    CodeEditor* Editor() const { return editor_; }
    LiveCheckDriver* Checker() const { return checker_; }
    QListWidget* BoxList() const { return boxList_; }
    const CheckReport& LastReport() const { return report_; }
    const QString& FilePath() const { return path_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    void OpenWithDialog();
    void GoToLineWithDialog();
    bool WriteTo(const QString& path);
    bool MaySetTextAside();
    void ShowReport(const CheckReport& report);
    void ShowCursorPosition();
    void UpdateTitle();

    CodeEditor* editor_;
    FindReplaceBar* findBar_;
    QListWidget* boxList_;
    LiveCheckDriver* checker_;
    QLabel* verdict_;
    QLabel* holes_;
    QLabel* time_;
    QLabel* position_;
    QLabel* format_;
    QString path_;
    TextFormat fileFormat_;
    CheckReport report_;
};

} // namespace vantor::scribe
