// The interactive shell's line editing without a terminal: the bytes a
// terminal sends, decoded into keys and applied to a line with a history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineEditor.h"

using zarvo_tool::Key;
using zarvo_tool::KeyDecoder;
using zarvo_tool::LineEdit;

namespace {

// Feeds bytes as typed; answers the outcome of the last key.
LineEdit::Outcome Type(KeyDecoder& keys, LineEdit& edit,
                       const std::string& bytes) {
  LineEdit::Outcome outcome = LineEdit::Outcome::Editing;
  for (char byte : bytes) {
    const Key key = keys.Feed(static_cast<unsigned char>(byte));
    outcome = edit.Apply(key, keys.TextByte());
  }
  return outcome;
}

const std::string Left = "\x1b[D", Right = "\x1b[C", Up = "\x1b[A",
                  Down = "\x1b[B";

}  // namespace

TEST(LineEditor, EditingKeysChangeTheLineWhereTheCursorIs) {
  struct Case {
    const char* Name;
    std::string Typed;
    std::string Line;
    size_t Cursor;
  } cases[] = {
      {"plain text", "NextElement", "NextElement", 11},
      {"a slip mended with the arrows", "NextElemnt" + Left + Left + "e",
       "NextElement", 9},
      {"backspace", "abc\x7f", "ab", 2},
      {"backspace at the start", "ab\x01\x7f", "ab", 0},
      {"home then text (Ctrl-A)",
       "bc\x01"
       "a",
       "abc", 1},
      {"home and end as escape sequences", "bc\x1b[Ha\x1b[Fd", "abcd", 4},
      {"home and end as ESC O and as ESC [1~ / [4~", "b\x1bOHa\x1b[4~c\x1b[1~<",
       "<abc", 1},
      {"delete under the cursor", "abc" + Left + Left + "\x1b[3~", "ac", 1},
      {"Ctrl-D within a line deletes", "abc\x01\x04", "bc", 0},
      {"kill to the end (Ctrl-K)", "abc def" + Left + Left + Left + "\x0b",
       "abc ", 4},
      {"kill to the start (Ctrl-U)", "abc def" + Left + Left + Left + "\x15",
       "def", 0},
      {"kill a word (Ctrl-W)", "Set \"a\"  \x17", "Set ", 4},
      {"right stops at the end", "ab" + Right + Right, "ab", 2},
      {"left stops at the start", "ab" + Left + Left + Left + "x", "xab", 1},
      {"a UTF-8 character moves whole", "a\xC3\xA9" + Left + "b", "ab\xC3\xA9",
       2},
      {"backspace takes a UTF-8 character whole", "a\xE2\x82\xAC\x7f", "a", 1},
      {"an unknown sequence and control key are swallowed",
       "a\x1b[15~\x07"
       "b",
       "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> history;
    KeyDecoder keys;
    LineEdit edit(history);
    EXPECT_EQ(Type(keys, edit, c.Typed), LineEdit::Outcome::Editing);
    EXPECT_EQ(edit.Text(), c.Line);
    EXPECT_EQ(edit.Cursor(), c.Cursor);
  }
}

TEST(LineEditor, EnterEndsTheLineAndCtrlDOnAnEmptyLineEndsTheInput) {
  std::vector<std::string> history;
  KeyDecoder keys;
  LineEdit edit(history);
  EXPECT_EQ(Type(keys, edit, "quit\r"), LineEdit::Outcome::Done);
  EXPECT_EQ(edit.Text(), "quit");
  LineEdit empty(history);
  EXPECT_EQ(Type(keys, empty, "\x04"), LineEdit::Outcome::EndOfInput);
  LineEdit cancelled(history);
  EXPECT_EQ(Type(keys, cancelled, "abc\x03"), LineEdit::Outcome::Cancelled);
  cancelled.Reset();
  EXPECT_EQ(cancelled.Text(), "");
}

TEST(LineEditor, TheArrowsWalkTheHistoryAndKeepTheNewLine) {
  std::vector<std::string> history = {"first", "second"};
  KeyDecoder keys;
  LineEdit edit(history);
  Type(keys, edit, "new");
  Type(keys, edit, Up);
  EXPECT_EQ(edit.Text(), "second");
  EXPECT_EQ(edit.Cursor(), 6u);
  Type(keys, edit, Up + Up);  // stops at the oldest
  EXPECT_EQ(edit.Text(), "first");
  Type(keys, edit, Down);
  EXPECT_EQ(edit.Text(), "second");
  Type(keys, edit, Down + Down);  // back to the line being typed
  EXPECT_EQ(edit.Text(), "new");
  Type(keys, edit,
       "\x10"
       "!");  // Ctrl-P, then an edit of the recalled line
  EXPECT_EQ(edit.Text(), "second!");
  EXPECT_EQ(history[1], "second");  // the history itself is not edited
}

TEST(LineEditor, RenderShowsPromptAndLineWithTheCursorInPlace) {
  std::vector<std::string> history;
  KeyDecoder keys;
  LineEdit edit(history);
  Type(keys, edit, "a\xC3\xA9z" + Left);
  EXPECT_EQ(edit.Render("> "), "\r> a\xC3\xA9z\x1b[K\r\x1b[4C");
  LineEdit empty(history);
  EXPECT_EQ(empty.Render(""), "\r\x1b[K\r");
}

TEST(LineEditor, ALineWiderThanTheRowShowsThePartThatEndsAtTheCursor) {
  std::vector<std::string> history;
  KeyDecoder keys;
  LineEdit edit(history);
  Type(keys, edit, "abcdefgh");
  // "> " and 8 columns: the line fits a row of 11 with the cursor behind it.
  EXPECT_EQ(edit.Render("> ", 11), "\r> abcdefgh\x1b[K\r\x1b[10C");
  // A row of 8 shows 5 of them, the cursor one column behind the last.
  EXPECT_EQ(edit.Render("> ", 8), "\r> defgh\x1b[K\r\x1b[7C");
  Type(keys, edit, "\x01" + Right);  // back near the start: the start is shown
  EXPECT_EQ(edit.Render("> ", 8), "\r> abcde\x1b[K\r\x1b[3C");
  LineEdit wide(history);
  Type(keys, wide,
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // characters, not bytes
  EXPECT_EQ(wide.Render("", 3), "\r\xC3\xA9\xC3\xA9\x1b[K\r\x1b[2C");
}
