/*
 * Writes a pugixml document to a file as indented UTF-8 after a hand-written declaration, either
 * whole in Finish or in pieces as a caller asks for an element's children. For a save in pieces,
 * open_ is the stack of nodes whose start tags are already in the file, from the document node
 * down, and endTags_ holds each one's end tag at the same index. WriteChildren closes the open
 * nodes that are not on the path to the element and opens the missing ones, then writes the
 * element's children. Each child written whole is handed to release, so it can be freed from the
 * tree. Open must come first, and Finish ends the save by committing the file.
 */
#include "CXMLFileWriter.h"

#include "IXMLParser.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char kIndent[] = "\t";
// The declaration is written by hand so that it names the encoding; pugixml's omits it.
constexpr unsigned kSaveFormat = pugi::format_indent | pugi::format_no_declaration;
// What pugixml ends a childless element with, and what ends a start tag before its children.
constexpr std::string_view kEmptyElementEnd = " />\n";
constexpr std::string_view kStartTagEnd = ">\n";
// The child that makes pugixml print a copy of an element with both of its tags.
constexpr char kPlaceholderName[] = "x";

// Hands pugixml's output on in the chunks it comes in.
template <class Sink>
class SinkWriter final : public pugi::xml_writer {
public:
    explicit SinkWriter(Sink sink) : sink_(std::move(sink)) {}
    void write(const void* data, size_t size) override { sink_(data, size); }

private:
    Sink sink_;
};

template <class Sink>
void Print(pugi::xml_node node, unsigned depth, Sink sink)
{
    SinkWriter<Sink> writer(std::move(sink));
    node.print(writer, kIndent, kSaveFormat, pugi::encoding_utf8, depth);
}

// Tags only: what goes into the file is printed straight into it.
std::string Printed(pugi::xml_node node, unsigned depth)
{
    std::string text;
    Print(node, depth, [&text](const void* data, size_t size) { text.append(static_cast<const char*>(data), size); });
    return text;
}

} // namespace

CXMLFileWriter::CXMLFileWriter(pugi::xml_document& document, const QString& path, const SaveOptions& options)
    : document_(document), file_(path, options)
{}

int CXMLFileWriter::Open()
{
    result_ = file_.Open();
    if (!result_)
        return kXMLFileError;
    // The document node is the stack's bottom; its end tag is empty, since a document has no tags
    // of its own.
    open_.assign(1, document_);
    endTags_.assign(1, std::string());
    Write(kDeclaration, sizeof(kDeclaration) - 1);
    return ok_ ? kXMLOk : kXMLFileError;
}

void CXMLFileWriter::WriteChildren(pugi::xml_node element, const Release& release)
{
    if (element.type() != pugi::node_element || !element.first_child() || open_.empty())
        return;
    const std::vector<pugi::xml_node> path = PathTo(element);
    // How many leading nodes the open stack shares with the path. For open_ [doc, root, a] and
    // path [doc, root, b] this is 2: a is closed, and then b is opened.
    const auto common = std::mismatch(open_.begin(), open_.end(), path.begin(), path.end()).first - open_.begin();
    while (open_.size() > static_cast<size_t>(common))
        CloseInnermost(release);
    for (size_t next = open_.size(); next < path.size(); ++next)
        OpenChild(path[next], release);
    // Every child of the element is written and released; the element itself stays open for
    // children added later.
    WriteChildrenUpTo(pugi::xml_node(), release);
}

int CXMLFileWriter::Finish(const Release& release)
{
    if (open_.empty())
        return kXMLFileError;
    if (open_.size() == 1) {
        // Nothing written in pieces: pugixml prints the whole document.
        SinkWriter writer([this](const void* data, size_t size) { Write(data, size); });
        document_.save(writer, kIndent, kSaveFormat, pugi::encoding_utf8);
    } else {
        // Closes everything below the root, leaving [document, root].
        while (open_.size() > 2)
            CloseInnermost(release);
        const pugi::xml_node root = open_.back();
        CloseInnermost(release);
        // Nodes after the root, such as comments, come after the root's end tag.
        for (pugi::xml_node after = root.next_sibling(); after; after = after.next_sibling())
            WritePrinted(after, ChildDepth());
    }
    open_.clear();
    if (!ok_) {
        // A failed write ends the save with the system's error; the target stays as it was.
        result_ = writeFailed_ ? file_.Commit() : SaveResult::Failed(QStringLiteral("writing failed"));
        return kXMLFileError;
    }
    result_ = file_.Commit();
    return result_ ? kXMLOk : kXMLFileError;
}

void CXMLFileWriter::Write(const void* data, size_t size)
{
    if (!ok_)
        return;
    ok_ = file_.Write(static_cast<const char*>(data), static_cast<qint64>(size));
    writeFailed_ = !ok_;
}

void CXMLFileWriter::WritePrinted(pugi::xml_node node, unsigned depth)
{
    Print(node, depth, [this](const void* data, size_t size) { Write(data, size); });
}

std::vector<pugi::xml_node> CXMLFileWriter::PathTo(pugi::xml_node element)
{
    std::vector<pugi::xml_node> path;
    for (pugi::xml_node node = element; node; node = node.parent())
        path.push_back(node);
    std::reverse(path.begin(), path.end());
    return path;
}

void CXMLFileWriter::WriteChildrenUpTo(pugi::xml_node stop, const Release& release)
{
    const unsigned depth = ChildDepth();
    pugi::xml_node child = open_.back().first_child();
    while (child && child != stop) {
        // The next sibling is taken before release, which may remove the child from the tree.
        const pugi::xml_node next = child.next_sibling();
        WritePrinted(child, depth);
        release(child);
        child = next;
    }
}

void CXMLFileWriter::OpenChild(pugi::xml_node child, const Release& release)
{
    // The parent's earlier children go first, so document order holds in the file.
    WriteChildrenUpTo(child, release);
    std::string start, end;
    if (!TagsAround(child, ChildDepth(), start, end))
        ok_ = false;
    Write(start);
    open_.push_back(child);
    endTags_.push_back(std::move(end));
}

void CXMLFileWriter::CloseInnermost(const Release& release)
{
    WriteChildrenUpTo(pugi::xml_node(), release);
    const pugi::xml_node closed = open_.back();
    Write(endTags_.back());
    open_.pop_back();
    endTags_.pop_back();
    // Written whole now; the root stays, the document's one element until it is released.
    if (open_.size() > 1)
        release(closed);
}

// Derives the tags from pugixml's own printing of an attribute-only copy. For <a b="1"> the
// childless form "<a b="1" />\n" becomes the start "<a b="1">\n". With an "x" child the copy
// prints as start, then "<x />" one level deeper, then "</a>\n", and that last part is the end
// tag. Indentation follows depth in each part.
bool CXMLFileWriter::TagsAround(pugi::xml_node element, unsigned depth, std::string& start, std::string& end)
{
    pugi::xml_document scratch;
    pugi::xml_node copy = scratch.append_child(element.name());
    for (const pugi::xml_attribute attribute : element.attributes())
        copy.append_attribute(attribute.name()).set_value(attribute.value());
    const std::string childless = Printed(copy, depth);
    const pugi::xml_node placeholder = copy.append_child(kPlaceholderName);
    const std::string placeholderText = Printed(placeholder, depth + 1);
    const std::string around = Printed(copy, depth);
    // Any other shape of the printed copy makes the save fail, rather than have tags cut in the
    // wrong place.
    if (!std::string_view(childless).ends_with(kEmptyElementEnd))
        return false;
    start = childless.substr(0, childless.size() - kEmptyElementEnd.size());
    start += kStartTagEnd;
    if (!std::string_view(around).starts_with(start + placeholderText))
        return false;
    end = around.substr(start.size() + placeholderText.size());
    return true;
}
