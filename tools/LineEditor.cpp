// tools/LineEditor.cpp
#include "LineEditor.h"

#include <cstdio>

#include "HostPlatform.h"

namespace zarvo_tool {

// MARK: Keys

Key KeyDecoder::Feed(unsigned char byte) {
  // Now carries the position within an escape sequence from one call to the next, so a sequence
  // may arrive in any number of reads.
  switch (Now) {
    case State::Plain:
      switch (byte) {
        case '\r':
        case '\n':
          return Key::Enter;
        case 0x1B:
          Now = State::Escape;
          return Key::None;
        case 0x7F:
        case 0x08:
          return Key::Backspace;
        case 0x01:
          return Key::Home;  // Ctrl-A
        case 0x02:
          return Key::Left;  // Ctrl-B
        case 0x03:
          return Key::Cancel;  // Ctrl-C
        case 0x04:
          return Key::EndOfInput;  // Ctrl-D
        case 0x05:
          return Key::End;  // Ctrl-E
        case 0x06:
          return Key::Right;  // Ctrl-F
        case 0x0B:
          return Key::KillToEnd;  // Ctrl-K
        case 0x0E:
          return Key::Down;  // Ctrl-N
        case 0x10:
          return Key::Up;  // Ctrl-P
        case 0x15:
          return Key::KillToStart;  // Ctrl-U
        case 0x17:
          return Key::KillWord;  // Ctrl-W
        default:
          // Bytes from 0x80 up pass as text, so a two-byte UTF-8 character yields two Text keys.
          if (byte < 0x20) return Key::None;  // other control keys: ignored
          Byte = static_cast<char>(byte);
          return Key::Text;
      }
    case State::Escape:
      // A byte other than '[' or 'O' after ESC is dropped and decoding returns to Plain, so ESC x
      // inserts nothing.
      Now = byte == '['   ? State::Bracket
            : byte == 'O' ? State::Letter
                          : State::Plain;
      Parameters.clear();
      return Key::None;
    case State::Letter:  // ESC O x, as some terminals send the arrows
    case State::Bracket: {
      // ESC O takes no parameters, so its next byte ends it. In ESC [ 3 ~ the '3' is collected
      // here, and '~' (0x7E) falls outside the range and ends the sequence.
      if (Now == State::Bracket && byte >= 0x20 && byte < 0x40) {
        // Bytes past 16 are consumed but not stored, which bounds memory for an endless sequence.
        if (Parameters.size() < 16) Parameters += static_cast<char>(byte);
        return Key::None;  // parameters and intermediates go on
      }
      // Reset before the final byte is judged, so that an unknown sequence also ends here. Letters
      // ignore their parameters: ESC [ 1;5C is still Right.
      Now = State::Plain;
      switch (byte) {
        case 'A':
          return Key::Up;
        case 'B':
          return Key::Down;
        case 'C':
          return Key::Right;
        case 'D':
          return Key::Left;
        case 'H':
          return Key::Home;
        case 'F':
          return Key::End;
        case '~':
          if (Parameters == "1" || Parameters == "7") return Key::Home;
          if (Parameters == "4" || Parameters == "8") return Key::End;
          if (Parameters == "3") return Key::Delete;
          return Key::None;
        default:
          return Key::None;
      }
    }
  }
  return Key::None;
}

// MARK: Editing

// A byte that continues a UTF-8 sequence: the cursor never stops before it.
static bool Continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

LineEdit::LineEdit(std::vector<std::string>& history)
    : History(history), Shown(history.size()) {}

void LineEdit::Reset() {
  Shown = History.size();
  Pending.clear();
  Line.clear();
  At = 0;
}

size_t LineEdit::PreviousStart(size_t at) const {
  if (at == 0) return 0;
  // For "é" (C3 A9) with at 2, the step lands on A9 and the loop goes on to C3 at 0.
  --at;
  while (at > 0 && Continues(Line[at])) --at;
  return at;
}

size_t LineEdit::NextStart(size_t at) const {
  if (at >= Line.size()) return Line.size();
  ++at;
  while (at < Line.size() && Continues(Line[at])) ++at;
  return at;
}

void LineEdit::Recall(size_t index) {
  // Only the new line is saved. Changes to a recalled entry are lost on the next move, as History
  // is never written here. The index must not exceed History.size(), which the callers check.
  if (Shown == History.size()) Pending = Line;
  Shown = index;
  Line = Shown == History.size() ? Pending : History[Shown];
  At = Line.size();
}

LineEdit::Outcome LineEdit::Apply(Key key, char byte) {
  switch (key) {
    case Key::None:
      break;
    case Key::Text:
      Line.insert(At, 1, byte);
      ++At;
      break;
    case Key::Enter:
      return Outcome::Done;
    case Key::Left:
      At = PreviousStart(At);
      break;
    case Key::Right:
      At = NextStart(At);
      break;
    case Key::Home:
      At = 0;
      break;
    case Key::End:
      At = Line.size();
      break;
    case Key::Up:
      if (Shown > 0) Recall(Shown - 1);
      break;
    case Key::Down:
      if (Shown < History.size()) Recall(Shown + 1);
      break;
    case Key::Backspace: {
      const size_t start = PreviousStart(At);
      // At the start of the line PreviousStart answers 0, so nothing is erased.
      Line.erase(start, At - start);
      At = start;
      break;
    }
    case Key::EndOfInput:
      if (Line.empty()) return Outcome::EndOfInput;
      [[fallthrough]];  // Ctrl-D within a line deletes as Delete does
    case Key::Delete:
      // At the end of the line the length is 0 and the line stays as it is.
      Line.erase(At, NextStart(At) - At);
      break;
    case Key::KillToEnd:
      Line.erase(At);
      break;
    case Key::KillToStart:
      Line.erase(0, At);
      At = 0;
      break;
    case Key::KillWord: {
      // Blanks before the cursor go first, then the word: "ab cd  " with the cursor at the end
      // becomes "ab ".
      size_t start = At;
      while (start > 0 && Line[start - 1] == ' ') --start;
      while (start > 0 && Line[start - 1] != ' ') --start;
      Line.erase(start, At - start);
      At = start;
      break;
    }
    case Key::Cancel:
      return Outcome::Cancelled;
  }
  return Outcome::Editing;
}

// Columns taken by text: one per character (its first byte).
static size_t Columns(const std::string& text, size_t end) {
  size_t columns = 0;
  for (size_t i = 0; i < end; ++i) columns += Continues(text[i]) ? 0 : 1;
  return columns;
}

// The byte offset of character number index of text (its size past the
// last).
static size_t OffsetOf(const std::string& text, size_t index) {
  size_t at = 0;
  for (size_t seen = 0; at < text.size(); ++at) {
    // Only first bytes count as characters: index 1 in "éa" is offset 2.
    if (Continues(text[at])) continue;
    if (seen++ == index) return at;
  }
  return text.size();
}

std::string LineEdit::Render(const std::string& prompt, size_t width) const {
  const size_t promptColumns = Columns(prompt, prompt.size());
  // Columns for the line, one kept free for the cursor behind its end.
  const size_t room = width > promptColumns + 1 ? width - promptColumns - 1 : 0;
  size_t first = 0;  // the first character shown
  size_t last = Line.size();
  const size_t cursor = Columns(Line, At);
  // With width 20 and a prompt of 2 columns, room is 17. For a line of 30 characters and the
  // cursor at 25, first is 8, characters 8 to 24 are shown, and the cursor lands in column 19, the
  // last one counted from 0. A room of 0 turns clipping off.
  if (room > 0 && Columns(Line, Line.size()) > room) {
    first = cursor > room ? cursor - room : 0;
    last = OffsetOf(Line, first + room);
  }
  const size_t begin = OffsetOf(Line, first);
  std::string out =
      "\r" + prompt + Line.substr(begin, last - begin) + "\x1b[K\r";
  const size_t column = promptColumns + cursor - first;
  // Left out for column 0, because terminals take a count of 0 as 1 and would move the cursor
  // right.
  if (column > 0) out += "\x1b[" + std::to_string(column) + "C";
  return out;
}

// MARK: Reading lines

static bool ReadPlainLine(std::string& line) {
  line.clear();
  int c;
  while ((c = getc(stdin)) != EOF) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  // A last line without a line break still counts as a line; only an end with nothing read answers
  // false.
  return !line.empty();
}

bool LineEditor::ReadLine(const std::string& prompt, std::string& line) {
  const bool raw = EnterRawInput();
  fputs(prompt.c_str(), stdout);
  // The prompt has no line break, so without the flush it could stay in the buffer while the
  // program waits for input.
  fflush(stdout);
  if (!raw) return ReadPlainLine(line);
  KeyDecoder keys;
  // The edit refers to History itself, so entries must not be added before the loop ends: Shown
  // would no longer mean the new line.
  LineEdit edit(History);
  LineEdit::Outcome outcome = LineEdit::Outcome::Editing;
  while (outcome == LineEdit::Outcome::Editing) {
    const int byte = ReadInputByte();
    if (byte < 0) {
      // Input that ends within a line hands over what was typed; the next call then reports the
      // end.
      outcome = edit.Text().empty() ? LineEdit::Outcome::EndOfInput
                                    : LineEdit::Outcome::Done;
      break;
    }
    const Key key = keys.Feed(static_cast<unsigned char>(byte));
    outcome = edit.Apply(key, keys.TextByte());
    if (outcome == LineEdit::Outcome::Cancelled) {
      WriteOutput("^C\r\n");
      // Ctrl-C does not leave ReadLine: the edit starts afresh, and the redraw below shows the
      // prompt on the next row.
      edit.Reset();
      outcome = LineEdit::Outcome::Editing;
    }
    // Bytes inside an escape sequence give None and cause no redraw.
    if (key != Key::None && outcome == LineEdit::Outcome::Editing)
      WriteOutput(edit.Render(prompt, TerminalWidth()));
  }
  // The loop has no return of its own, so the terminal is restored on every normal way out, before
  // the caller prints anything.
  LeaveRawInput();
  if (outcome == LineEdit::Outcome::EndOfInput) return false;
  WriteOutput("\r\n");
  line = edit.Text();
  // Only the latest entry is compared, so A, B, A is kept as three entries. The empty() test must
  // come first, as back() needs an element.
  if (line.find_first_not_of(" \t") != std::string::npos &&
      (History.empty() || History.back() != line))
    History.push_back(line);
  return true;
}

}  // namespace zarvo_tool
