// Colours of the program dialect: G and M codes, address letters and their values, '%', and the
// characters the language skips (comments, Chinese text) and the held bytes it never sees shown.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace vantor::scribe {

// What a character of a program line is to the word reader.
enum class CharacterRole { Blank, Code, Letter, RefusedLetter, Value, Percent, Skipped, HeldByte };

// `current` is the letter of the word the character follows (0 before the first letter); a value
// character continues the word of that letter, whatever was skipped between.
CharacterRole RoleOf(QChar c, QChar current);

class ProgramHighlighter : public QSyntaxHighlighter {
public:
    explicit ProgramHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FormatOf(CharacterRole role) const;

    QTextCharFormat code_;
    QTextCharFormat letter_;
    QTextCharFormat refused_;
    QTextCharFormat value_;
    QTextCharFormat percent_;
    QTextCharFormat skipped_;
    QTextCharFormat held_;
};

} // namespace vantor::scribe
