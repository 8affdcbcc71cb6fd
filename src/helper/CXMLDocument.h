#pragma once
// One XML document: the pugixml tree, the bytes it was parsed from, and the element and
// attribute wrappers handed out for it (freed with the document, or with their node when a
// subtree is freed early: by a reader done with it, or once a save in pieces has written it).

#include "CXMLAttribute.h"
#include "CXMLElement.h"
#include "CXMLFileWriter.h"
#include "ContentDigest.h"
#include "XMLFileLimit.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <memory_resource>
#include <vector>

class XMLSourceText;

class CXMLDocument {
public:
    // No file of the program comes near these: a project is a few dozen levels deep and some
    // megabytes long. A larger file is refused before it is read, a deeper one before anything
    // walks it (freeing a subtree recurses once per level inside pugixml).
    static constexpr qint64 kMaxFileBytes = kXMLMaxFileBytes;
    static constexpr int kMaxNestingDepth = 1000;
    // The parsed tree of a file may take this many times the file's bytes (and the floor besides,
    // for the parser's first blocks): a project's tree takes about three times its file, a file
    // of tiny elements far more, and is refused rather than filling the memory.
    static constexpr qint64 kMaxTreeBytesPerFileByte = 6;
    static constexpr qint64 kTreeBytesFloor = qint64(1) << 20;

    CXMLDocument() = default;
    CXMLDocument(const CXMLDocument&) = delete;
    CXMLDocument& operator=(const CXMLDocument&) = delete;

    // kXMLOk when the file was read and parsed and has a root element; kXMLTooLarge past the
    // limits above; kXMLUnreadableText when its bytes cannot be read exactly as text.
    // When read is given, the bytes read go to it as read (before any conversion): only a caller
    // that asks pays for the digest.
    int LoadFile(const QString& path, ContentDigest* read = nullptr);
    void CreateRoot(const QString& name);
    int SaveFile(const QString& path, const SaveOptions& options);
    // A save in pieces (see CXMLFileWriter): BeginSave opens the file, WriteChildren writes and
    // frees an element's children, EndSave writes the rest and replaces the file. Only a document
    // made by CreateRoot is saved in pieces: in a loaded one WriteChildren does nothing.
    int BeginSave(const QString& path, const SaveOptions& options);
    void WriteChildren(pugi::xml_node element);
    int EndSave();
    // Why LoadFile refused the file, in the user's language; empty when it did not, or failed for no
    // reason a user can act on.
    const QString& LoadRefusal() const { return m_loadRefusal; }
    // What became of the document's last save: why it was refused (in the user's language), whether
    // it left the target as it was, or what the user is to hear of it when it succeeded.
    const SaveResult& SaveOutcome() const { return m_saveOutcome; }
    // The bytes the document's last save wrote; empty unless it succeeded.
    const ContentDigest& ContentWritten() const { return m_contentWritten; }
    // A value set in the document holds a character no XML file can hold (a control character,
    // U+FFFE ...): the save is refused, naming the first such value (where) and its character.
    void NoteUnwritableText(const QString& where, char32_t code);
    // Frees the node with its subtree and their wrappers; a child walk of its parent that stood on
    // it ends.
    void FreeSubtree(pugi::xml_node node);

    CXMLElement* Root() const { return m_root; }
    // The element's one wrapper, made on first use and kept until the document goes; null for an
    // empty handle.
    CXMLElement* ElementOf(pugi::xml_node node);
    // A new attribute wrapper, kept likewise; null for an empty handle. Each attribute gets one:
    // CXMLElement asks only where it links the wrapper in.
    CXMLAttribute* NewAttribute(pugi::xml_attribute attribute);

private:
    // text: how the source came to UTF-8; decoded: a copy of that UTF-8 made before the parse
    // wrote into it, for a source that was decoded (empty otherwise). A parse error is refused
    // with the parser's words and the byte of the file where it stopped.
    int Parse(const QString& path, const XMLSourceText& text, const QByteArray& decoded);
    template <class Wrapper, class... Arguments>
    Wrapper* NewWrapper(std::vector<Wrapper*>& spares, Arguments&&... arguments);
    void RecycleWrapperOf(pugi::xml_node element);

    QByteArray m_source; // pugixml parses in place and keeps pointing into these bytes
    pugi::xml_document m_document;
    // Wrappers are trivially destructible and live exactly as long as the document: they come
    // from growing blocks that are freed together.
    std::pmr::monotonic_buffer_resource m_wrapperMemory;
    QHash<pugi::xml_node_struct*, CXMLElement*> m_elements;
    // Wrappers of freed subtrees, made again for new elements and attributes.
    std::vector<CXMLElement*> m_spareElements;
    std::vector<CXMLAttribute*> m_spareAttributes;
    CXMLElement* m_root = nullptr;
    std::unique_ptr<CXMLFileWriter> m_writer; // while a save runs
    QString m_loadRefusal;
    SaveResult m_saveOutcome = SaveResult::Saved();
    ContentDigest m_contentWritten;
    QString m_unwritableText; // why the save is refused; empty while every value can be written
};
