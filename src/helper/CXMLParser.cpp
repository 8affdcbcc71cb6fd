/*
 * Keeps each loaded or created document in a map keyed by its root element and hands the caller
 * only that root pointer. Every later call (save, the begin and end of a piece-by-piece save, the
 * outcome queries, release) finds the document again through that map. A root from another parser,
 * or one already released, is therefore turned away with kXMLBadArgument or a failed outcome.
 * Release erases the entry, which destroys the document, so the root must not be used after it.
 */
#include "CXMLParser.h"

#include "CXMLDocument.h"
#include "TraceLog.h"

CXMLParser::CXMLParser() = default;
CXMLParser::~CXMLParser() = default;

int CXMLParser::Load(const QString& path, IXMLElement** root)
{
    return LoadInto(path, root, nullptr);
}

int CXMLParser::LoadTelling(const QString& path, IXMLElement** root, ContentDigest& read)
{
    // Cleared first, so a failed load leaves the empty digest (size -1) and not the digest of an
    // earlier call.
    read = {};
    return LoadInto(path, root, &read);
}

int CXMLParser::LoadInto(const QString& path, IXMLElement** root, ContentDigest* read)
{
    if (!root)
        return kXMLBadArgument;
    auto document = std::make_unique<CXMLDocument>();
    const int result = document->LoadFile(path, read);
    // Taken whether or not the load succeeded, so LoadRefusal describes this call; on failure
    // *root is left untouched and the document is destroyed when it leaves scope.
    m_loadRefusal = document->LoadRefusal();
    if (result == kXMLOk)
        *root = Adopt(std::move(document));
    return result;
}

IXMLElement* CXMLParser::CreateRoot(const QString& name)
{
    auto document = std::make_unique<CXMLDocument>();
    document->CreateRoot(name);
    return Adopt(std::move(document));
}

void CXMLParser::Release(IXMLElement* root)
{
    if (!root)
        return;
    // Erasing the entry destroys the document and every element under the root; a count of zero
    // means the pointer was never one of ours or was released already.
    if (m_documents.erase(root) == 0)
        TraceLog("%s:%d: XML release of an element that is no root of this parser", __FILE__, __LINE__);
}

namespace {

// Every save is formatted alike; the flag says only whether the file holds passwords.
SaveOptions saveOptionsOf(int flag)
{
    SaveOptions options;
    // Only the private bit is looked at, so kXMLSavePrivate with any other bits gives the same
    // options as kXMLSavePrivate alone.
    options.secret = (flag & kXMLSavePrivate) != 0;
    return options;
}

} // namespace

int CXMLParser::Save(const QString& path, int flag, IXMLElement* root)
{
    CXMLDocument* document = DocumentOf(root, "save", path);
    return document ? document->SaveFile(path, saveOptionsOf(flag)) : kXMLBadArgument;
}

int CXMLParser::BeginSave(const QString& path, int flag, IXMLElement* root)
{
    return BeginSaveWith(path, saveOptionsOf(flag), root);
}

int CXMLParser::BeginSaveIn(const QString& path, int flag, IXMLElement* root, const FolderIdentity& folder)
{
    SaveOptions options = saveOptionsOf(flag);
    options.chosenFolder = folder;
    return BeginSaveWith(path, options, root);
}

int CXMLParser::BeginSaveWith(const QString& path, const SaveOptions& options, IXMLElement* root)
{
    CXMLDocument* document = DocumentOf(root, "save", path);
    return document ? document->BeginSave(path, options) : kXMLBadArgument;
}

QString CXMLParser::SaveRefusal(IXMLElement* root)
{
    return SaveOutcome(root).Reason();
}

ContentDigest CXMLParser::WrittenContent(IXMLElement* root) const
{
    const auto found = m_documents.find(root);
    // An unknown root gives the empty digest without a trace line, unlike the calls that go
    // through DocumentOf.
    return found != m_documents.end() ? found->second->ContentWritten() : ContentDigest();
}

int CXMLParser::EndSave(IXMLElement* root)
{
    CXMLDocument* document = DocumentOf(root, "end of save", QString());
    return document ? document->EndSave() : kXMLBadArgument;
}

CXMLDocument* CXMLParser::DocumentOf(IXMLElement* root, const char* action, const QString& path) const
{
    const auto found = m_documents.find(root);
    if (found != m_documents.end())
        return found->second.get();
    TraceLog("%s:%d: XML %s of %s with an element that is no root of this parser", __FILE__, __LINE__, action,
             qUtf8Printable(path));
    return nullptr;
}

IXMLElement* CXMLParser::Adopt(std::unique_ptr<CXMLDocument> document)
{
    // The root is read before the move below, because after it the unique_ptr is empty.
    IXMLElement* root = document->Root();
    m_documents.emplace(root, std::move(document));
    return root;
}

IXMLParser* CreateXMLParser()
{
    return new CXMLParser;
}

void DestroyXMLParser(IXMLParser* parser)
{
    delete static_cast<CXMLParser*>(parser);
}

QString CXMLParser::SaveNotice(IXMLElement* root)
{
    return SaveOutcome(root).Notice();
}

SaveResult CXMLParser::SaveOutcome(IXMLElement* root) const
{
    const auto found = m_documents.find(root);
    // An unknown root is reported as a failed save, so SaveRefusal and SaveNotice still give an
    // answer for it.
    return found != m_documents.end() ? found->second->SaveOutcome()
                                      : SaveResult::Failed(QStringLiteral("no such document"));
}
