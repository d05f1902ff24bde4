// tools/LineEditor.h
// Line editing and a history for the interactive shell (run - on a
// terminal). The editing itself is portable and works on bytes: LineEdit
// takes one key at a time and says what to show. LineEditor reads the keys
// from a terminal in raw mode where the platform has one (POSIX termios);
// elsewhere, and when standard input is no terminal, it reads plain lines.
#ifndef ZARVO_TOOLS_LINEEDITOR_H
#define ZARVO_TOOLS_LINEEDITOR_H

#include <cstddef>
#include <string>
#include <vector>

namespace zarvo_tool {

// The keys the editor knows. Text is a byte to insert (UTF-8 sequences
// arrive byte by byte and are kept whole by the cursor moves).
enum class Key {
  None,  // a byte that is part of a longer sequence, or one to ignore
  Text,
  Enter,
  Left,
  Right,
  Home,
  End,
  Up,
  Down,  // history
  Backspace,
  Delete,
  KillToEnd,
  KillToStart,
  KillWord,
  EndOfInput,  // Ctrl-D: the end on an empty line, else Delete
  Cancel       // Ctrl-C: the line is dropped
};

// Turns the bytes a terminal sends into keys: control characters and the
// escape sequences of the arrow, Home, End and Delete keys (ESC [ ... and
// ESC O ...). Unknown sequences are swallowed whole.
class KeyDecoder {
 public:
  // The key that byte completes, or Key::None while a sequence goes on.
  Key Feed(unsigned char byte);
  // The byte of the last Key::Text.
  char TextByte() const { return Byte; }

 private:
  enum class State { Plain, Escape, Bracket, Letter } Now = State::Plain;
  std::string Parameters;  // of an ESC [ sequence
  char Byte = 0;
};

// One line being edited, with the history of the lines entered before.
class LineEdit {
 public:
  explicit LineEdit(std::vector<std::string>& history);

  enum class Outcome { Editing, Done, EndOfInput, Cancelled };
  // Applies a key (byte: the byte of a Key::Text).
  Outcome Apply(Key key, char byte = 0);

  // Back to an empty new line (after Ctrl-C).
  void Reset();

  const std::string& Text() const { return Line; }
  size_t Cursor() const { return At; }
  // What to write to the terminal to show prompt and line, the cursor in
  // its place: back to the start of the row, the prompt and the line,
  // the rest of the row cleared, the cursor moved back. In a row of width
  // columns (0: unknown, no limit) a longer line is shown as the part
  // that ends at the cursor, so that the row never wraps.
  std::string Render(const std::string& prompt, size_t width = 0) const;

 private:
  size_t PreviousStart(size_t at) const;  // of the character before at
  size_t NextStart(size_t at) const;      // of the character behind at
  void Recall(size_t index);

  std::vector<std::string>& History;
  size_t Shown;         // the history entry shown; History.size(): the new line
  std::string Pending;  // the new line while an older one is shown
  std::string Line;
  size_t At = 0;
};

// Reads lines from standard input with editing and history when it is a
// terminal that can be put in raw mode, else as plain lines.
class LineEditor {
 public:
  // Shows prompt and reads one line; false at the end of input. A line
  // entered is added to the history (not twice in a row, not when blank).
  bool ReadLine(const std::string& prompt, std::string& line);

 private:
  std::vector<std::string> History;
};

}  // namespace zarvo_tool

#endif  // ZARVO_TOOLS_LINEEDITOR_H
