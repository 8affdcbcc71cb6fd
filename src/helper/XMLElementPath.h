#pragma once
// Where an element of a loaded or created document stands, for messages that name a place in a
// file a person may open and edit.

#include "IXMLParser.h"

#include <QString>

// The names from the document's root down to the element, joined by "/"; the element's own name
// for an element of another implementation; empty for null.
QString ElementPath(IXMLElement* element);
