/*
 * Tells elements from other nodes by their libxml2 node type.
 */
#include "keyboards/XmlElements.h"

#include "formats/XmlItem.h"

#include <libxml/tree.h>

bool IsXmlElement(const TXmlItem& item) {
    return item.Node()->type == XML_ELEMENT_NODE;
}
