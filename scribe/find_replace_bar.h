// Find and replace in the program text, as a bar under it (letters match in either case, as the
// language reads them).
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace vantor::scribe {

class FindReplaceBar : public QWidget {
public:
    FindReplaceBar(QPlainTextEdit* editor, QWidget* parent = nullptr);

    // Shows the bar with the selection (or the last search) ready to search for.
    void Open();

    // From the cursor on, wrapping once around the text; false when the text does not occur.
    bool FindNext(bool backward = false);
    // Replaces the match under the cursor, then finds the next one.
    void ReplaceOne();
    // Every occurrence, as one step of undo; returns how many.
    int ReplaceAll();

    QLineEdit* FindField() const { return find_; }
    QLineEdit* ReplaceField() const { return replace_; }

private:
    bool SelectionMatches() const;

    QPlainTextEdit* editor_;
    QLineEdit* find_;
    QLineEdit* replace_;
    QCheckBox* matchCase_;
};

} // namespace vantor::scribe
