// markup/core/ScanNodeName.h
// ScanNode for the element parser: a start tag's name is reported by its
// place in the text instead of being copied into the node.
#ifndef ZARVO_MARKUP_CORE_SCANNODENAME_H
#define ZARVO_MARKUP_CORE_SCANNODENAME_H

#include <cstdint>

#include "markup/core/MarkupScanner.h"

namespace zarvo {

// The characters Start..Start+Length-1 of the scanned text.
struct NodeName {
  int32_t Start;
  int32_t Length;
};

// As ScanNode, except that node.Text is left alone: whenever ScanNode would
// assign a start tag's name to node.Text, this sets `name` to where that
// name stands; otherwise `name` is unchanged.
int32_t ScanNodeName(MarkupScanner& scanner, MarkupNode& node, NodeName& name);

}  // namespace zarvo

#endif  // ZARVO_MARKUP_CORE_SCANNODENAME_H
