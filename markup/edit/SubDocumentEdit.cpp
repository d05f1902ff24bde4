// markup/edit/SubDocumentEdit.cpp
// Grafts parsed fragments into the document and replaces an element's
// content by parsed markup. A fragment is parsed
// by the document's own parser under a holder record, so its elements have
// records before the text changes; they are then moved to their document
// offsets and linked in. A fragment that could not be read in place the
// way it reads alone is refused before anything changes.
#include <cstring>
#include <string>
#include <vector>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditBuffer.h"
#include "markup/edit/MarkupChecks.h"
#include "markup/edit/Placement.h"
#include "markup/edit/SubDocumentEdit.h"

namespace zarvo {

namespace {

struct Fragment {
  std::string text;  // the fragment, behind `pad` leading blanks
  int32_t pad = 0;   // 1 when it is read as it reads past offset 0
  ElementIndex holder = 0;
  ElementIndex first = 0;  // first top-level element, 0 if none
  ElementIndex last = 0;
  bool failed = false;  // the parse met an error
};

// Parses markup under a new pseudo-record, the holder. pad: the fragment lands
// past offset 0, where "<?>" reads as a complete node. Throws on
// allocation failure with every record it took released.
void ParseFragment(EditView doc, const char* markup, bool pad, Fragment& f) {
  f.pad = pad ? 1 : 0;
  f.text = pad ? " " : "";
  f.text += markup;
  // Every element begins with "<": this many records never allocate.
  int64_t tags = 1;
  for (const char* p = markup; *p != '\0'; ++p) tags += *p == '<';
  doc.ReserveRecords(tags);
  MarkupScanner scanner(f.text.c_str(), 0, doc.Options());
  f.first = doc.ParseFragment(scanner, f.holder);
  f.failed = doc.Elements().Record(f.holder).HasParseFailed();
  f.last = doc.Elements().LastChild(f.holder);
}

// The names of the elements a fresh parse of the document holds open at
// offset `at` inside parent's content: parent and its ancestors, and at
// each of their levels the elements without end tag in front of `at`, which
// stay open until the end tag of the element holding them (or the end of
// the text).
std::vector<std::string> OpenNamesAt(DocumentView doc, ElementIndex parent,
                                     int32_t at) {
  std::vector<std::string> names;
  int32_t limit = at;
  for (ElementIndex level = parent;;
       level = doc.Elements().Record(level).Parent) {
    for (ElementIndex c = doc.Elements().Record(level).FirstChild;
         c != 0 && doc.Elements().StartOf(c) < limit;
         c = doc.Elements().Record(c).NextSibling)
      if (doc.Elements().Record(c).IsNotEnded())
        names.push_back(ClosingTagName(doc, c));
    if (level == 0) break;
    names.push_back(ClosingTagName(doc, level));
    limit = doc.Elements().StartOf(level);
  }
  return names;
}

// Whether the fragment, landing at offset `at` inside parent, reads in the
// document as it read alone. A fragment that parsed cleanly always does.
// After an error, it must not end inside an unterminated node (it would
// swallow the text behind it), nor leave an element unended that an end
// tag ahead of `from` would close. An end tag of its own that closed
// nothing is ignored in the document too, unless it names an element that
// a fresh parse holds open at `at` (letter case ignored under
// IgnoreNameCase): that element would be closed there.
//
// The fragment's own end tags are replayed against its records, as the
// parser met them. A parse cut short by memory exhaustion leaves start
// tags without records, or end tags unmatched that name an element still
// open; both are refused, since the index would miss what they make.
bool FitsInPlace(DocumentView doc, const Fragment& f, ElementIndex parent,
                 int32_t at, int32_t from) {
  if (!f.failed) return true;
  const char* text = f.text.c_str();
  // Before the fragment is grafted its records hold offsets into f.text.
  int32_t tailFrom = f.last != 0 ? doc.Elements().EndOf(f.last) : 0;
  if (EndsInsideNode(text, tailFrom, doc.Options())) return false;

  // The fragment's records follow the holder, in the order of their start
  // tags.
  ElementIndex next = f.holder + 1;
  std::vector<ElementIndex> open;
  std::vector<std::string> openNames;
  bool openAtLanding = false;
  std::vector<std::string> landing;
  MarkupScanner scanner(text, 0, doc.Options());
  MarkupNode node;
  for (;;) {
    int32_t kind = ScanNode(scanner, node);
    if (kind == NodeEnd) break;
    if (kind == NodeElement) {
      if (next >= doc.Elements().RecordsUsed() ||
          doc.Elements().StartOf(next) != node.Start)
        return false;
      if ((node.Flags & EmptyElementTag) == 0) {
        open.push_back(next);
        openNames.push_back(ClosingTagName(text, node.Start));
      }
      ++next;
    } else if (kind == NodeEndTag) {
      if (!ElementRecord::FitsEndTag(node.Length))
        continue;  // malformed markup to the parser, here and in place
      size_t owner = open.size();
      while (owner > 0) {
        const ElementIndex r = open[owner - 1];
        if (doc.Elements().Record(r).EndTagLength() != 0 &&
            doc.Elements().ContentEndOf(r) == node.Start)
          break;
        --owner;
      }
      if (owner > 0) {
        open.resize(owner - 1);
        openNames.resize(owner - 1);
        continue;
      }
      if (ClosesAny(scanner, openNames)) return false;
      if (!openAtLanding) {
        landing = OpenNamesAt(doc, parent, at);
        openAtLanding = true;
      }
      if (ClosesAny(scanner, landing)) return false;
    }
  }
  if (next != doc.Elements().RecordsUsed()) return false;

  std::vector<std::string> unended;
  for (ElementIndex e = f.holder + 1; e < doc.Elements().RecordsUsed(); ++e)
    if (doc.Elements().Record(e).IsNotEnded())
      unended.push_back(ClosingTagName(text, doc.Elements().StartOf(e)));
  return !EndTagWouldClose(doc, parent, from, unended);
}

void DropFragment(EditView doc, const Fragment& f) {
  doc.DropFragment(f.holder);
}

}  // namespace

bool SubDocumentEdit::PlaceSubDocument(const char* text, uint32_t flags) {
  if (text == nullptr) return false;
  const Target target = PlacementTarget(flags);
  if (target == Target::Child && doc_.Cursor().MainPosition() == 0)
    return false;
  if (!FitsDocument(static_cast<int64_t>(doc_.Text().Size()) +
                    static_cast<int64_t>(strlen(text)) + 4))
    return false;

  ElementIndex parent, previous;
  PlacementRequest request;
  request.flags = flags;
  ChooseReference(doc_, target, parent, previous, request);
  // Where the fragment lands does not depend on what it holds. Without
  // line breaks (after a parse error, or without elements) it may land
  // elsewhere; that plan is made once, when it is needed.
  PlacementPlan where = PlanWhere(doc_, parent, previous, request);
  if (!where.ok) return false;
  PlacementPlan wherePlain;
  bool plainPlanned = false;
  auto planPlain = [&]() -> PlacementPlan& {
    if ((request.flags & NoLineBreak) != 0) return where;
    if (!plainPlanned) {
      PlacementRequest plain = request;
      plain.flags |= NoLineBreak;
      wherePlain = PlanWhere(doc_, parent, previous, plain);
      plainPlanned = true;
    }
    return wherePlain;
  };
  // A fragment is parsed as it reads where it lands, at offset 0 or past
  // it; that differs only for a leading "<?>".
  if (StartsWithBarePi(text)) {
    const PlacementPlan& plain = planPlain();
    if (plain.ok && (where.offset > 0) != (plain.offset > 0)) return false;
  }

  // Markup placed right behind a node that runs on until its terminator (a
  // malformed tag, an unclosed comment) would be read as part of it. What
  // the fragment places there depends on its parse, so no follower is
  // assumed. An empty parent is opened inside its own start tag; there the
  // text from its content start to the end is read instead, so such a
  // placement is refused whenever the text ends inside a node.
  {
    int32_t from = parent != 0 ? doc_.Elements().ContentStartOf(parent) : 0;
    int32_t at = where.opensParent ? static_cast<int32_t>(MaxDocumentLength)
                                   : where.spliceAt;
    if (!JoinKeepsReading(doc_.ScannerAt(from).Text, from, at, nullptr,
                          doc_.Options()))
      return false;
  }

  Fragment f;
  ParseFragment(doc_, text, where.offset > 0, f);
  int32_t base = f.pad;
  bool wellFormed = false;
  PlacementPlan* plan = &where;
  try {
    if (!FitsInPlace(doc_, f, parent, where.spliceAt,
                     where.spliceAt + where.replaced)) {
      DropFragment(doc_, f);
      return false;
    }
    std::string own;
    if (f.first != 0 && !f.failed) {
      base = doc_.Elements().StartOf(f.first);
      own = f.text.substr(base, doc_.Elements().EndOf(f.last) - base);
      wellFormed = f.first == f.last;
    } else {
      own = f.text.substr(f.pad);
      plan = &planPlain();
    }
    if (!ComposePlacement(doc_, *plan, own)) {
      DropFragment(doc_, f);
      return false;
    }
    SpliceRequest splice = PlacementSplice(doc_, parent, *plan);
    splice.Grafts = f.holder;
    splice.GraftShift = plan->offset - base;
    // Throws only before it changes anything.
    doc_.Splice(splice);
  } catch (...) {
    DropFragment(doc_, f);
    throw;
  }

  doc_.Cursor().OnPlaced(target, f.first);
  return wellFormed;
}

bool SubDocumentEdit::ReplaceElementContent(const char* markup) {
  if (markup == nullptr) return false;
  if (doc_.Cursor().MainPosition() == 0 || doc_.Cursor().HasNode())
    return false;
  const ElementIndex m = doc_.Cursor().MainPosition();
  if (!FitsDocument(static_cast<int64_t>(doc_.Text().Size()) +
                    static_cast<int64_t>(strlen(markup)) + 4))
    return false;

  Fragment f;
  ParseFragment(doc_, markup, true, f);
  PlacementPlan plan;
  try {
    PlacementRequest request;
    request.flags = ReplaceAllContent | NoLineBreak;
    request.markup = f.text.substr(f.pad);
    plan = PlanPlacement(doc_, m, 0, request);
    if (!plan.ok || !FitsInPlace(doc_, f, m, doc_.Elements().ContentStartOf(m),
                                 doc_.Elements().ContentEndOf(m))) {
      DropFragment(doc_, f);
      return false;
    }
    doc_.ReserveText(static_cast<int64_t>(doc_.Text().Size()) - plan.replaced +
                     static_cast<int64_t>(plan.markup.size()));
  } catch (...) {
    DropFragment(doc_, f);
    throw;
  }

  // Reserved: the splice does not allocate. The whole content goes,
  // children and all, and the fragment takes its place.
  plan.previous = 0;
  SpliceRequest splice = PlacementSplice(doc_, m, plan);
  splice.ReleasesChildren = true;
  splice.Grafts = f.holder;
  splice.GraftShift = plan.offset - f.pad;
  doc_.Splice(splice);

  doc_.Cursor().OnPlaced(Target::Main, m);
  return !f.failed;
}

}  // namespace zarvo
