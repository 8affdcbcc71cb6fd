#pragma once
// A project file's tree, parsed where the file was copied (on the worker), for the UI thread to
// read once the worker has been joined. The tree is freed by Release or with the object.

#include "IXMLParser.h"

#include <QString>

class ParsedCopy {
public:
    ParsedCopy() = default;
    ~ParsedCopy() { Release(); }
    ParsedCopy(const ParsedCopy&) = delete;
    ParsedCopy& operator=(const ParsedCopy&) = delete;

    // Parses the file at path; whether it loaded.
    bool Load(const QString& path);
    // The tree's root; nullptr when nothing loaded.
    IXMLElement* root() const { return root_; }
    void Release();

private:
    XMLParserPtr parser_;
    IXMLElement* root_ = nullptr;
};
