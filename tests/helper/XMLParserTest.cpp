/*
 * Tests an XML parser through its interfaces: loading files into element trees, walking and
 * searching them, changing them, and saving them back. The loading tests cover cursor rules,
 * document order, exact text in many encodings, character references, and damaged, deep or
 * oversized input. The saving tests cover indented UTF-8 output, refusal of values no XML file can
 * hold, and keeping the old file when a write fails. Each test gets a fresh parser from the
 * fixture and writes its files through the TestFolder helpers. Most tests load with LoadText and
 * then walk with ChildWalk, AttributeWalk or Label, which move the element cursors they touch.
 */
#include "IXMLParser.h"

#include "CXMLDocument.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "SanitizerSlowdown.h"
#include "ThreadCpuTimer.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <sys/resource.h>

namespace {

// Reading a whole gigabyte takes seconds; a refusal before reading takes none.
constexpr qint64 kPromptMs = SanitizerSlowdown::Scaled(1000);

// A direct "Target" after a deeper one, and "Only" twice below C: the deeper search must follow
// document order (C/D/Only before C/Only), not breadth.
constexpr char kTree[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <A><Target id="deep-in-A"/></A>
  <Target id="direct"/>
  <B/>
  <C>
    <D><Only id="first-in-document-order"/></D>
    <Only id="shallower-but-later"/>
  </C>
</Root>
)";

// "null", the element's name, or name#id.
QString Label(IXMLElement* element)
{
    // Turns a possibly null result into one comparable string, so a failed lookup shows up as
    // "null" in an assertion message instead of crashing the test.
    if (!element)
        return QStringLiteral("null");
    // Only an attribute literally named "id" adds the suffix; for example the direct child in
    // kTree labels as "Target#direct" and the bare B element as "B".
    IXMLAttribute* id = element->GetAttribute(QStringLiteral("id"));
    return id ? element->GetName() + u'#' + id->GetValue() : element->GetName();
}

// Lists "name=value" in the order FirstAttribute and NextAttribute give, and leaves the element's
// attribute cursor at its end as a side effect.
QStringList AttributeWalk(IXMLElement* element)
{
    QStringList walk;
    for (IXMLAttribute* a = element->FirstAttribute(); a; a = element->NextAttribute())
        walk << a->GetName() + u'=' + a->GetValue();
    return walk;
}

// Walks the direct children with the element's own cursor, so afterwards that cursor sits past the
// last child and NextChild returns null until FirstChild restarts it.
QStringList ChildWalk(IXMLElement* element)
{
    QStringList walk;
    for (IXMLElement* child = element->FirstChild(); child; child = element->NextChild())
        walk << Label(child);
    return walk;
}


// The fixture inherits TestFolder for WriteFile, PathOf and FolderPath, and gtest builds a new
// fixture for every test, so no parser state or file carries over between tests.
class XMLParserTest : public testing::Test, protected TestFolder {
protected:
    // EXPECT rather than ASSERT is needed here because gtest's ASSERT macros return void and
    // cannot be used in a function that returns a value; callers check the returned root against
    // null themselves.
    IXMLElement* LoadText(const QByteArray& text)
    {
        IXMLElement* root = nullptr;
        EXPECT_EQ(m_parser->Load(WriteFile(QStringLiteral("in.xml"), text), &root), kXMLOk);
        return root;
    }

    // One parser per test; roots it creates or loads stay owned by it until Release, and Save and
    // Release check that a root belongs to this parser.
    XMLParserPtr m_parser = MakeXMLParser();
};

// kTree holds a Target inside A before the direct Target, so this shows that a direct child beats
// an earlier deeper match, and that FindChild moves the cursor onto the direct match so NextChild
// continues with B.
TEST_F(XMLParserTest, FindChildPrefersADirectChildAndLeavesTheCursorOnIt)
{
    IXMLElement* root = LoadText(kTree);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Label(root->FindChild(QStringLiteral("Target"))), QStringLiteral("Target#direct"));
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("B"));
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("C"));
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("null"));
    // Past the end NextChild keeps returning null instead of wrapping to the first child.
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("null")) << "stays at the end";
    EXPECT_EQ(Label(root->FirstChild()), QStringLiteral("A")) << "FirstChild starts over";
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("Target#direct"));
}

TEST_F(XMLParserTest, FindChildSearchesDeeperInDocumentOrder)
{
    IXMLElement* root = LoadText(kTree);
    ASSERT_NE(root, nullptr);
    // Puts the cursor on A before searching so the following checks can tell whether a search
    // moved it.
    EXPECT_EQ(Label(root->FirstChild()), QStringLiteral("A"));

    EXPECT_EQ(Label(root->FindChild(QStringLiteral("Only"))), QStringLiteral("Only#first-in-document-order"));
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("Target#direct")) << "a deeper match does not move the cursor";
    EXPECT_EQ(Label(root->FindChild(QStringLiteral("Missing"))), QStringLiteral("null"));
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("B")) << "a miss does not move the cursor";

    // This direct match does move the root's cursor onto C, which the later checks on root do not
    // rely on.
    IXMLElement* c = root->FindChild(QStringLiteral("C"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Label(c->FindChild(QStringLiteral("Only"))), QStringLiteral("Only#shallower-but-later"));
    EXPECT_EQ(Label(c->FindChild(QStringLiteral("C"))), QStringLiteral("null")) << "the element itself is no match";
    // "id" only occurs as an attribute name in kTree, so a null here shows that FindChild matches
    // element names only.
    EXPECT_EQ(Label(root->FindChild(QStringLiteral("id"))), QStringLiteral("null")) << "attributes are no match";
}

TEST_F(XMLParserTest, EachElementKeepsItsOwnCursorAcrossCalls)
{
    IXMLElement* root = LoadText(kTree);
    ASSERT_NE(root, nullptr);
    // A cursor starts unset, not on the first child, so NextChild before any FirstChild or
    // FindChild yields null.
    EXPECT_EQ(root->NextChild(), nullptr) << "no walk started yet";

    // ChildWalk(a) runs A's cursor to its end, while the root's cursor stays on A, so the next
    // NextChild on root gives the direct Target.
    IXMLElement* a = root->FirstChild();
    EXPECT_EQ(ChildWalk(a), QStringList{QStringLiteral("Target#deep-in-A")});
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("Target#direct"))
        << "walking a child leaves the parent's cursor";

    // The same element is the same object however it is reached, so its cursor is shared.
    IXMLElement* c = root->FindChild(QStringLiteral("C"));
    // Leaves C's cursor on D; restarting the root's walk and finding C again must return the same
    // object with that cursor still on D.
    EXPECT_EQ(Label(c->FirstChild()), QStringLiteral("D"));
    root->FirstChild();
    EXPECT_EQ(root->FindChild(QStringLiteral("C")), c);
    EXPECT_EQ(Label(c->NextChild()), QStringLiteral("Only#shallower-but-later"));
    EXPECT_EQ(root->FirstChild(), a);
    // The deeper search from root and the walk through C and D both reach the one Only object
    // under D.
    EXPECT_EQ(root->FindChild(QStringLiteral("Only")), c->FindChild(QStringLiteral("D"))->FirstChild());
}

TEST_F(XMLParserTest, AddedChildrenAndAttributesJoinEarlierWalks)
{
    // Two children and one attribute to start with, so appends can be checked against a walk that
    // is already under way.
    IXMLElement* root = LoadText(R"(<Root a="1"><A/><B/></Root>)");
    ASSERT_NE(root, nullptr);
    IXMLElement* a = root->FirstChild();
    // A has no children yet, so its cursor starts from an empty list and the later AddChild under
    // A must still become its first child.
    EXPECT_EQ(Label(a->FirstChild()), QStringLiteral("null"));
    // Appends C while the root's cursor is still on A; the cursor stays there and reaches C only
    // after B.
    IXMLElement* c = root->AddChild(QStringLiteral("C"));
    IXMLElement* inA = a->AddChild(QStringLiteral("InA"));
    EXPECT_EQ(a->FirstChild(), inA);
    EXPECT_EQ(Label(root->NextChild()), QStringLiteral("B")) << "appending leaves the cursor";
    EXPECT_EQ(root->NextChild(), c);
    EXPECT_EQ(root->FindChild(QStringLiteral("C")), c);
    IXMLElement* d = root->AddChild(QStringLiteral("D"));
    EXPECT_EQ(root->FindChild(QStringLiteral("D")), d);
    EXPECT_EQ(ChildWalk(root), (QStringList{"A", "B", "C", "D"}));

    EXPECT_EQ(AttributeWalk(root), QStringList{"a=1"});
    root->SetAttribute(QStringLiteral("b"), QStringLiteral("2"));
    // InA was added under A after loading, and the deeper search from root still finds it.
    EXPECT_EQ(Label(root->FindChild(QStringLiteral("InA"))), QStringLiteral("InA"));
    EXPECT_EQ(root->GetAttribute(QStringLiteral("b"))->GetValue(), QStringLiteral("2"));
    EXPECT_EQ(AttributeWalk(root), (QStringList{"a=1", "b=2"}));
}

// The value calls must find what FindChild and GetAttribute find and move the cursor alike.
TEST_F(XMLParserTest, ReadChildAttributeReadsWhatFindChildAndGetAttributeRead)
{
    IXMLElement* root = LoadText(kTree);
    ASSERT_NE(root, nullptr);
    // Each case starts its walk at A, then reads and checks NextChild. A direct match moves the
    // cursor onto the matched child even when the attribute is absent: B without id gives false
    // and leaves the cursor on B, so C comes next, and "ID" fails on case but still moves onto
    // Target. A deeper match (Only) or a miss leaves the cursor on A, so the direct Target
    // follows.
    const struct {
        const char* child;
        const char* attribute;
        bool found;
        QString value;
        const char* cursorAfter; // Label of NextChild after the read, the walk started at A
    } cases[] = {
        {"Target", "id", true, QStringLiteral("direct"), "B"},
        {"Only", "id", true, QStringLiteral("first-in-document-order"), "Target#direct"},
        {"B", "id", false, QString(), "C"},
        {"Missing", "id", false, QString(), "Target#direct"},
        {"Target", "ID", false, QString(), "B"},
    };
    // FirstChild resets the cursor to A on every pass so that each case's cursorAfter is measured
    // from the same place.
    for (const auto& c : cases) {
        root->FirstChild();
        // Pre-filled so a failed read could be seen to leave the value alone, though only found
        // cases compare it.
        QString value = QStringLiteral("untouched");
        const bool found = root->ReadChildAttribute(QString::fromUtf8(c.child), QString::fromUtf8(c.attribute), value);
        EXPECT_EQ(found, c.found) << c.child << ' ' << c.attribute;
        if (found) {
            EXPECT_EQ(value, c.value) << c.child;
        }
        EXPECT_EQ(Label(root->NextChild()), QString::fromUtf8(c.cursorAfter)) << c.child << ' ' << c.attribute;
    }
}

TEST_F(XMLParserTest, AddChildWithAttributeWritesWhatAddChildAndSetAttributeWrite)
{
    // Builds the reference tree the long way: AddChild, then SetAttribute on the new child, with
    // non-ASCII names and markup characters in the value.
    IXMLElement* made = m_parser->CreateRoot(QStringLiteral("Root"));
    made->AddChild(QStringLiteral("Größe"))->SetAttribute(QStringLiteral("Result"), QStringLiteral("Zähler <1>"));
    made->AddChild(QStringLiteral("Next"));
    IXMLElement* quick = m_parser->CreateRoot(QStringLiteral("Root"));
    // The cursor is put on Next before the one-call add, so the appended Größe element must be
    // what NextChild returns after it.
    IXMLElement* next = quick->AddChild(QStringLiteral("Next"));
    EXPECT_EQ(quick->FirstChild(), next);
    quick->AddChildWithAttribute(QStringLiteral("Größe"), QStringLiteral("Result"), QStringLiteral("Zähler <1>"));
    IXMLElement* added = quick->NextChild();
    EXPECT_EQ(Label(added), QStringLiteral("Größe")) << "the added child joins the walk";
    EXPECT_EQ(quick->FindChild(QStringLiteral("Größe")), added) << "one object per element however it is reached";

    // Same bytes as the elements written the long way, once the order matches.
    IXMLElement* ordered = m_parser->CreateRoot(QStringLiteral("Root"));
    // Same order as made, Größe first and Next second, so only the way the attribute was set
    // differs and the saved bytes must match.
    ordered->AddChildWithAttribute(QStringLiteral("Größe"), QStringLiteral("Result"), QStringLiteral("Zähler <1>"));
    ordered->AddChild(QStringLiteral("Next"));
    const QString madePath = PathOf(QStringLiteral("made.xml"));
    const QString orderedPath = PathOf(QStringLiteral("ordered.xml"));
    ASSERT_EQ(m_parser->Save(madePath, kXMLSaveDefault, made), kXMLOk);
    ASSERT_EQ(m_parser->Save(orderedPath, kXMLSaveDefault, ordered), kXMLOk);
    EXPECT_EQ(ReadFileBytes(orderedPath), ReadFileBytes(madePath));
}

TEST_F(XMLParserTest, WalksSeeElementsOnly)
{
    // Text, a comment, CDATA whose content looks like <B/>, a processing instruction and trailing
    // text all sit among the children; only the real A and B elements may be walked.
    IXMLElement* root = LoadText("<Root>text<A/><!-- note --><![CDATA[<B/>]]><?pi x?>\n<B/>tail</Root>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ChildWalk(root), (QStringList{"A", "B"}));
    // An empty name could only match a node with no name, such as text, so null shows that
    // non-element nodes are skipped by the search too.
    EXPECT_EQ(root->FindChild(QString()), nullptr) << "text nodes have no name to match";
}

TEST_F(XMLParserTest, AttributesKeepOrderAndChangeInPlace)
{
    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Root"));
    ASSERT_NE(root, nullptr);
    // A new root has no attributes, so both the first and the next call give null instead of
    // failing.
    EXPECT_EQ(root->FirstAttribute(), nullptr);
    EXPECT_EQ(root->NextAttribute(), nullptr);
    EXPECT_EQ(root->GetName(), QStringLiteral("Root"));

    // Names are set out of alphabetical order to show that attributes keep insertion order and are
    // not sorted.
    root->SetAttribute(QStringLiteral("Zeta"), QStringLiteral("1"));
    root->SetAttribute(QStringLiteral("Alpha"), QStringLiteral("2"));
    root->SetAttribute(QStringLiteral("Mid"), QStringLiteral("3"));
    IXMLAttribute* alpha = root->GetAttribute(QStringLiteral("Alpha"));
    // Setting an existing name replaces the value where it stands and keeps the same attribute
    // object, so the earlier pointer alpha stays valid and sees the new value.
    root->SetAttribute(QStringLiteral("Alpha"), QStringLiteral("changed"));
    EXPECT_EQ(AttributeWalk(root), (QStringList{"Zeta=1", "Alpha=changed", "Mid=3"}));
    EXPECT_EQ(root->NextAttribute(), nullptr) << "stays at the end";
    EXPECT_EQ(root->GetAttribute(QStringLiteral("Alpha")), alpha);
    EXPECT_EQ(alpha->GetValue(), QStringLiteral("changed"));
    EXPECT_EQ(root->GetAttribute(QStringLiteral("alpha")), nullptr) << "names are case-sensitive";

    // Restarting the attribute walk returns Zeta and then the same alpha object.
    EXPECT_EQ(root->FirstAttribute()->GetName(), QStringLiteral("Zeta"));
    EXPECT_EQ(root->NextAttribute(), alpha);
}

TEST_F(XMLParserTest, FileOrderOfChildrenAndAttributesIsKept)
{
    // Attributes and children deliberately come in reverse alphabetical order to show the file's
    // order survives loading.
    IXMLElement* root = LoadText(R"(<Root b="1" a="2" c="3"><Z/><Y/><X/></Root>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(AttributeWalk(root), (QStringList{"b=1", "a=2", "c=3"}));
    EXPECT_EQ(ChildWalk(root), (QStringList{"Z", "Y", "X"}));
}

TEST_F(XMLParserTest, SaveAndLoadKeepEveryText)
{
    // The values cover line ends, tabs, quotes, markup characters, non-ASCII text, edge blanks, an
    // empty value and long values. The loaded text must match each exactly; an empty QString
    // compares equal to a loaded empty value in Qt.
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"LineFeed", QStringLiteral("one\ntwo")},
        {"CrLf", QStringLiteral("one\r\ntwo\r\n")},
        {"Tab", QStringLiteral("a\tb")},
        {"Quotes", QStringLiteral("say \"hi\" it's")},
        {"Markup", QStringLiteral("<a> & </a> &amp;")},
        {"NonAscii", QStringLiteral("Zähler °C 温度 €")},
        {"Blanks", QStringLiteral("  padded  ")},
        {"Empty", QString()},
        {"Long", QString(300, QLatin1Char('x')) + QStringLiteral("<&\"\n")},
        {"LongNonAscii", QStringLiteral("Zähler ").repeated(40)},
    };
    const QString childName = QStringLiteral("Größe");

    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Product"));
    IXMLElement* child = root->AddChild(childName);
    for (const auto& c : cases)
        child->SetAttribute(QString::fromUtf8(c.name), c.value);
    root->AddChild(QStringLiteral("Second"))->SetAttribute(QStringLiteral("Result"), QStringLiteral("7"));
    const QString first = PathOf(QStringLiteral("first.xml"));
    ASSERT_EQ(m_parser->Save(first, kXMLSaveDefault, root), kXMLOk);
    // Releasing the built root before loading means the later checks read only what was written to
    // the file.
    m_parser->Release(root);

    IXMLElement* loaded = nullptr;
    ASSERT_EQ(m_parser->Load(first, &loaded), kXMLOk);
    EXPECT_EQ(ChildWalk(loaded), (QStringList{childName, "Second"}));
    IXMLElement* loadedChild = loaded->FindChild(childName);
    ASSERT_NE(loadedChild, nullptr);
    for (const auto& c : cases) {
        IXMLAttribute* attribute = loadedChild->GetAttribute(QString::fromUtf8(c.name));
        ASSERT_NE(attribute, nullptr) << c.name;
        EXPECT_EQ(attribute->GetValue(), c.value) << c.name;
    }

    // A loaded file saves to the same bytes.
    const QString second = PathOf(QStringLiteral("second.xml"));
    // Saving the loaded tree again must give identical bytes, so the output format is fully set by
    // the tree's contents and not by how the tree was made.
    ASSERT_EQ(m_parser->Save(second, kXMLSaveDefault, loaded), kXMLOk);
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

TEST_F(XMLParserTest, SavesIndentedUtf8WithADeclaration)
{
    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Product"));
    root->AddChild(QStringLiteral("Name"))->SetAttribute(QStringLiteral("Result"), QStringLiteral("Zähler"));
    const QString path = PathOf(QStringLiteral("out.xml"));
    ASSERT_EQ(m_parser->Save(path, kXMLSaveDefault, root), kXMLOk);
    // The expected bytes pin the declaration, tab indentation, a space before "/>", a newline
    // after every line, and ä written as its UTF-8 bytes C3 A4.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<Product>\n"
                                              "\t<Name Result=\"Z\xC3\xA4hler\" />\n"
                                              "</Product>\n"));
}

TEST_F(XMLParserTest, LoadFailsWithoutTouchingTheRoot)
{
    const QString missing = PathOf(QStringLiteral("missing.xml"));
    const QString folder = PathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        const char* label;
        QString path;
        int expected;
    } cases[] = {
        {"missing", missing, kXMLFileError},
        {"folder", folder, kXMLFileError},
        {"empty", WriteFile(QStringLiteral("empty.xml"), QByteArray()), kXMLParseError},
        {"unclosed", WriteFile(QStringLiteral("unclosed.xml"), "<Root><A></Root>"), kXMLParseError},
        {"truncated", WriteFile(QStringLiteral("truncated.xml"), "<Root a=\"1"), kXMLParseError},
        {"plain text", WriteFile(QStringLiteral("text.xml"), "just words"), kXMLParseError},
        {"binary", WriteFile(QStringLiteral("binary.xml"), QByteArray("\0\xff\xfe<\x01>", 6)), kXMLUnreadableText},
        {"stray <", WriteFile(QStringLiteral("stray.xml"), "<Root><</Root>"), kXMLParseError},
        {"two roots unclosed", WriteFile(QStringLiteral("two.xml"), "<A/><B>"), kXMLParseError},
    };
    // A non-null sentinel that is only ever compared, never dereferenced; had Load written null or
    // anything else into root on failure, the check below would catch it.
    IXMLElement* const untouched = reinterpret_cast<IXMLElement*>(0x1);
    for (const auto& c : cases) {
        IXMLElement* root = untouched;
        EXPECT_EQ(m_parser->Load(c.path, &root), c.expected) << c.label;
        EXPECT_EQ(root, untouched) << c.label;
    }
    // A null output pointer is refused as a bad argument even though the file itself parses.
    EXPECT_EQ(m_parser->Load(WriteFile(QStringLiteral("ok.xml"), "<Root/>"), nullptr), kXMLBadArgument);
}

// Visits every element and attribute below element, without recursion.
int CountEverything(IXMLElement* element)
{
    // Counts each element once plus each of its attributes, so a tree with only a root and no
    // attributes gives 1 and any loaded root gives more than zero.
    int count = 0;
    QList<IXMLElement*> pending{element};
    while (!pending.isEmpty()) {
        // Taking from the end makes this a depth-first walk driven by an explicit stack, so a deep
        // tree cannot exhaust the call stack; the order of visits does not affect the count.
        IXMLElement* current = pending.takeLast();
        ++count;
        count += AttributeWalk(current).size();
        for (IXMLElement* child = current->FirstChild(); child; child = current->NextChild())
            pending.append(child);
    }
    return count;
}

TEST_F(XMLParserTest, EveryCutOrDamagedFileIsRefusedOrReadable)
{
    // kTree with a comment and CDATA appended gives every kind of markup a place to be cut or
    // damaged.
    const QByteArray whole = QByteArray(kTree) + "<!-- tail --><![CDATA[x]]>";
    QList<QByteArray> inputs;
    // For each length n this makes two inputs: the first n bytes, and the whole text with the byte
    // at index n XORed with 0x80. For example at n = 1 the second input turns '?' (0x3F) into
    // 0xBF, a byte that cannot start a UTF-8 character, so both truncation and broken encoding
    // reach every position.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        inputs << whole.left(size);
        QByteArray damaged = whole;
        damaged[size] = static_cast<char>(damaged[size] ^ 0x80);
        inputs << damaged;
    }
    const QString path = PathOf(QStringLiteral("damaged.xml"));
    for (const QByteArray& input : inputs) {
        WriteFile(QStringLiteral("damaged.xml"), input);
        IXMLElement* root = nullptr;
        // A refused input must leave the root null; an accepted one must be fully walkable,
        // searchable and releasable without trouble.
        if (m_parser->Load(path, &root) != kXMLOk) {
            EXPECT_EQ(root, nullptr);
            continue;
        }
        EXPECT_GT(CountEverything(root), 0);
        // The result is ignored; the search only has to run over whatever tree the damaged input
        // produced.
        root->FindChild(QStringLiteral("Only"));
        m_parser->Release(root);
    }
}

// NestedText(2) gives "<E><E><Deepest/></E></E>": depth E levels with one empty Deepest element in
// the middle.
QByteArray NestedText(int depth)
{
    return QByteArray("<E>").repeated(depth) + "<Deepest/>" + QByteArray("</E>").repeated(depth);
}

// Freeing a subtree recurses once per level inside pugixml: a deep file is refused before anyone
// walks it, and whatever loads may be freed piece by piece.
TEST_F(XMLParserTest, NestingPastTheLimitIsRefusedAndWhatLoadsCanBeFreed)
{
    // Cases sit at the limit, one past it, and far past it, so the limit is shown to be exact and
    // to hold for very deep input.
    constexpr int kLimit = CXMLDocument::kMaxNestingDepth;
    const struct {
        const char* label;
        int depth;
        int expected;
    } cases[] = {
        {"at the limit", kLimit, kXMLOk},
        {"one past the limit", kLimit + 1, kXMLTooLarge},
        {"200,000 levels", 200000, kXMLTooLarge},
    };
    for (const auto& c : cases) {
        IXMLElement* root = nullptr;
        ASSERT_EQ(m_parser->Load(WriteFile(QStringLiteral("deep.xml"), NestedText(c.depth)), &root), c.expected)
            << c.label;
        if (c.expected != kXMLOk) {
            EXPECT_EQ(root, nullptr) << c.label;
            continue;
        }
        EXPECT_EQ(Label(root->FindChild(QStringLiteral("Deepest"))), QStringLiteral("Deepest")) << c.label;
        // Frees the whole nested chain below the root through ReleaseChild before the root itself,
        // which must leave the root with no children.
        root->ReleaseChild(root->FirstChild());
        EXPECT_EQ(root->ChildCount(), 0) << c.label;
        m_parser->Release(root);
    }
}

// The value in a file of that encoding, declared as another tool writes it.
QByteArray InEncoding(const QString& value, const char* encoding, bool bom = false)
{
    // The declaration names the encoding, and the encoder below writes the whole text, declaration
    // included, in that encoding, with a byte-order mark only when bom is set.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Root v=\"%2\"/>\n")
                             .arg(QString::fromLatin1(encoding), value);
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// Files of other encodings were read as UTF-8, their letters turned into U+FFFD without a word.
TEST_F(XMLParserTest, TextInAnyEncodingIsReadExactly)
{
    const struct {
        const char* encoding;
        QString value;
        bool bom;
    } cases[] = {
        {"windows-1252", QStringLiteral("Süd – Größe"), false},
        {"ISO-8859-15", QStringLiteral("5 €"), false},
        {"ISO-8859-1", QStringLiteral("Größe ½"), false},
        {"GBK", QStringLiteral("南京"), false},
        {"UTF-8", QStringLiteral("Süd – 南京 \U0001F511"), true},
        {"UTF-16LE", QStringLiteral("Süd – 南京 \U0001F511"), true},
        {"UTF-16BE", QStringLiteral("Süd – 南京"), false},
        {"UTF-32LE", QStringLiteral("Süd \U0001F511"), true},
    };
    for (const auto& c : cases) {
        // Each value mixes ASCII with characters outside ASCII in that encoding, so decoding the
        // file as UTF-8 would not reproduce it.
        IXMLElement* root = LoadText(InEncoding(c.value, c.encoding, c.bom));
        ASSERT_NE(root, nullptr) << c.encoding;
        EXPECT_EQ(root->GetAttribute(QStringLiteral("v"))->GetValue(), c.value) << c.encoding;
        m_parser->Release(root);
    }
    // Numeric references are decoded as Unicode code points whatever the file's encoding,
    // including one above U+FFFF given in hex.
    IXMLElement* root = LoadText("<Root v=\"&#x20AC;&#169;&#x1F511;\"/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetAttribute(QStringLiteral("v"))->GetValue(), QStringLiteral("€©\U0001F511"));
}

TEST_F(XMLParserTest, TextThatDoesNotDecodeExactlyIsRefused)
{
    const QByteArray utf8 = InEncoding(QStringLiteral("Süd"), "UTF-8");
    // In UTF-16LE 'a' is the two bytes 61 00; replacing them with 00 D8 puts U+D800 there, a high
    // surrogate followed by 'b' with no low surrogate to pair with.
    QByteArray loneSurrogate = InEncoding(QStringLiteral("ab"), "UTF-16LE", true);
    loneSurrogate.replace(QByteArray("a\0", 2), QByteArray("\x00\xD8", 2));
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"a Latin-1 byte in UTF-8", QByteArray(utf8).replace("S\xC3\xBC", "S\xFC")},
        {"a cut UTF-8 sequence", QByteArray(utf8).replace("\xC3\xBC", "\xC3")},
        {"an overlong UTF-8 form", QByteArray(utf8).replace("\xC3\xBC", "\xC0\xAF")},
        {"an encoded surrogate in UTF-8", QByteArray(utf8).replace("\xC3\xBC", "\xED\xA0\x80")},
        {"an encoding no library reads", InEncoding(QStringLiteral("x"), "UTF-8").replace("UTF-8", "x-unheard-of")},
        {"a byte GBK does not have", InEncoding(QStringLiteral("南京"), "GBK") + "\x81\x20"},
        {"half a surrogate pair in UTF-16", loneSurrogate},
        {"a reference to half a surrogate pair", "<Root v=\"a&#xD800;b\"/>"},
        {"a reference past the last character", "<Root><A>&#x110000;</A></Root>"},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile(QStringLiteral("refused.xml"), c.bytes);
        IXMLElement* root = nullptr;
        EXPECT_EQ(m_parser->Load(path, &root), kXMLUnreadableText) << c.label;
        EXPECT_EQ(root, nullptr) << c.label;
    }
}

// "&#0;" cut the text short, numbers past 2^32 wrapped round ("&#4294967297;" became U+0001,
// "&#x100000041;" an "A"), and a reference to U+FFFE was taken and written back raw: every
// reference that names no character an XML file may hold is refused now, named with its offset.
TEST_F(XMLParserTest, AReferenceThatNamesNoXmlCharacterIsRefusedByNameAndOffset)
{
    // The offset is the byte index of the '&' in the file: in "<Root v=\"A&#0;B\"/>" the text
    // before it, <Root v="A, is 10 bytes, so 10. The last case starts with a 13-byte comment, so
    // its '&' is at 13 + 9 = 22, and its long reference is named shortened with "...". "&#X41;" is
    // reported as just "&#", since only a lower-case x starts a hex reference.
    const struct {
        const char* text;
        const char* reference;
        int offset;
    } cases[] = {
        {"<Root v=\"A&#0;B\"/>", "&#0;", 10},
        {"<Root><A>A&#x0;B</A></Root>", "&#x0;", 10},
        {"<Root v=\"&#4294967297;\"/>", "&#4294967297;", 9},
        {"<Root v=\"&#x100000041;\"/>", "&#x100000041;", 9},
        {"<Root v=\"a&#xD800;b\"/>", "&#xD800;", 10},
        {"<Root v=\"&#xDFFF;\"/>", "&#xDFFF;", 9},
        {"<Root><A>&#xFFFE;</A></Root>", "&#xFFFE;", 9},
        {"<Root><A>&#65535;</A></Root>", "&#65535;", 9},
        {"<Root><A>&#x110000;</A></Root>", "&#x110000;", 9},
        {"<Root v=\"&#1;\"/>", "&#1;", 9},
        {"<Root v=\"&#x1F;\"/>", "&#x1F;", 9},
        {"<Root v=\"&#;\"/>", "&#;", 9},
        {"<Root v=\"&#x;\"/>", "&#x;", 9},
        {"<Root v=\"&#65\"/>", "&#65", 9},
        {"<Root v=\"&#X41;\"/>", "&#", 9},
        {"<!-- &#0; --><Root v=\"&#99999999999999999999;\"/>", "&#99999999999999...", 22},
    };
    for (const auto& c : cases) {
        IXMLElement* root = nullptr;
        EXPECT_EQ(m_parser->Load(WriteFile(QStringLiteral("reference.xml"), c.text), &root), kXMLUnreadableText)
            << c.text;
        EXPECT_EQ(root, nullptr) << c.text;
        // The refusal names the reference text itself, so the message is the same for decimal and
        // hex forms of one code point.
        EXPECT_EQ(m_parser->LoadRefusal(),
                  QStringLiteral("The character reference %1 at byte offset %2 names no character an XML file can hold.")
                      .arg(QLatin1String(c.reference))
                      .arg(c.offset))
            << c.text;
    }
    // The offset is the file's own: two bytes per character of UTF-16 after its byte-order mark.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // In UTF-16LE with a byte-order mark, the 2 mark bytes plus the 10 characters of <Root v="ü at
    // 2 bytes each put the '&' at byte 22.
    const QByteArray wide = utf16.encode(QStringLiteral("<Root v=\"ü&#0;\"/>"));
    IXMLElement* root = nullptr;
    EXPECT_EQ(m_parser->Load(WriteFile(QStringLiteral("wide.xml"), wide), &root), kXMLUnreadableText);
    EXPECT_TRUE(m_parser->LoadRefusal().contains(QStringLiteral("&#0; at byte offset 22 "))) << m_parser->LoadRefusal().toStdString();
}

TEST_F(XMLParserTest, EveryXmlCharacterIsReadFromItsReference)
{
    // Cases reach the edges of the allowed ranges on both sides of the surrogates and the top code
    // point, and allow leading zeros in decimal and hex. An escaped "&amp;#0;" must come back as
    // plain text and not be taken as a reference.
    const struct {
        const char* text;
        QString value;
    } cases[] = {
        {"<Root v=\"&#9;&#10;&#13;&#x20;\"/>", QStringLiteral("\t\n\r ")},
        {"<Root v=\"&#xD7FF;&#xE000;&#xFFFD;\"/>", QStringLiteral("\uD7FF\uE000\uFFFD")},
        {"<Root v=\"&#x10000;&#x10FFFF;&#1114111;\"/>", QStringLiteral("\U00010000\U0010FFFF\U0010FFFF")},
        {"<Root v=\"&#0065;&#x0041;&#x000000041;\"/>", QStringLiteral("AAA")},
        {"<Root v=\"&amp;#0;\"/>", QStringLiteral("&#0;")},
        // No references inside comments, CDATA, processing instructions or the document type.
        {"<!DOCTYPE Root [<!ENTITY z \"&#0;\">]><?pi &#0;?><Root v=\"A\"><!-- &#0; --><![CDATA[&#0;]]></Root>",
         QStringLiteral("A")},
    };
    for (const auto& c : cases) {
        IXMLElement* root = LoadText(c.text);
        ASSERT_NE(root, nullptr) << c.text;
        EXPECT_EQ(root->GetAttribute(QStringLiteral("v"))->GetValue(), c.value) << c.text;
        m_parser->Release(root);
    }
}

// U+0001 was written as "&#01;" and U+FFFE raw: files no XML reader takes back. A value with a
// character no XML file holds refuses the save by name and keeps the old file; every other
// character is written so that xmllint reads the file.
TEST_F(XMLParserTest, OnlyWellFormedXmlIsWritten)
{
    const QString path = PathOf(QStringLiteral("out.xml"));
    const QByteArray old = "<Old/>";
    const struct {
        QString value;
        const char* named;
    } refused[] = {
        {QStringLiteral("a\u0001b"), "U+0001"},
        {QStringLiteral("\u001F"), "U+001F"},
        {QString(QChar(0xFFFE)), "U+FFFE"},
        {QString(QChar(0xFFFF)), "U+FFFF"},
        {QString(QChar(0xD800)) + u'x', "U+D800"},
    };
    for (const auto& c : refused) {
        // The old content is written again before each case, so each check shows that this refused
        // save left the file untouched.
        WriteFile(QStringLiteral("out.xml"), old);
        IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Root"));
        root->AddChild(QStringLiteral("Fine"))->SetAttribute(QStringLiteral("Result"), QStringLiteral("ok"));
        root->AddChildWithAttribute(QStringLiteral("Name"), QStringLiteral("Result"), c.value);
        EXPECT_EQ(m_parser->Save(path, kXMLSaveDefault, root), kXMLFileError) << c.named;
        EXPECT_EQ(m_parser->SaveRefusal(root),
                  QStringLiteral("The value Root/Name/@Result holds the character %1, which an XML file cannot hold; "
                                 "nothing was written.")
                      .arg(QLatin1String(c.named)));
        m_parser->Release(root);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), old) << c.named;
    }

    // Every character here lies on an edge of an allowed range or needs escaping in markup, so
    // together they test the boundaries of what Save writes.
    const QString kept = QStringLiteral("\t\n\r \uD7FF\uE000\uFFFD\U00010000\U0010FFFF<&>\"'");
    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Root"));
    root->SetAttribute(QStringLiteral("v"), kept);
    root->AddChildWithAttribute(QStringLiteral("Name"), QStringLiteral("Result"), kept);
    ASSERT_EQ(m_parser->Save(path, kXMLSaveDefault, root), kXMLOk);
    m_parser->Release(root);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // When xmllint cannot be started the outside check is skipped, and the test still checks that
    // the parser reads its own file back.
    if (xmllint.waitForStarted()) {
        ASSERT_TRUE(xmllint.waitForFinished());
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    }
    IXMLElement* reread = nullptr;
    ASSERT_EQ(m_parser->Load(path, &reread), kXMLOk);
    EXPECT_EQ(reread->GetAttribute(QStringLiteral("v"))->GetValue(), kept);
    QString value;
    EXPECT_TRUE(reread->ReadChildAttribute(QStringLiteral("Name"), QStringLiteral("Result"), value));
    EXPECT_EQ(value, kept);
    m_parser->Release(reread);
}

// Each element costs the parsed tree far more than the four bytes "<a/>" take in the file.
TEST_F(XMLParserTest, AFileOfTinyElementsIsRefusedAndOneOfSmallElementsRead)
{
    // Both files hold 200,000 elements: "<a/>" makes about 800,000 bytes and is refused, while
    // 12-byte elements make about 2.4 million bytes and load. So the refusal does not rest on the
    // element count alone.
    constexpr int kElements = 200000;
    IXMLElement* root = nullptr;
    const QByteArray tiny = "<R>" + QByteArray("<a/>").repeated(kElements) + "</R>";
    EXPECT_EQ(m_parser->Load(WriteFile(QStringLiteral("tiny.xml"), tiny), &root), kXMLTooLarge);
    EXPECT_EQ(root, nullptr);
    const QByteArray small = "<R>" + QByteArray("<abcdefgh/>\n").repeated(kElements) + "</R>";
    ASSERT_EQ(m_parser->Load(WriteFile(QStringLiteral("small.xml"), small), &root), kXMLOk);
    EXPECT_EQ(root->ChildCount(), kElements);
    // Returns a predicate on a child's name; the captured pointer is to a string literal, which
    // lives for the whole program.
    const auto named = [](const char* name) { return [name](const QString& child) { return child == QLatin1String(name); }; };
    EXPECT_EQ(root->ChildrenWhere(named("abcdefgh")).size(), size_t{kElements});
    EXPECT_TRUE(root->ChildrenWhere(named("missing")).empty());
    m_parser->Release(root);
}

// A sparse file: its size costs no disk, and nothing of it may be read.
TEST_F(XMLParserTest, AFileLargerThanAnyOfOursIsRefusedUnread)
{
    // QFile::resize extends the file past the limit without writing that many bytes, and the timer
    // checks that Load refuses from the size alone within kPromptMs.
    const QString path = WriteFile(QStringLiteral("huge.xml"), "<Root/>");
    ASSERT_TRUE(QFile::resize(path, CXMLDocument::kMaxFileBytes + 1));
    IXMLElement* root = nullptr;
    const ThreadCpuTimer clock;
    EXPECT_EQ(m_parser->Load(path, &root), kXMLTooLarge);
    EXPECT_LT(clock.ElapsedMs(), kPromptMs);
    EXPECT_EQ(root, nullptr);
}

TEST_F(XMLParserTest, SaveRefusesUnwritablePathsAndForeignElements)
{
    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("Root"));
    IXMLElement* child = root->AddChild(QStringLiteral("Child"));
    const QString folder = PathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Both a path under folders that do not exist and a path that is a folder fail as file errors.
    EXPECT_EQ(m_parser->Save(PathOf(QStringLiteral("no/such/folder/x.xml")), kXMLSaveDefault, root), kXMLFileError);
    EXPECT_EQ(m_parser->Save(folder, kXMLSaveDefault, root), kXMLFileError);

    XMLParserPtr other = MakeXMLParser();
    const QString path = PathOf(QStringLiteral("x.xml"));
    // Only a root of the saving parser may be saved; a child, another parser's root and null are
    // bad arguments, and none of them may create the file.
    EXPECT_EQ(m_parser->Save(path, kXMLSaveDefault, child), kXMLBadArgument);
    EXPECT_EQ(other->Save(path, kXMLSaveDefault, root), kXMLBadArgument);
    EXPECT_EQ(m_parser->Save(path, kXMLSaveDefault, nullptr), kXMLBadArgument);
    EXPECT_FALSE(QFile::exists(path));

    // Releasing what is no root of this parser frees nothing.
    m_parser->Release(child);
    other->Release(root);
    m_parser->Release(nullptr);
    // After the three releases the root and its child are still whole and saving still works, so
    // none of those calls freed anything.
    EXPECT_EQ(Label(root->FirstChild()), QStringLiteral("Child"));
    EXPECT_EQ(m_parser->Save(path, kXMLSaveDefault, root), kXMLOk);
}

TEST_F(XMLParserTest, AFailedSaveKeepsTheOldFile)
{
    const QByteArray old = "<Old/>";
    const QString path = WriteFile(QStringLiteral("keep.xml"), old);
    IXMLElement* root = m_parser->CreateRoot(QStringLiteral("New"));
    // 1000 children with a "Result" attribute make far more than 4096 bytes (each line is about 23
    // bytes), so the write is cut off well before its end.
    for (int i = 0; i < 1000; ++i)
        root->AddChild(QStringLiteral("Child"))->SetAttribute(QStringLiteral("Result"), QString::number(i));
    {
        // The limit lives only inside this block, so it no longer applies when the old file is
        // read back and the folder is listed.
        const FileSizeLimit limit(4096); // the disk "fills up" part way through the save
        EXPECT_EQ(m_parser->Save(path, kXMLSaveDefault, root), kXMLFileError);
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    // Only keep.xml may remain, so a failed save must leave behind no partial or extra file.
    EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files), QStringList{"keep.xml"}) << "no temporary left behind";
}

} // namespace
