// tests/consumer/document_check.cpp
// Compiled as C++17 with every warning an error: the layer's header must
// be clean in a strict host, safe to include twice, and its whole surface
// must instantiate.
#include "zarvo/document.hpp"
#include "zarvo/document.hpp"

#include <string>
#include <string_view>
#include <vector>

// Never called: it only has to compile against every signature.
std::size_t DocumentSurface(const zarvo::Module& module, std::string_view view);
std::size_t DocumentSurface(const zarvo::Module& module,
                            std::string_view view) {
  const std::string text(view);
  module.SetRegistryPath();
  module.SetRegistryPath(text);
  zarvo::Document d = module.NewDocument(7);
  bool ok = d.Parse("<r/>") && d.Parse(text) && d.Parse(view) && d.Load(text) &&
            d.Save(view);
  const zarvo::LoadResult loaded = d.Load(view);
  ok = ok && loaded.Read() && loaded.Outcome == zarvo::LoadOutcome::Repaired &&
       !loaded.Reason.empty();
  ok = ok && d.NextElement() && d.NextChildElement(view) && d.Descend() &&
       d.Ascend() && d.NextNode(zarvo::NodeText) != 0 && d.NodeType() != 0 &&
       d.StorePosition(text) && d.RecallPosition("p") &&
       d.IsDocumentWellFormed() && d.DocumentOptions() == 0;
  d.SetDocumentOptions(zarvo::IgnoreNameCase);
  ok = ok && d.AddElement(view, text, zarvo::NoLineBreak) &&
       d.AddChildElementInt("i", -1) && d.SetAttribute(text, view) &&
       d.SetChildAttributeInt("i", 2) && d.AddSubDocument(view) &&
       d.AddNode(zarvo::NodeComment, "c") &&
       d.SetElementText(view, zarvo::AsCData) &&
       d.ReplaceElementContent(text) && d.RemoveNode();
  const std::size_t walked = d.ForEachElement("a", [](zarvo::Document&) {}) +
                             d.ForEachElement(view, [](zarvo::Document& at) {
                               return at.RemoveElement();
                             });
  d->NextElement(nullptr);
  std::vector<std::string> answers = {d.Text(),
                                      d.ElementName(),
                                      d.ChildName(),
                                      d.ElementText(),
                                      d.ChildText(),
                                      d.Attribute("a"),
                                      d.ChildAttribute(text),
                                      d.InnerMarkup(),
                                      d.SubDocument(),
                                      d.ChildSubDocument()};
  std::vector<std::string> names = d.AttributeNames();
  zarvo::Document moved = std::move(d);
  return answers.size() + names.size() + (ok ? 1u : 0u) + module.Path().size() +
         (moved ? 1u : 0u) + walked + zarvo::Module::InstalledPath().size();
}
