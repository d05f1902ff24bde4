// markup/edit/Insertion.cpp
// Puts new markup into the document: where it goes relative to a parent
// and a sibling, the CR LF line breaks around it, and the opening of an
// empty parent into a start and end tag pair (Insertion, and the
// placement of Placement.h). The text and the index change in one splice
// request (PlacementSplice, EditView::Splice).
#include <algorithm>
#include <cstring>

#include "markup/core/EditView.h"
#include "markup/core/MarkupDocument.h"
#include "markup/edit/EditMarkup.h"
#include "markup/edit/EditBuffer.h"
#include "markup/edit/MarkupChecks.h"
#include "markup/edit/Insertion.h"
#include "markup/edit/Placement.h"
#include "markup/core/EntityEscaping.h"

namespace zarvo {

// MARK: Placement

namespace {

// The content markup is placed into: the parent's, which at the document
// level ends where the markup ends. A NUL that a loaded file held, and
// everything behind it, stay behind every edit.
TextSpan PlacementContent(DocumentView doc, ElementIndex parent) {
  if (parent == 0) return TextSpan{0, doc.Text().MarkupEnd()};
  return doc.Elements().ContentOf(parent);
}

// MARK: Line breaks that fit the document (FitLineBreaks)

// The document's own line break: its first one; CR LF when it has none.
// The text keeps where that one stands, so this costs no scan.
std::string DocumentLineBreak(DocumentView doc) {
  const int32_t at = doc.Text().FirstLineBreak();
  if (at < 0) return "\r\n";
  if (doc.Text().At(at) == '\n') return "\n";
  return at + 1 < doc.Text().MarkupEnd() && doc.Text().At(at + 1) == '\n'
             ? "\r\n"
             : "\r";
}

// The indentation of the line on which offset stands: the spaces and tabs
// in front of it when a line break (or the start of the text) comes before
// them, else "" (offset is not the first thing on its line).
std::string LineIndent(DocumentView doc, int32_t offset) {
  int32_t from = offset;
  while (from > 0 &&
         (doc.Text().At(from - 1) == ' ' || doc.Text().At(from - 1) == '\t'))
    --from;
  if (from > 0 && doc.Text().At(from - 1) != '\n' &&
      doc.Text().At(from - 1) != '\r')
    return std::string();
  return doc.Text().Copy(from, offset - from);
}

// One step of indentation: what the parent adds to its own parent's
// indentation; else the first indentation in the document's first 4 KiB;
// else two spaces.
std::string IndentStep(DocumentView doc, ElementIndex parent,
                       const std::string& parentIndent) {
  const ElementIndex grand = doc.Elements().Record(parent).Parent;
  if (grand != 0) {
    std::string outer = LineIndent(doc, doc.Elements().StartOf(grand));
    if (parentIndent.size() > outer.size() &&
        parentIndent.compare(0, outer.size(), outer) == 0)
      return parentIndent.substr(outer.size());
  }
  std::string_view head =
      doc.Text().View(0, std::min(4096, doc.Text().MarkupEnd()));
  for (size_t at = head.find('\n'); at != std::string_view::npos;
       at = head.find('\n', at + 1)) {
    size_t end = head.find_first_not_of(" \t", at + 1);
    if (end == std::string_view::npos) break;
    if (end > at + 1 && head[end] != '\r' && head[end] != '\n')
      return head[at + 1] == '\t'
                 ? "\t"
                 : std::string(head.substr(at + 1, end - at - 1));
  }
  return "  ";
}

// Where markup goes and the line break and indentation around it, when
// the layout follows the document.
struct FittedLayout {
  int32_t at = 0;      // splice offset (unused for an empty parent)
  std::string before;  // in front of the markup
  std::string after;   // behind it
};

// The layout for markup placed at offset (as chosen without skipping
// blanks) relative to reference, the element the placement is relative to
// before the cursor's adjustment (0: none).
FittedLayout FitLayout(DocumentView doc, ElementIndex parent,
                       ElementIndex reference, const PlacementRequest& request,
                       int32_t offset, bool empty, bool contentless) {
  FittedLayout layout;
  const std::string eol = DocumentLineBreak(doc);
  const TextSpan content = PlacementContent(doc, parent);
  bool before = (request.flags & InsertBefore) != 0;
  const std::string parentIndent =
      parent != 0 ? LineIndent(doc, doc.Elements().StartOf(parent))
                  : std::string();
  auto childIndent = [&] {
    return parent != 0 ? parentIndent + IndentStep(doc, parent, parentIndent)
                       : std::string();
  };
  if (empty || contentless) {
    // The first child, on a line of its own; the end tag under the start tag.
    layout.at = content.Offset;
    layout.before = eol + childIndent();
    layout.after = eol + parentIndent;
    return layout;
  }
  int32_t referenceStart = -1;
  if (request.length != 0) {
    referenceStart = request.offset;
    std::string_view node = doc.Text().View(request.offset, request.length);
    if (node.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      // Blanks have no line of their own: the markup goes in front of the
      // tag behind them, or, when they end the content, as the last child.
      offset = request.offset + request.length;
      referenceStart = offset < content.End() ? offset : -1;
      before = true;
    }
  } else if (reference != 0) {
    referenceStart = doc.Elements().StartOf(reference);
  } else if (before) {
    // The first node of the content that is a tag, behind leading blanks.
    int32_t next = BlanksToNextTag(doc.ScannerAt(offset).Text, offset);
    if (next < content.End()) referenceStart = offset = next;
  }
  if (referenceStart >= 0) {
    // In front of the reference, which keeps its line and indentation; or
    // behind it, on a new line indented as the reference's line.
    layout.at = offset;
    (before ? layout.after : layout.before) =
        eol + LineIndent(doc, referenceStart);
    return layout;
  }
  // The last child: on a new line in front of the blanks that put the end
  // tag on its own line, indented as the last child or as a first child.
  const ElementIndex last = doc.Elements().LastChild(parent);
  layout.at = content.End();
  layout.before =
      eol + (last != 0 ? LineIndent(doc, doc.Elements().StartOf(last))
                       : childIndent());
  const int32_t floor = last != 0 ? doc.Elements().EndOf(last) : content.Offset;
  int32_t from = content.End();
  bool lineBreak = false;
  while (from > floor && IsBlank(doc.Text().At(from - 1))) {
    --from;
    lineBreak =
        lineBreak || doc.Text().At(from) == '\n' || doc.Text().At(from) == '\r';
  }
  // Blanks at the very end of the text may belong to a node left open.
  if (lineBreak &&
      !(content.End() == doc.Text().MarkupEnd() && DocumentEndsInsideNode(doc)))
    layout.at = from;
  return layout;
}

// How a placement request places its markup under its parent.
struct WhereShape {
  bool before;       // InsertBefore
  bool replaceAll;   // ReplaceAllContent
  bool noBreak;      // NoLineBreak
  bool empty;        // the parent is an element that covers its tags alone
  bool contentless;  // the parent is an element with no content
  bool fitted;       // the line breaks follow the document
};

WhereShape ShapeOf(DocumentView doc, ElementIndex parent,
                   const PlacementRequest& request) {
  const ElementRecord& p = doc.Elements().Record(parent);
  const uint32_t flags = request.flags;
  WhereShape w;
  w.before = (flags & InsertBefore) != 0;
  w.replaceAll = (flags & ReplaceAllContent) != 0;
  w.noBreak = (flags & NoLineBreak) != 0;
  w.empty = parent != 0 && p.IsEmpty();
  w.contentless = parent != 0 && p.ContentLength() == 0;
  w.fitted =
      !w.noBreak && !w.replaceAll && (doc.Options() & FitLineBreaks) != 0;
  return w;
}

// Where the markup goes before blanks are skipped and line breaks added:
// at the request's node, at previous, or at the start or end of content.
int32_t FirstOffset(DocumentView doc, ElementIndex parent,
                    ElementIndex previous, const PlacementRequest& request,
                    const TextSpan& content, const WhereShape& w) {
  if (request.length != 0)
    return w.before ? request.offset : request.offset + request.length;
  if (previous != 0)
    return w.before ? doc.Elements().StartOf(previous)
                    : doc.Elements().EndOf(previous);
  if (w.empty) {
    // Behind the ">" of a start tag alone, or on the ">" of "/>".
    return doc.Elements().Record(parent).IsNotEnded() ? content.Offset
                                                      : content.Offset - 1;
  }
  if (w.before || w.replaceAll) return content.Offset;
  return content.End();
}

// The element a new record is linked behind (0: first child), placing
// relative to previous (0: first or last by the flags).
ElementIndex LinkedBehind(DocumentView doc, ElementIndex parent,
                          ElementIndex previous,
                          const PlacementRequest& request,
                          const WhereShape& w) {
  if (request.length == 0) {
    if (w.before && previous != 0) {
      previous = doc.Elements().PreviousSibling(previous);
    } else if (!w.before && previous == 0) {
      previous = doc.Elements().LastChild(parent);
    }
  }
  return previous;
}

// Fills in the splice of the plan and what is written around the markup;
// false when an empty parent's end tag would be too long to index.
bool PlanSplice(DocumentView doc, ElementIndex parent, const TextSpan& content,
                const WhereShape& w, const FittedLayout& layout, int32_t offset,
                PlacementPlan& plan) {
  if (w.empty) {
    // The existing ">" closes the new end tag.
    std::string name = ClosingTagName(doc, parent);
    if (!ElementRecord::FitsEndTag(static_cast<int64_t>(name.size()) + 3))
      return false;
    plan.before = w.fitted ? ">" + layout.before : w.noBreak ? ">" : ">\r\n";
    plan.after += "</" + name;
    plan.opensParent = true;
    plan.parentEndTag = static_cast<uint32_t>(name.size() + 3);
    if (doc.Elements().Record(parent).IsNotEnded()) {
      plan.spliceAt = doc.Elements().EndOf(parent) - 1;
      plan.replaced = 0;
    } else {
      plan.spliceAt = doc.Elements().EndOf(parent) - 2;  // the "/" of "/>"
      plan.replaced = 1;
      plan.shortensStartTag = true;
    }
  } else if (w.replaceAll) {
    plan.spliceAt = content.Offset;
    plan.replaced = content.Length;
  } else if (w.fitted) {
    plan.before = layout.before;
    plan.spliceAt = layout.at;
  } else if (w.contentless) {
    if (!w.noBreak) plan.before = "\r\n";
    plan.spliceAt = content.Offset;
  } else {
    plan.spliceAt = offset;
  }
  return true;
}

// Whether markup spliced as planned keeps every node around it as it reads.
bool SpliceKeepsNodes(DocumentView doc, const PlacementPlan& plan) {
  // Markup behind a node that the end of the markup cut off would become
  // part of that node.
  if (plan.replaced == 0 && plan.spliceAt == doc.Text().MarkupEnd() &&
      DocumentEndsInsideNode(doc))
    return false;
  // A "<?>" moved away from offset 0 would turn into a complete node and
  // re-cut the text behind it.
  if (plan.spliceAt == 0 && StartsWithBarePi(doc.ScannerAt(0).Text))
    return false;
  return true;
}

}  // namespace

PlacementPlan PlanWhere(DocumentView doc, ElementIndex parent,
                        ElementIndex previous,
                        const PlacementRequest& request) {
  PlacementPlan plan;
  const TextSpan content = PlacementContent(doc, parent);
  const WhereShape w = ShapeOf(doc, parent, request);
  int32_t offset = FirstOffset(doc, parent, previous, request, content, w);

  FittedLayout layout;
  if (w.fitted)
    layout = FitLayout(doc, parent, previous, request, offset, w.empty,
                       w.contentless);
  // Blanks up to the next tag stay in front of the new markup, so the
  // indentation before the following tag is kept and the new line break
  // goes between the new markup and that tag.
  if (!w.noBreak && !w.replaceAll && !w.empty && !w.fitted) {
    offset = BlanksToNextTag(doc.ScannerAt(offset).Text, offset);
  }

  plan.previous = LinkedBehind(doc, parent, previous, request, w);

  if (w.fitted) {
    offset = (w.empty ? offset : layout.at) +
             static_cast<int32_t>(layout.before.size());
    plan.after = layout.after;
  } else if (!w.noBreak) {
    if (w.empty || w.contentless) offset += 2;
    plan.after = "\r\n";
  }

  if (!PlanSplice(doc, parent, content, w, layout, offset, plan)) return plan;
  if (!SpliceKeepsNodes(doc, plan)) return plan;

  plan.offset = offset;
  plan.ok = true;
  return plan;
}

bool ComposePlacement(DocumentView doc, PlacementPlan& plan,
                      const std::string& own) {
  return ComposePlacementWith(doc, plan, own.size(), [&](char* out) {
    if (!own.empty()) memcpy(out, own.data(), own.size());
  });
}

PlacementPlan PlanPlacement(DocumentView doc, ElementIndex parent,
                            ElementIndex previous,
                            const PlacementRequest& request) {
  PlacementPlan plan = PlanWhere(doc, parent, previous, request);
  ComposePlacement(doc, plan, request.markup);
  return plan;
}

Target PlacementTarget(uint32_t flags) {
  return (flags & AsChild) != 0 ? Target::Child : Target::Main;
}

void ChooseReference(DocumentView doc, Target target, ElementIndex& parent,
                     ElementIndex& previous, PlacementRequest& request) {
  if (target == Target::Child) {
    parent = doc.Cursor().MainPosition();
    previous = doc.Cursor().ChildPosition();
  } else {
    parent = doc.Cursor().ParentPosition();
    previous = doc.Cursor().MainPosition();
    request.offset = doc.Cursor().NodeOffset();
    request.length = doc.Cursor().NodeLength();
  }
}

SpliceRequest PlacementSplice(DocumentView doc, ElementIndex parent,
                              const PlacementPlan& plan) {
  SpliceRequest splice;
  splice.Offset = plan.spliceAt;
  splice.Removed = plan.replaced;
  splice.With = plan.markup;
  splice.At = SpliceAnchor{parent, plan.previous};
  if (plan.opensParent) {
    const ElementRecord& p = doc.Elements().Record(parent);
    if (plan.shortensStartTag)
      splice.ParentTags.StartTagLength =
          static_cast<int32_t>(p.StartTagLength()) - 1;
    else
      splice.ParentTags.Ends = true;
    splice.ParentTags.EndTagLength = static_cast<int32_t>(plan.parentEndTag);
  }
  return splice;
}

bool PlaceMarkup(EditView doc, ElementIndex parent, ElementIndex previous,
                 const PlacementRequest& request, PlacementPlan& plan) {
  plan = PlanPlacement(doc, parent, previous, request);
  if (!plan.ok) return false;
  doc.Splice(PlacementSplice(doc, parent, plan));
  return true;
}

bool Insertion::PlaceElement(const char* name, const char* data,
                             uint32_t flags) {
  if (name == nullptr) return false;
  const Target target = PlacementTarget(flags);
  if (target == Target::Child && doc_.Cursor().MainPosition() == 0)
    return false;
  const bool hasData = data != nullptr && data[0] != '\0';
  if ((flags & NoEndTag) != 0 && hasData) return false;
  if (!IsPlainName(name, true)) return false;

  const size_t n = strlen(name);
  PlacementRequest request;
  request.flags = flags;
  uint32_t startTag, endTag = 0, recordFlags = 0;
  const bool asCData = (flags & AsCData) != 0;
  std::string cdata;       // the data as a CDATA section
  size_t dataLength = 0;   // the data as written
  const char* close = "";  // what closes a start tag without data
  if (hasData) {
    if (!ElementRecord::FitsEndTag(static_cast<int64_t>(n) + 3)) return false;
    if (asCData) cdata = WrapCData(data);
    dataLength = asCData ? cdata.size() : EscapedLength(data, flags);
    startTag = static_cast<uint32_t>(n + 2);
    endTag = static_cast<uint32_t>(n + 3);
  } else {
    close = (flags & NoEndTag) != 0         ? ">"
            : (flags & SpacedEmptyTag) != 0 ? " />"
                                            : "/>";
    if (!ElementRecord::FitsStartTag(
            static_cast<int64_t>(1 + n + strlen(close))))
      return false;
    startTag = static_cast<uint32_t>(1 + n + strlen(close));
    if ((flags & NoEndTag) != 0) recordFlags = NotEndedFlag;
  }
  // "<name>" data "</name>", or "<name" and its close, written straight
  // into the placed markup.
  const size_t ownLength = hasData ? 2 * n + 5 + dataLength : startTag;
  auto writeOwn = [&](char* p) {
    *p++ = '<';
    memcpy(p, name, n);
    p += n;
    if (!hasData) {
      memcpy(p, close, startTag - 1 - n);
      return;
    }
    *p++ = '>';
    if (asCData)
      memcpy(p, cdata.data(), dataLength);
    else
      WriteEscaped(data, flags, p);
    p += dataLength;
    *p++ = '<';
    *p++ = '/';
    memcpy(p, name, n);
    p[n] = '>';
  };

  ElementIndex parent, previous;
  ChooseReference(doc_, target, parent, previous, request);
  PlacementPlan plan = PlanWhere(doc_, parent, previous, request);
  if (!ComposePlacementWith(doc_, plan, ownLength, writeOwn)) return false;
  // A start tag alone stays unended only while no end tag ahead of it
  // would close it.
  if ((flags & NoEndTag) != 0 &&
      EndTagWouldClose(doc_, parent, plan.spliceAt + plan.replaced,
                       {std::string(name)}))
    return false;
  doc_.ReserveRecords(1);
  SpliceRequest splice = PlacementSplice(doc_, parent, plan);
  splice.Adds =
      SpliceRequest::NewElement{true, TextSpan{plan.offset, plan.ownLength},
                                startTag, endTag, recordFlags};
  doc_.Cursor().OnPlaced(target, doc_.Splice(splice));
  return true;
}

bool Insertion::PlaceNode(int32_t kind, const char* text, uint32_t flags) {
  // Among the node kinds only processing instructions, comments and
  // declarations get a line break.
  const int32_t LineBrokenKinds =
      NodeProcessingInstruction | NodeComment | NodeDeclaration;
  if ((kind & LineBrokenKinds) == 0) flags |= NoLineBreak;
  PlacementRequest request;
  request.flags = flags;
  if (!BuildNodeMarkup(kind, text, request.markup)) return false;
  // An empty text node would leave a current node of length 0.
  if (request.markup.empty()) return false;
  if (kind == NodeElement &&
      !ElementRecord::FitsStartTag(static_cast<int64_t>(request.markup.size())))
    return false;

  ElementIndex parent, previous;
  ChooseReference(doc_, Target::Main, parent, previous, request);
  if (kind == NodeElement) doc_.ReserveRecords(1);
  const PlacementPlan plan = PlanPlacement(doc_, parent, previous, request);
  if (!plan.ok) return false;

  const TextSpan placed{plan.offset, plan.ownLength};
  SpliceRequest splice = PlacementSplice(doc_, parent, plan);
  if (kind == NodeElement)
    splice.Adds = SpliceRequest::NewElement{
        true, placed, static_cast<uint32_t>(placed.Length), 0, 0};
  const ElementIndex added = doc_.Splice(splice);
  if (kind == NodeElement) {
    doc_.Cursor().OnPlaced(Target::Main, added);
  } else {
    doc_.Cursor().OnNode(plan.previous, kind, placed);
  }
  return true;
}

}  // namespace zarvo
