#pragma once

#include <QPlainTextEdit>
#include <QValidator>

namespace common {

// An editor whose text is 8-bit, as reports and plans are: a character outside
// Latin-1 becomes the "?" it would be stored as the moment it is typed,
// pasted, dropped or composed, so the screen, the saved file and the mail
// carry the same text, and undo has no other character to bring back. Text
// the program puts in comes from 8-bit files and needs no such turn.
class Latin1PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Paste, drop and the selection's middle click all come in here; a
    // clipboard without text (empty, left by a program that has closed, an
    // image or markup only) inserts nothing.
    void insertFromMimeData(const QMimeData* source) override;
};

// The same for a line edit, which hands every change of its text, however it
// was made, to its validator.
class Latin1Validator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace common
