#include "CXMLDocument.h"

#include "RegularFile.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "XMLSourceText.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

constexpr unsigned kStringTooDense = 9983;
constexpr unsigned kStringTooLarge = 59164;           // the limit as a size
constexpr unsigned kStringTooDeep = 59165;            // the limit in levels
constexpr unsigned kStringUnwritableCharacter = 9785; // where, the character's code

// What the tree being parsed on this thread may still take; negative: no parse runs, no limit.
thread_local qint64 t_treeBudget = -1;

void* AllocateTreeMemory(size_t size)
{
    if (t_treeBudget >= 0) {
        if (static_cast<qint64>(size) > t_treeBudget)
            return nullptr; // the parser reports its memory as exhausted
        t_treeBudget -= static_cast<qint64>(size);
    }
    return std::malloc(size);
}

// The parser's own pair (malloc and free) plus the budget, so memory it took before is freed alike.
void BudgetTreeMemory()
{
    static const bool installed = [] {
        pugi::set_memory_management_functions(AllocateTreeMemory, std::free);
        return true;
    }();
    Q_UNUSED(installed);
}

// The parse's budget, lifted again at the end of the scope.
class TreeBudget {
public:
    explicit TreeBudget(qint64 bytes)
    {
        BudgetTreeMemory();
        t_treeBudget = bytes;
    }
    ~TreeBudget() { t_treeBudget = -1; }
    TreeBudget(const TreeBudget&) = delete;
    TreeBudget& operator=(const TreeBudget&) = delete;
};

void TraceFileError(const char* action, const QString& path, const QString& reason)
{
    TraceLog("%s:%d: XML %s of %s failed: %s", __FILE__, __LINE__, action, qUtf8Printable(path),
             qUtf8Printable(reason));
}

// Visits every node in document order with its depth (0 for the document's children) until the
// visitor says false; false then. Iterative, like pugixml's parse: the tree is not yet known to be
// shallow.
template <class Visitor>
bool VisitTree(const pugi::xml_node& document, Visitor visit)
{
    int depth = 0;
    for (pugi::xml_node current = document.first_child(); current;) {
        if (!visit(current, depth))
            return false;
        if (current.first_child()) {
            current = current.first_child();
            ++depth;
            continue;
        }
        while (current && !current.next_sibling()) {
            current = current.parent();
            --depth;
        }
        if (current)
            current = current.next_sibling();
    }
    return true;
}

bool IsNestedDeeperThan(const pugi::xml_node& document, int maximumDepth)
{
    return !VisitTree(document, [maximumDepth](const pugi::xml_node&, int depth) { return depth <= maximumDepth; });
}

// Whether "&#" stands anywhere in the bytes. The standard search runs through memchr for the rare
// '&', many times faster over megabytes than QByteArray's general one.
bool HoldsCharacterReference(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())).find("&#") != std::string_view::npos;
}

} // namespace

int CXMLDocument::LoadFile(const QString& path, ContentDigest* read)
{
    m_loadRefusal.clear();
    // Opened without waiting and read from the descriptor that was checked: a pipe swapped in for
    // the file is refused, never waited on, and so is another account's link on the way.
    RegularFile file(path);
    if (!file.Open()) {
        TraceFileError("load", path, file.ErrorText());
        m_loadRefusal = file.Refusal();
        return kXMLFileError;
    }
    if (!file.ReadAll(kMaxFileBytes, m_source)) {
        TraceFileError("load", path, file.ErrorText());
        if (!file.IsTooLarge())
            return kXMLFileError;
        m_loadRefusal = FormatLangString(kStringTooLarge, DataSizeText(kMaxFileBytes));
        return kXMLTooLarge;
    }
    if (read)
        *read = ContentDigest::Of(m_source);
    XMLSourceText text;
    if (!text.ToUtf8(m_source)) {
        TraceFileError("load", path, text.TraceReason());
        m_loadRefusal = text.Reason();
        return kXMLUnreadableText;
    }
    // The parser would take a reference that names no character as some other text (zero ends
    // it, a number too big wraps): such a file is refused before it is parsed.
    if (HoldsCharacterReference(m_source) && !text.CheckCharacterReferences(m_source)) {
        TraceFileError("load", path, text.TraceReason());
        m_loadRefusal = text.Reason();
        return kXMLUnreadableText;
    }
    // The parse writes into the bytes; a parse error in a decoded file is told in the file's bytes.
    const QByteArray decoded = text.WasDecoded() ? QByteArray(m_source.constData(), m_source.size()) : QByteArray();
    const int parsed = Parse(path, text, decoded);
    if (parsed != kXMLOk)
        return parsed;
    if (IsNestedDeeperThan(m_document, kMaxNestingDepth)) {
        TraceFileError("load", path, QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
        m_loadRefusal = FormatLangString(kStringTooDeep, kMaxNestingDepth);
        return kXMLTooLarge;
    }
    m_root = ElementOf(m_document.document_element());
    if (!m_root) {
        TraceFileError("load", path, QStringLiteral("no root element"));
        return kXMLParseError;
    }
    return kXMLOk;
}

int CXMLDocument::Parse(const QString& path, const XMLSourceText& text, const QByteArray& decoded)
{
    const qint64 sourceBytes = m_source.size();
    pugi::xml_parse_result result;
    {
        const TreeBudget budget(kTreeBytesFloor + kMaxTreeBytesPerFileByte * sourceBytes);
        result = m_document.load_buffer_inplace(m_source.data(), static_cast<size_t>(sourceBytes), pugi::parse_default,
                                                pugi::encoding_utf8);
    }
    if (result.status == pugi::status_out_of_memory) {
        m_document.reset();
        TraceFileError("load", path,
                       QStringLiteral("its tree would take more than %1 times its %2 bytes")
                           .arg(kMaxTreeBytesPerFileByte)
                           .arg(sourceBytes));
        m_loadRefusal = LoadLangString(kStringTooDense);
        return kXMLTooLarge;
    }
    if (!result) {
        const QString why = QString::fromUtf8(result.description());
        const QString byte = QString::number(text.FileOffset(decoded, static_cast<qsizetype>(result.offset)));
        TraceFileError("load", path, QStringLiteral("%1 at byte %2").arg(why, byte));
        m_loadRefusal = FormatLangString(kStringNotWellFormed, why, byte);
        return kXMLParseError;
    }
    return kXMLOk;
}

void CXMLDocument::CreateRoot(const QString& name)
{
    m_root = ElementOf(m_document.append_child(name.toUtf8().constData()));
}

int CXMLDocument::SaveFile(const QString& path, const SaveOptions& options)
{
    const int opened = BeginSave(path, options);
    return opened == kXMLOk ? EndSave() : opened;
}

int CXMLDocument::BeginSave(const QString& path, const SaveOptions& options)
{
    m_saveOutcome = SaveResult::Saved();
    m_contentWritten = {};
    if (m_writer) {
        TraceFileError("save", path, QStringLiteral("another save of the document runs"));
        return kXMLBadArgument;
    }
    // The old file is replaced only once the new one is complete.
    m_writer = std::make_unique<CXMLFileWriter>(m_document, path, options);
    const int result = m_writer->Open();
    if (result != kXMLOk) {
        TraceFileError("save", path, m_writer->ErrorText());
        m_saveOutcome = m_writer->Result();
        m_writer.reset();
    }
    return result;
}

void CXMLDocument::WriteChildren(pugi::xml_node element)
{
    if (m_writer && m_source.isEmpty())
        m_writer->WriteChildren(element, [this](pugi::xml_node written) { FreeSubtree(written); });
}

void CXMLDocument::NoteUnwritableText(const QString& where, char32_t code)
{
    if (m_unwritableText.isEmpty()) {
        m_unwritableText =
            FormatLangString(kStringUnwritableCharacter, where,
                             QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper());
    }
}

int CXMLDocument::EndSave()
{
    if (!m_writer)
        return kXMLBadArgument;
    const std::unique_ptr<CXMLFileWriter> writer = std::move(m_writer);
    // What was written goes with the writer; the file stays as it was.
    if (!m_unwritableText.isEmpty()) {
        TraceFileError("save", writer->Path(), m_unwritableText);
        m_saveOutcome = SaveResult::Refused(m_unwritableText, QStringLiteral("a value no XML file can hold"));
        return kXMLFileError;
    }
    const int result = writer->Finish([this](pugi::xml_node written) { FreeSubtree(written); });
    m_saveOutcome = writer->Result();
    if (result != kXMLOk) {
        TraceFileError("save", writer->Path(), writer->ErrorText());
    } else {
        m_contentWritten = writer->Written();
    }
    return result;
}

void CXMLDocument::FreeSubtree(pugi::xml_node node)
{
    pugi::xml_node parent = node.parent();
    if (!parent)
        return;
    if (CXMLElement* parentWrapper = m_elements.value(parent.internal_object()))
        parentWrapper->ForgetChild(node);
    // Depth first without recursion: a subtree may be deep.
    for (pugi::xml_node current = node; current;) {
        RecycleWrapperOf(current);
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        current = current == node ? pugi::xml_node() : current.next_sibling();
    }
    parent.remove_child(node);
}

void CXMLDocument::RecycleWrapperOf(pugi::xml_node element)
{
    const auto found = m_elements.constFind(element.internal_object());
    if (found == m_elements.cend())
        return;
    CXMLElement* wrapper = found.value();
    m_elements.erase(found);
    for (CXMLAttribute* attribute = wrapper->FirstAttributeMade(); attribute; attribute = attribute->NextMade())
        m_spareAttributes.push_back(attribute);
    m_spareElements.push_back(wrapper);
}

template <class Wrapper, class... Arguments>
Wrapper* CXMLDocument::NewWrapper(std::vector<Wrapper*>& spares, Arguments&&... arguments)
{
    static_assert(std::is_trivially_destructible_v<Wrapper>, "wrappers are freed without being destroyed");
    if (spares.empty()) {
        return std::pmr::polymorphic_allocator<>(&m_wrapperMemory)
            .new_object<Wrapper>(std::forward<Arguments>(arguments)...);
    }
    Wrapper* spare = spares.back();
    spares.pop_back();
    return std::construct_at(spare, std::forward<Arguments>(arguments)...);
}

CXMLElement* CXMLDocument::ElementOf(pugi::xml_node node)
{
    if (!node)
        return nullptr;
    CXMLElement*& element = m_elements[node.internal_object()];
    if (!element)
        element = NewWrapper(m_spareElements, node, *this);
    return element;
}

CXMLAttribute* CXMLDocument::NewAttribute(pugi::xml_attribute attribute)
{
    return attribute ? NewWrapper(m_spareAttributes, attribute) : nullptr;
}
