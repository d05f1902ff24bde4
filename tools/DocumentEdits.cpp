// tools/DocumentEdits.cpp
// Each operation is one search over the document (PathQuery), which visits
// every match as it leaves it, so that the edit there cannot hide a match
// inside it and what the edit places is not searched. Every edit goes
// through the slots; deleting an attribute and renaming an element or an
// attribute, which have none, rebuild the element: a copy of it with the
// new start tag goes in front of it (InsertNode of an element, then
// ReplaceElementContent with its content as it was), and the element is
// removed (RemoveNode), so the bytes outside the changed names or the
// removed attribute stay as they were and the index is the parser's own.
#include "DocumentEdits.h"

#include "Refusals.h"
#include "SlotText.h"
#include "StartTag.h"
#include "XmlRules.h"
#include "zarvo/document.hpp"

namespace zarvo_tool {

using zarvo::IXmlDocument;

namespace {

// < & > written as references, for ReplaceElementContent.
std::string EscapedText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<')
      escaped += "&lt;";
    else if (c == '&')
      escaped += "&amp;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return escaped;
}

std::string Refused(const char* what, const std::string& reason) {
  return std::string("the module refused ") + what +
         (reason.empty() ? "" : ": " + reason);
}

// Rebuilds the element at main with its start tag changed by change
// (which gets the tag's text and its parts and answers the new text, or
// "" with failure set). Main is the rebuilt element afterwards.
template <typename Change>
bool Rebuild(IXmlDocument* d, Change change, std::string& failure) {
  std::string markup = SubDocument(d);
  while (!markup.empty() &&
         IsXmlSpace(static_cast<unsigned char>(markup.back())))
    markup.pop_back();  // the blanks behind it that GetSubDocument adds
  StartTag tag;
  if (!ReadStartTag(markup, tag)) {
    failure = "its start tag " + markup.substr(0, markup.find('>') + 1) +
              " is not written as XML writes one, so it is not rebuilt";
    return false;
  }
  std::string inner;
  if (tag.Empty) {
    if (markup.size() != tag.End) {
      failure = "the module reads its markup differently";
      return false;
    }
  } else {
    const std::string endTag = "</" + markup.substr(1, tag.NameEnd - 1) + ">";
    if (markup.size() < tag.End + endTag.size() ||
        markup.compare(markup.size() - endTag.size(), endTag.size(), endTag) !=
            0) {
      failure =
          "its end tag is not written " + endTag + ", so it is not rebuilt";
      return false;
    }
    inner = markup.substr(tag.End, markup.size() - endTag.size() - tag.End);
    if (ElementInnerMarkup(d) != inner) {
      failure = "the module reads its content differently";
      return false;
    }
  }
  const std::string rebuilt = change(markup.substr(0, tag.End), tag, failure);
  if (rebuilt.empty()) return false;
  const std::string inside =
      rebuilt.substr(1, rebuilt.size() - (tag.Empty ? 3 : 2));
  if (!d->InsertNode(zarvo::NodeElement, inside.c_str())) {
    failure = Refused("the start tag", "<" + inside + (tag.Empty ? "/>" : ">"));
    return false;
  }
  if (!tag.Empty) {
    d->ReplaceElementContent(inner.c_str());
    if (ElementInnerMarkup(d) != inner) {
      failure = "the module did not take its content back as it was";
      return false;
    }
  }
  // The element itself stands right behind its copy.
  if (!d->NextElement(nullptr) || !d->RemoveNode()) {
    failure = "the module did not remove the element after its copy";
    return false;
  }
  return true;
}

// The attribute named name among the tag's, or null.
const TagAttribute* FindInTag(const std::string& text, const StartTag& tag,
                              const std::string& name) {
  for (const TagAttribute& a : tag.Attributes) {
    if (text.compare(a.NameBegin, a.NameEnd - a.NameBegin, name) == 0 &&
        a.NameEnd - a.NameBegin == name.size())
      return &a;
  }
  return nullptr;
}

bool RebuildAttribute(IXmlDocument* d, const std::string& name,
                      const std::string* newName, std::string& failure) {
  return Rebuild(
      d,
      [&](std::string text, const StartTag& tag, std::string& why) {
        const TagAttribute* a = FindInTag(text, tag, name);
        if (a == nullptr) {
          why = "the module reads an attribute " + name +
                " that its start tag does not show";
          return std::string();
        }
        if (newName == nullptr) return text.erase(a->Begin, a->End - a->Begin);
        if (*newName != name && FindInTag(text, tag, *newName) != nullptr) {
          why = "it has an attribute " + *newName + " already";
          return std::string();
        }
        return text.replace(a->NameBegin, a->NameEnd - a->NameBegin, *newName);
      },
      failure);
}

bool RenameElement(IXmlDocument* d, const std::string& newName,
                   std::string& failure) {
  return Rebuild(
      d,
      [&](std::string text, const StartTag& tag, std::string&) {
        return text.replace(1, tag.NameEnd - 1, newName);
      },
      failure);
}

// The edit of one operation at one match, the cursor as ForEachLeaving
// hands it over. False with failure set when it could not be made.
bool Apply(IXmlDocument* d, const EditOperation& op, const PathQuery& query,
           std::string& failure) {
  const char* value = op.Value.c_str();
  const char* name = op.Name.c_str();
  switch (op.What) {
    case EditOperation::Update:
      if (query.Target() == PathTarget::Attribute) {
        if (d->SetAttribute(query.AttributeName().c_str(), value)) return true;
        failure = Refused("the value", "");
        return false;
      }
      if (query.Target() == PathTarget::Element && HasChildElements(d)) {
        // Its content, child elements included, becomes the text.
        if (d->ReplaceElementContent(EscapedText(op.Value).c_str()))
          return true;
      } else if (d->SetElementText(value, 0)) {
        return true;
      }
      failure = Refused("the data", "");
      return false;
    case EditOperation::InsertBefore:
    case EditOperation::InsertAfter:
    case EditOperation::Append: {
      const bool before = op.What == EditOperation::InsertBefore;
      bool done = false;
      if (op.Type == EditOperation::Attribute) {
        done = d->SetAttribute(name, value) != 0;
        if (!done)
          failure = Refused("the attribute", NameProblem(op.Name, false));
        return done;
      }
      if (op.What == EditOperation::Append) {
        if (op.Type == EditOperation::Element) {
          d->RewindChildren();
          done = d->AddChildElement(name, value, 0) != 0;
        } else {
          // Behind the last node inside the element.
          d->Descend();
          while (d->NextNode(0) != 0) {
          }
          done = d->AddNode(zarvo::NodeText, value) != 0;
          d->Ascend();
        }
      } else if (op.Type == EditOperation::Element) {
        done = (before ? d->InsertElement(name, value, 0)
                       : d->AddElement(name, value, 0)) != 0;
      } else {
        done = (before ? d->InsertNode(zarvo::NodeText, value)
                       : d->AddNode(zarvo::NodeText, value)) != 0;
      }
      if (!done) {
        failure = Refused(
            op.Type == EditOperation::Element ? "the element" : "the text",
            op.Type == EditOperation::Element
                ? NameProblem(op.Name, true)
                : NodeTextProblem(zarvo::NodeText, op.Value));
        return false;
      }
      // What went in front of the match is behind main now: main back on
      // the match, so the search goes on behind it.
      if (before && !d->NextElement(nullptr)) {
        failure = "the match was lost after the insertion";
        return false;
      }
      return true;
    }
    case EditOperation::Delete:
      if (query.Target() == PathTarget::Attribute)
        return RebuildAttribute(d, query.AttributeName(), nullptr, failure);
      if (query.Target() == PathTarget::Text) {
        if (d->SetElementText("", 0)) return true;
        failure = Refused("the empty data", "");
        return false;
      }
      if (d->RemoveElement()) return true;
      failure = Refused("the removal",
                        "the markup in front would run on into what follows");
      return false;
    case EditOperation::Rename:
      if (query.Target() == PathTarget::Attribute)
        return RebuildAttribute(d, query.AttributeName(), &op.Value, failure);
      return RenameElement(d, op.Value, failure);
  }
  return false;
}

}  // namespace

// Why the operation's names and values are no XML ("" when they are).
std::string Refusal(const EditOperation& op, PathTarget target) {
  std::string why;
  switch (op.What) {
    case EditOperation::InsertBefore:
    case EditOperation::InsertAfter:
    case EditOperation::Append:
      if (op.Type != EditOperation::Text) {
        why = WhyNotXmlName(op.Name, op.Type == EditOperation::Element
                                         ? "an element name"
                                         : "an attribute name");
      }
      return why.empty() ? WhyNotXmlText(op.Value) : why;
    case EditOperation::Update:
      return WhyNotXmlText(op.Value);
    case EditOperation::Rename:
      return WhyNotXmlName(op.Value, target == PathTarget::Attribute
                                         ? "an attribute name"
                                         : "an element name");
    case EditOperation::Delete:
      break;
  }
  return std::string();
}

// A path the operation cannot work on ("" when it can).
std::string WrongTarget(const EditOperation& op, PathTarget target) {
  const bool inserts = op.What == EditOperation::InsertBefore ||
                       op.What == EditOperation::InsertAfter ||
                       op.What == EditOperation::Append;
  if (inserts && target != PathTarget::Element)
    return op.Option +
           " places beside or inside elements: its path ends in an element "
           "step";
  if (op.What == EditOperation::Rename && target == PathTarget::Text)
    return op.Option + " renames elements and attributes, not text()";
  return std::string();
}

long ApplyEverywhere(IXmlDocument* d, const EditOperation& op,
                     const PathQuery& query, std::string& failure) {
  failure.clear();
  return query.ForEachLeaving(
      d, [&](IXmlDocument* e) { return Apply(e, op, query, failure); });
}

}  // namespace zarvo_tool
