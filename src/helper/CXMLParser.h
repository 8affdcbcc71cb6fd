#pragma once
// The XML parser: owns every document it loaded or created until it is released or the parser
// is destroyed.

#include "ContentDigest.h"
#include "FolderIdentity.h"
#include "IXMLParser.h"
#include "SaveResult.h"

#include <memory>
#include <unordered_map>

class CXMLDocument;
struct SaveOptions;

class CXMLParser final : public IXMLParser {
public:
    CXMLParser();
    ~CXMLParser();
    CXMLParser(const CXMLParser&) = delete;
    CXMLParser& operator=(const CXMLParser&) = delete;

    int Load(const QString& path, IXMLElement** root) override;
    IXMLElement* CreateRoot(const QString& name) override;
    void Release(IXMLElement* root) override;
    int Save(const QString& path, int flag, IXMLElement* root) override;
    QString SaveNotice(IXMLElement* root) override;
    int BeginSave(const QString& path, int flag, IXMLElement* root) override;
    int EndSave(IXMLElement* root) override;
    // BeginSave into the folder the file was opened or last saved in: refused, before anything is
    // made, when the path no longer leads to that very folder (SaveOptions::chosenFolder).
    int BeginSaveIn(const QString& path, int flag, IXMLElement* root, const FolderIdentity& folder);
    QString LoadRefusal() override { return m_loadRefusal; }
    QString SaveRefusal(IXMLElement* root) override;
    // Load, and the bytes it read from the file, as they were read, to *read (empty when none).
    int LoadTelling(const QString& path, IXMLElement** root, ContentDigest& read);
    // What became of the last save of the root's document, as the file's save told it (whether the
    // target was left as it was among it).
    SaveResult SaveOutcome(IXMLElement* root) const;
    // The bytes the last save of the root's document wrote; empty unless it succeeded.
    ContentDigest WrittenContent(IXMLElement* root) const;

private:
    IXMLElement* Adopt(std::unique_ptr<CXMLDocument> document);
    int LoadInto(const QString& path, IXMLElement** root, ContentDigest* read);
    // The document of a root of this parser; null (traced) otherwise.
    CXMLDocument* DocumentOf(IXMLElement* root, const char* action, const QString& path) const;
    int BeginSaveWith(const QString& path, const SaveOptions& options, IXMLElement* root);

    // Documents by their root element; a pointer not found here is no root of ours.
    std::unordered_map<const IXMLElement*, std::unique_ptr<CXMLDocument>> m_documents;
    QString m_loadRefusal; // of the last Load
};
