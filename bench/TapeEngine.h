// bench/TapeEngine.h
// The floor of a walk through the slots: a stand-in component behind the
// same interface that answers a walk from a tape of the module's own
// answers, recorded over the same document by the same host loop. Timed
// beside the module's walk, it shows what the slot calls and the copies
// into the caller's buffers cost when the engine has no work left: the
// difference is the engine's work per element.
//
// A tape holds one walk: every slot call in order, its arguments and its
// answer. Only the slots a walk makes are on it (RewindAll, NextElement,
// Descend, Ascend, GetElementName, GetAttributeNameAt, GetElementAttribute,
// GetElementText); any other slot answers 0 or the empty text and is
// reported as a stray call by the recorder and the checked player.
#ifndef ZARVO_BENCH_TAPEENGINE_H
#define ZARVO_BENCH_TAPEENGINE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "zarvo/zarvo_xml.h"

namespace zarvo_bench {

// One call: a text answer is Length characters at Texts[Text] (followed by
// a NUL there); any other answer is Value, with Text unused.
struct TapeEntry {
  uint32_t Text;
  int32_t Value;  // a text answer's length, or the slot's answer
};

struct Tape {
  std::vector<TapeEntry> Entries;
  std::vector<char>
      Texts;  // every text answer and name argument, each with its NUL
  // What the checked player compares each call with, one per entry: the
  // slot number, and its argument (GetAttributeNameAt's index, the offset
  // in Texts of GetElementAttribute's or NextElement's name, -1 for a null
  // name, 0 for slots without one) and the module's answer of a text slot.
  std::vector<uint8_t> Slots;
  std::vector<int64_t> Arguments;
  std::vector<int32_t> TextAnswers;
  std::string Fault;  // the first call the recorder could not record
};

// A component that forwards the walk's slots to `doc`, which it does not
// own, and records each call onto `tape`. Release ends the recording.
zarvo::IXmlDocument* NewTapeRecorder(zarvo::IXmlDocument* doc, Tape& tape);

// A component that replays `tape` (which must outlive it): RewindAll goes
// back to the first call after it, every other walk slot answers the next
// entry without looking at its arguments, and text answers are copied
// under the interface's rule (nothing for a null buffer or a length <= 0,
// the buffer untouched when the text and its NUL do not fit).
zarvo::IXmlDocument* NewTapePlayer(const Tape& tape);

// The same replay, checking every call against the recording: the slot,
// its argument, and that the walk makes exactly the calls of the tape.
// The first difference is written to `fault` (left empty when there is
// none) by the time of Release.
zarvo::IXmlDocument* NewCheckedTapePlayer(const Tape& tape, std::string& fault);

}  // namespace zarvo_bench

#endif
