// Find and replace in the program text, as a bar under it.
#include "scribe/find_replace_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace vantor::scribe {

// Drives the editor's own cursor as its search state: a hit of FindNext becomes the editor's
// selection, and ReplaceOne replaces that selection only if it still equals the search text.
// ReplaceAll does not depend on the cursor and walks the document from its start with cursors of
// its own. The buttons and the Enter key of the search field lead to these same methods, which
// read the fields and the case box afresh on each call.
FindReplaceBar::FindReplaceBar(QPlainTextEdit* editor, QWidget* parent)
    : QWidget(parent), editor_(editor), find_(new QLineEdit(this)), replace_(new QLineEdit(this)),
      matchCase_(new QCheckBox(QStringLiteral("区分大小写"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto button = [this](const QString& text, auto action) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    layout->addWidget(new QLabel(QStringLiteral("查找:"), this));
    layout->addWidget(find_, 2);
    layout->addWidget(button(QStringLiteral("下一个"), [this] { FindNext(); }));
    layout->addWidget(button(QStringLiteral("上一个"), [this] { FindNext(true); }));
    layout->addWidget(new QLabel(QStringLiteral("替换为:"), this));
    layout->addWidget(replace_, 2);
    layout->addWidget(button(QStringLiteral("替换"), [this] { ReplaceOne(); }));
    layout->addWidget(button(QStringLiteral("全部替换"), [this] { ReplaceAll(); }));
    layout->addWidget(matchCase_);
    layout->addWidget(button(QStringLiteral("关闭"), [this] { hide(); editor_->setFocus(); }));
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
}

void FindReplaceBar::Open()
{
    const QString selected = editor_->textCursor().selectedText();
    // A selection over several lines holds paragraph separators and could not be found, as a
    // search matches within one line; the last search text then stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        find_->setText(selected);
    show();
    find_->setFocus();
    find_->selectAll();
}

bool FindReplaceBar::FindNext(bool backward)
{
    const QString needle = find_->text();
    if (needle.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (matchCase_->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (editor_->find(needle, flags))
        return true;
    // Once around: from the other end of the text.
    const QTextCursor kept = editor_->textCursor();
    editor_->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
    if (editor_->find(needle, flags))
        return true;
    // The failed second search leaves the cursor at an end of the text, so the user's place and
    // selection are put back.
    editor_->setTextCursor(kept);
    return false;
}

bool FindReplaceBar::SelectionMatches() const
{
    const Qt::CaseSensitivity cs = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without the test for empty, an empty search text would equal an empty selection and
    // ReplaceOne would insert at the cursor.
    return !find_->text().isEmpty() && editor_->textCursor().selectedText().compare(find_->text(), cs) == 0;
}

void FindReplaceBar::ReplaceOne()
{
    // With no match selected yet, the first call only finds one. After an insertion the cursor
    // stands behind the new text, so the search goes on from there.
    if (SelectionMatches())
        editor_->textCursor().insertText(replace_->text());
    FindNext();
}

int FindReplaceBar::ReplaceAll()
{
    const QString needle = find_->text();
    if (needle.isEmpty())
        return 0;
    QTextDocument::FindFlags flags;
    if (matchCase_->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = editor_->document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    int count = 0;
    // Each search starts behind the inserted text and never wraps, so replacing "1" by "11" in
    // "G1" gives "G11" and a count of 1, not an endless loop.
    for (QTextCursor found = document->find(needle, 0, flags); !found.isNull();
         found = document->find(needle, found, flags)) {
        found.insertText(replace_->text());
        ++count;
    }
    edit.endEditBlock();
    return count;
}

} // namespace vantor::scribe
