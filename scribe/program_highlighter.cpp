// Colours of the program dialect: G and M codes, address letters and their values, '%', and the
// characters the language skips (comments, Chinese text) and the held bytes it never sees shown.
#include "scribe/program_highlighter.h"

#include "scribe/program_encoding.h"

namespace vantor::scribe {
namespace {

bool IsValueCharacter(QChar c) { return c.isDigit() || c == u'.' || c == u'-' || c == u'*'; }

bool IsCodeLetter(QChar c) { return c == u'G' || c == u'M'; }

// Letters that no statement accepts: the checker refuses a line holding one.
bool IsRefusedLetter(QChar c) { return c == u'C' || c == u'E' || c == u'W' || c == u'Z'; }

QChar Upper(QChar c) { return c.toLatin1() >= 'a' && c.toLatin1() <= 'z' ? c.toUpper() : c; }

} // namespace

CharacterRole RoleOf(QChar c, QChar current)
{
    if (IsHeldByte(c.unicode()))
        return CharacterRole::HeldByte;
    if (c == u' ' || c == u'\t')
        return CharacterRole::Blank;
    if (c.unicode() < 0x80 && c.isLetter()) {
        const QChar letter = Upper(c);
        if (IsRefusedLetter(letter))
            return CharacterRole::RefusedLetter;
        return IsCodeLetter(letter) ? CharacterRole::Code : CharacterRole::Letter;
    }
    if (IsValueCharacter(c))
        return IsCodeLetter(current) ? CharacterRole::Code : CharacterRole::Value;
    if (c == u'%')
        return CharacterRole::Percent;
    return CharacterRole::Skipped;
}

ProgramHighlighter::ProgramHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    code_.setForeground(QColor(20, 60, 200));
    code_.setFontWeight(QFont::Bold);
    letter_.setForeground(QColor(140, 40, 140));
    letter_.setFontWeight(QFont::Bold);
    refused_.setForeground(QColor(200, 0, 0));
    refused_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    refused_.setUnderlineColor(QColor(200, 0, 0));
    value_.setForeground(QColor(0, 110, 60));
    percent_.setForeground(QColor(200, 100, 0));
    percent_.setFontWeight(QFont::Bold);
    skipped_.setForeground(QColor(128, 128, 128));
    skipped_.setFontItalic(true);
    held_.setForeground(Qt::white);
    held_.setBackground(QColor(160, 60, 160));
}

QTextCharFormat ProgramHighlighter::FormatOf(CharacterRole role) const
{
    switch (role) {
    case CharacterRole::Code: return code_;
    case CharacterRole::Letter: return letter_;
    case CharacterRole::RefusedLetter: return refused_;
    case CharacterRole::Value: return value_;
    case CharacterRole::Percent: return percent_;
    case CharacterRole::Skipped: return skipped_;
    case CharacterRole::HeldByte: return held_;
    case CharacterRole::Blank: break;
    }
    return QTextCharFormat();
}

// Runs of one role get one format: a long program is coloured in one pass when it is opened.
void ProgramHighlighter::highlightBlock(const QString& text)
{
    QChar current;
    qsizetype runStart = 0;
    CharacterRole runRole = CharacterRole::Blank;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const CharacterRole role = i < text.size() ? RoleOf(text[i], current) : CharacterRole::Blank;
        if (i == text.size() || role != runRole) {
            if (runRole != CharacterRole::Blank)
                setFormat(static_cast<int>(runStart), static_cast<int>(i - runStart), FormatOf(runRole));
            runStart = i;
            runRole = role;
        }
        if (i < text.size() && text[i].unicode() < 0x80 && text[i].isLetter())
            current = Upper(text[i]);
    }
}

} // namespace vantor::scribe
