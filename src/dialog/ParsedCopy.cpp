/*
 * Load frees any earlier tree, then keeps parser and root; Release frees the root through its own
 * parser.
 */
#include "ParsedCopy.h"

bool ParsedCopy::Load(const QString& path)
{
    Release();
    parser_ = MakeXMLParser();
    IXMLElement* root = nullptr;
    if (parser_ && parser_->Load(path, &root) == kXMLOk)
        root_ = root;
    return root_ != nullptr;
}

void ParsedCopy::Release()
{
    if (parser_ && root_)
        parser_->Release(root_);
    root_ = nullptr;
}
