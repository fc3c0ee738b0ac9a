// The clipboard and drop formats: the private format's round trip (the same file bytes, new
// objects and popups), CF_HTML offsets and fragments read back, and samples of what browsers and
// other programs put on the clipboard or drop, written in their styles.
#include "edit/node_places.h"
#include "edit/site.h"
#include "model/item_form.h"
#include "model/item_link.h"
#include "model/project.h"
#include "random_project.h"
#include "test_support.h"
#include "transfer/html_clipboard.h"
#include "transfer/node_bytes.h"
#include "transfer/url_sources.h"
#include "transfer/utf16.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::wstring Captions(const CNodeBundle& bundle)
{
    std::wstring text;
    for (const CDetachedNode& node : bundle.nodes) {
        if (!text.empty()) text += L"|";
        if (bundle.kind == kNodeItem)
            text += static_cast<const CItem*>(node.Get())->GetLabel();
        else if (bundle.kind == kNodeGroup)
            text += static_cast<const CGroup*>(node.Get())->caption;
        else
            text += static_cast<const CColumn*>(node.Get())->caption;
    }
    return text;
}

const CItemLink& LinkAt(const CNodeBundle& bundle, std::size_t index)
{
    return *static_cast<const CItemLink*>(bundle.nodes.at(index).Get());
}

// Replaces a node of the project with its copy through the private format.
void ReplaceWithCopy(std::int32_t kind, CStreamable* node)
{
    CNodeBundle copy = CopyNodes(kind, {node});
    ASSERT_EQ(copy.nodes.size(), 1u);
    ASSERT_EQ(copy.kind, kind);
    CStreamable* parent = ParentOf(kind, node);
    const std::size_t index = IndexOf(kind, node);
    CDetachedNode original = CDetachedNode::Take(kind, node);
    copy.nodes[0].PutBack(parent, index);
}

TEST(NodeBytesTest, ACopyInPlaceOfEveryNodeSavesTheSameBytes)
{
    std::mt19937 random(17);
    for (int round = 0; round < 20; ++round) {
        CProject project;
        BuildRandomProject(project, random);
        const std::string bytes = SaveToBytes(project);
        std::vector<std::pair<std::int32_t, CStreamable*>> nodes;
        for (CColumn* column : project.columns) {
            nodes.push_back({kNodeColumn, column});
            for (CGroup* group : column->groups) {
                nodes.push_back({kNodeGroup, group});
                for (CItem* item : group->items)
                    nodes.push_back({kNodeItem, item});
            }
        }
        // One node of each kind a round, the whole column last so as not to destroy the others.
        for (std::int32_t kind : {kNodeItem, kNodeGroup, kNodeColumn}) {
            for (auto& node : nodes) {
                if (node.first != kind) continue;
                ReplaceWithCopy(node.first, node.second);
                break;
            }
            EXPECT_EQ(SaveToBytes(project), bytes) << "round " << round << " kind " << kind;
        }
    }
}

TEST(NodeBytesTest, TwoPastesAreIndependentObjectsWithTheirOwnPopups)
{
    CProject project;
    auto* column = new CColumn(project, L"Work");
    auto* group = new CGroup(*column, L"Mail");
    auto* item = new CItemLink(*group, L"Inbox", L"https://mail.example/?a=1&amp;b=2");
    item->SetPopupContent(L"Read <b>mail</b>");
    item->AddLink(L"Sent", L"https://mail.example/sent");
    auto* form = new CItemForm(*group);
    form->name = L"Search";
    form->AddField(0, L"q", L"", 20)->hidden = true;

    CNodeBundle first = CopyNodes(kNodeGroup, {group});
    CNodeBundle second = CopyNodes(kNodeGroup, {group});
    ASSERT_EQ(first.nodes.size(), 1u);
    auto* one = static_cast<CGroup*>(first.nodes[0].Get());
    auto* two = static_cast<CGroup*>(second.nodes[0].Get());
    ASSERT_NE(one, two);
    auto* linkOne = static_cast<CItemLink*>(one->items[0]);
    auto* linkTwo = static_cast<CItemLink*>(two->items[0]);
    ASSERT_TRUE(linkOne->popup && linkTwo->popup);
    EXPECT_NE(linkOne->popup->id, item->popup->id);
    EXPECT_NE(linkOne->popup->id, linkTwo->popup->id);
    EXPECT_EQ(linkOne->popup->content, L"Read <b>mail</b>");
    EXPECT_EQ(linkOne->mainLink.url, L"https://mail.example/?a=1&amp;b=2");
    ASSERT_EQ(linkOne->links.size(), 1u);
    EXPECT_TRUE(static_cast<CItemForm*>(one->items[1])->fields[0]->hidden);
    linkOne->mainLink.caption = L"Changed";
    EXPECT_EQ(linkTwo->mainLink.caption, L"Inbox");
    EXPECT_EQ(item->mainLink.caption, L"Inbox");
}

TEST(NodeBytesTest, DamagedOrForeignBytesGiveWhatWasReadOrNothing)
{
    CProject project;
    auto* column = new CColumn(project, L"Work");
    new CGroup(*column, L"One");
    new CGroup(*column, L"Two");
    const std::string bytes = WriteNodeBytes(kNodeGroup, {column->groups[0], column->groups[1]});
    CNodeBundle bundle;
    ASSERT_TRUE(ReadNodeBytes(bytes, bundle));
    EXPECT_EQ(Captions(bundle), L"One|Two");
    EXPECT_EQ(WriteNodeBytes(kNodeGroup, {bundle.nodes[0].Get(), bundle.nodes[1].Get()}), bytes);
    // Cut anywhere: no crash, at most the whole nodes before the cut.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CNodeBundle part;
        if (ReadNodeBytes(bytes.substr(0, cut), part)) {
            EXPECT_LE(part.nodes.size(), 2u);
        }
    }
    EXPECT_FALSE(ReadNodeBytes(ProjectHeader() + bytes.substr(8), bundle));
    EXPECT_FALSE(ReadNodeBytes("", bundle));
    // Nodes of a second kind after the first are passed over.
    std::string mixed = bytes + Chunk("colu", Chunk("capt", "X"));
    ASSERT_TRUE(ReadNodeBytes(mixed, bundle));
    EXPECT_EQ(Captions(bundle), L"One|Two");
    // A length that promises more than there is.
    std::string lying = bytes.substr(0, 8) + "grup" + Le32(0x7FFFFFF0) + "capt";
    EXPECT_FALSE(ReadNodeBytes(lying, bundle));
}

class HtmlClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        column = new CColumn(project, L"Wörk & play");
        group = new CGroup(*column, L"Mail");
        inbox = new CItemLink(*group, L"Inbox <3", L"https://mail.example/?a=1&amp;b=\"2\"");
        inbox->SetPopupContent(L"Your <b>mail</b><br />every day");
        inbox->AddLink(L"Sent", L"https://mail.example/sent");
        auto* form = new CItemForm(*group);
        form->name = L"Search";
        other = new CGroup(*column, L"Docs");
        new CItemLink(*other, L"Wiki", L"https://wiki.example/");
    }

    static std::size_t OffsetOf(const std::string& bytes, const std::string& name)
    {
        const std::size_t at = bytes.find(name + ":");
        EXPECT_NE(at, std::string::npos) << name;
        return std::stoul(bytes.substr(at + name.size() + 1, 10));
    }

    CProject project;
    CColumn* column;
    CGroup *group, *other;
    CItemLink* inbox;
};

TEST_F(HtmlClipboardTest, TheOffsetsAreExactAndTheFragmentIsABookmarkList)
{
    const std::string bytes = WriteHtmlClipboard(kNodeColumn, {column});
    const std::size_t startHtml = OffsetOf(bytes, "StartHTML");
    const std::size_t endHtml = OffsetOf(bytes, "EndHTML");
    const std::size_t startFragment = OffsetOf(bytes, "StartFragment");
    const std::size_t endFragment = OffsetOf(bytes, "EndFragment");
    EXPECT_EQ(bytes.compare(0, 13, "Version:0.9\r\n"), 0);
    EXPECT_EQ(bytes.compare(startHtml, 6, "<html>"), 0);
    EXPECT_EQ(endHtml, bytes.size());
    EXPECT_EQ(bytes.substr(endHtml - 7), "</html>");
    EXPECT_EQ(bytes.substr(startFragment - 20, 20), "<!--StartFragment-->");
    EXPECT_EQ(bytes.substr(endFragment, 18), "<!--EndFragment-->");
    std::size_t start = 0, end = 0;
    ASSERT_TRUE(FragmentRange(bytes, start, end));
    EXPECT_EQ(start, startFragment);
    const std::string fragment = bytes.substr(startFragment, endFragment - startFragment);
    EXPECT_EQ(fragment,
              "<DL><p>\n"
              "    <DT><H3>Wörk & play</H3>\n"
              "    <DL><p>\n"
              "        <DT><H3>Mail</H3>\n"
              "        <DL><p>\n"
              "            <DT><A HREF=\"https://mail.example/?a=1&amp;b=&quot;2&quot;\">Inbox "
              "&lt;3</A>\n"
              "            <DD>Your mail\nevery day\n"
              "            <DT><A HREF=\"https://mail.example/sent\">Sent</A>\n"
              "        </DL><p>\n"
              "        <DT><H3>Docs</H3>\n"
              "        <DL><p>\n"
              "            <DT><A HREF=\"https://wiki.example/\">Wiki</A>\n"
              "        </DL><p>\n"
              "    </DL><p>\n"
              "</DL><p>\n");
}

TEST_F(HtmlClipboardTest, EachKindReadsBackAsTheSameKind)
{
    CNodeBundle bundle;
    ASSERT_TRUE(ReadHtmlClipboard(WriteHtmlClipboard(kNodeColumn, {column}), bundle));
    EXPECT_EQ(bundle.kind, kNodeColumn);
    ASSERT_EQ(Captions(bundle), L"Wörk & play");
    const auto* readColumn = static_cast<const CColumn*>(bundle.nodes[0].Get());
    ASSERT_EQ(readColumn->groups.size(), 2u);
    EXPECT_EQ(readColumn->groups[0]->caption, L"Mail");
    ASSERT_EQ(readColumn->groups[0]->items.size(), 2u);
    const auto* first = static_cast<const CItemLink*>(readColumn->groups[0]->items[0]);
    EXPECT_EQ(first->mainLink.url, L"https://mail.example/?a=1&amp;b=&quot;2&quot;");
    EXPECT_EQ(first->mainLink.caption, L"Inbox &lt;3");
    ASSERT_TRUE(first->popup);
    EXPECT_EQ(first->popup->content, L"Your mail<br />every day");

    ASSERT_TRUE(ReadHtmlClipboard(WriteHtmlClipboard(kNodeGroup, {group, other}), bundle));
    EXPECT_EQ(bundle.kind, kNodeGroup);
    EXPECT_EQ(Captions(bundle), L"Mail|Docs");

    ASSERT_TRUE(ReadHtmlClipboard(WriteHtmlClipboard(kNodeItem, {inbox}), bundle));
    EXPECT_EQ(bundle.kind, kNodeItem);
    EXPECT_EQ(Captions(bundle), L"Inbox &lt;3|Sent");
    // A form alone has no link.
    EXPECT_FALSE(ReadHtmlClipboard(WriteHtmlClipboard(kNodeItem, {group->items[1]}), bundle));
}

// The header a browser writes, with offsets of `digits` digits, around `fragment`.
std::string BrowserHtml(const std::string& fragment, const std::string& source, int digits,
                        const std::string& before = "<html>\r\n<body>\r\n",
                        const std::string& after = "\r\n</body>\r\n</html>")
{
    auto field = [digits](std::size_t value) {
        std::string text = std::to_string(value);
        return std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
    };
    std::string header = "Version:0.9\r\nStartHTML:" + field(0) + "\r\nEndHTML:" + field(0) +
                         "\r\nStartFragment:" + field(0) + "\r\nEndFragment:" + field(0) + "\r\n";
    if (!source.empty()) header += "SourceURL:" + source + "\r\n";
    const std::string html =
        before + "<!--StartFragment-->" + fragment + "<!--EndFragment-->" + after;
    const std::size_t startHtml = header.size();
    const std::size_t startFragment = startHtml + before.size() + 20;
    const std::size_t endFragment = startFragment + fragment.size();
    header = "Version:0.9\r\nStartHTML:" + field(startHtml) +
             "\r\nEndHTML:" + field(startHtml + html.size()) +
             "\r\nStartFragment:" + field(startFragment) + "\r\nEndFragment:" + field(endFragment) +
             "\r\n";
    if (!source.empty()) header += "SourceURL:" + source + "\r\n";
    return header + html;
}

TEST(HtmlFromBrowsersTest, AnchorsBecomeLinkItemsCaptionedByTheirText)
{
    // A link copied from a page, in the style of a Chromium browser.
    CNodeBundle bundle;
    ASSERT_TRUE(ReadHtmlClipboard(
        BrowserHtml("<a href=\"https://example.com/a?x=1&amp;y=2\">  Example \r\n\t Domain </a>",
                    "https://example.com/", 10),
        bundle));
    ASSERT_EQ(bundle.nodes.size(), 1u);
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"Example Domain");
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.url, L"https://example.com/a?x=1&amp;y=2");

    // A selection of a paragraph, in the style of Firefox: eight digits, a meta element, markup
    // in the anchors, an image link, a relative address and one that runs script.
    const std::string fragment =
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><p>Read "
        "<a href=\"/docs/intro.html\"><b>the</b> intro</a>, the <a "
        "href=\"faq.html#top\">FAQ</a>, <a href=\"//cdn.example.org/x\">x</a> and <a "
        "href=\"javascript:void(0)\">nothing</a>. <a href=\"https://日本.example/\"><img "
        "src=\"logo.png\"></a> <a href=\"?page=2\">Next</a> <a href=\"#end\">End</a></p>";
    ASSERT_TRUE(ReadHtmlClipboard(BrowserHtml(fragment,
                                              "https://www.example.com/guide/start.html?v=1&w=2#s",
                                              8, "<html><body>\n", "\n</body>\n</html>"),
                                  bundle));
    EXPECT_EQ(bundle.kind, kNodeItem);
    ASSERT_EQ(bundle.nodes.size(), 6u);
    // The anchor's text, as the bookmark import reads it: the tags inside are left out.
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"the intro");
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.url, L"https://www.example.com/docs/intro.html");
    EXPECT_EQ(LinkAt(bundle, 1).mainLink.url, L"https://www.example.com/guide/faq.html#top");
    EXPECT_EQ(LinkAt(bundle, 2).mainLink.url, L"https://cdn.example.org/x");
    EXPECT_EQ(LinkAt(bundle, 3).mainLink.caption, L"https://日本.example/");
    EXPECT_EQ(LinkAt(bundle, 4).mainLink.url, L"https://www.example.com/guide/start.html?page=2");
    EXPECT_EQ(LinkAt(bundle, 5).mainLink.url,
              L"https://www.example.com/guide/start.html?v=1&amp;w=2#end");
}

TEST(HtmlFromBrowsersTest, WrongOffsetsFallBackToTheCommentsAndFoldersToGroupsOrColumns)
{
    // Offsets past the end (a program that counted characters, not bytes): the comments do.
    std::string bytes = "Version:1.0\r\nStartHTML:000000999\r\nEndHTML:000009999\r\n"
                        "StartFragment:000000555\r\nEndFragment:000009999\r\n"
                        "<html><body><!--StartFragment--><A HREF=\"https://a.example/\">A</A>"
                        "<!--EndFragment--></body></html>";
    CNodeBundle bundle;
    ASSERT_TRUE(ReadHtmlClipboard(bytes, bundle));
    EXPECT_EQ(Captions(bundle), L"A");

    // A bookmark manager's folder of links: a group.
    const std::string folder =
        "<DL><p><DT><H3>Tools</H3><DL><p>"
        "<DT><A HREF=\"https://t1.example/\" ADD_DATE=\"1\">T1</A>"
        "<DT><A HREF=\"https://t2.example/\">T2</A><DD>Second</DL><p></DL><p>";
    ASSERT_TRUE(ReadHtmlClipboard(BrowserHtml(folder, "", 10), bundle));
    EXPECT_EQ(bundle.kind, kNodeGroup);
    EXPECT_EQ(Captions(bundle), L"Tools");
    // Folders in a folder: a column, its groups named by their paths.
    const std::string nested = "<DL><p><DT><H3>Dev</H3><DL><p><DT><H3>Docs</H3><DL><p>"
                               "<DT><A HREF=\"https://d.example/\">D</A></DL><p>"
                               "<DT><A HREF=\"https://own.example/\">Own</A></DL><p></DL><p>";
    ASSERT_TRUE(ReadHtmlClipboard(BrowserHtml(nested, "", 10), bundle));
    EXPECT_EQ(bundle.kind, kNodeColumn);
    EXPECT_EQ(Captions(bundle), L"Dev");
    // No header at all, and no link.
    ASSERT_TRUE(ReadHtmlClipboard("<a href=\"https://b.example/\"></a>", bundle));
    EXPECT_EQ(Captions(bundle), L"https://b.example/");
    EXPECT_FALSE(ReadHtmlClipboard(BrowserHtml("<p>Just <b>text</b></p>", "", 10), bundle));
    EXPECT_FALSE(ReadHtmlClipboard("", bundle));
    // The text ends at a NUL (no NUL inside an address, where the project file would cut it).
    using namespace std::string_literals;
    ASSERT_TRUE(ReadHtmlClipboard(
        "<a href=\"https://c.example/\">C</a>\0<a href=\"https://d.ex\0ample/\">D</a>"s, bundle));
    EXPECT_EQ(Captions(bundle), L"C");
}

TEST(UrlTextTest, AddressesGoOutDecodedOnePerLine)
{
    CProject project;
    auto* column = new CColumn(project, L"C");
    auto* group = new CGroup(*column, L"G");
    auto* link = new CItemLink(*group, L"Q", L"https://q.example/?a=1&amp;b=&#50;&lt;");
    link->AddLink(L"More", L"https://q.example/more");
    (new CItemForm(*group))->action = L"https://form.example/";
    new CItemLink(*new CGroup(*column, L"H"), L"R", L"https://r.example/");
    EXPECT_EQ(WriteUrlText(kNodeItem, {link}),
              L"https://q.example/?a=1&b=2<\r\nhttps://q.example/more");
    EXPECT_EQ(WriteUrlText(kNodeColumn, {column}),
              L"https://q.example/?a=1&b=2<\r\nhttps://q.example/more\r\nhttps://r.example/");
    EXPECT_EQ(WriteUrlText(kNodeItem, {group->items[1]}), L"");
}

TEST(UrlTextTest, LinesWithAnAddressAloneBecomeLinksStoredAsTyped)
{
    const std::wstring text = L"Some title\r\n"
                              L"https://www.example.com/docs/index.html?q=1&r=2#top\r\n"
                              L"  ftp://user:secret@ftp.example.org/pub/  \n"
                              L"see https://inside.example/ here\n"
                              L"mailto:someone@example.com?subject=Hi\n"
                              L"file:///C:/Users/me/page.html\n"
                              L"<HTTP://EXAMPLE.NET/>\n"
                              L"https:///nohost\n"
                              L"http://\n"
                              L"javascript:alert(1)\n";
    CNodeBundle bundle;
    ASSERT_TRUE(ReadUrlLines(text, bundle));
    EXPECT_EQ(bundle.kind, kNodeItem);
    EXPECT_EQ(Captions(bundle), L"www.example.com/docs/index.html|ftp.example.org/pub|"
                                L"someone@example.com|C:/Users/me/page.html|EXAMPLE.NET");
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.url,
              L"https://www.example.com/docs/index.html?q=1&r=2#top");
    EXPECT_EQ(LinkAt(bundle, 4).mainLink.url, L"HTTP://EXAMPLE.NET/");
    EXPECT_FALSE(ReadUrlLines(L"no address here\r\nwww.example.com\r\n", bundle));
    EXPECT_FALSE(ReadUrlLines(L"", bundle));

    // From the clipboard's UTF-16: a surrogate pair, and the NUL that ends the text.
    std::string utf16 = ToUtf16Le(L"https://x.example/\U0001F600\n");
    utf16 += std::string("\0\0https://after.example/", 24);
    ASSERT_TRUE(ReadUrlText(utf16, bundle));
    EXPECT_EQ(Captions(bundle), L"x.example/\U0001F600");
    EXPECT_EQ(FromUtf16Le(std::string("\x3D\xD8x\0", 4)), L"\xFFFDx");
}

TEST(UrlSourcesTest, InternetShortcutsAndDraggedAddressesBecomeLinks)
{
    CNodeBundle bundle;
    const std::string shortcut =
        "[DEFAULT]\r\nBASEURL=https://wrong.example/\r\n"
        "[InternetShortcut]\r\nIDList=\r\nURL = https://right.example/a?b=1&c=2\r\n"
        "IconIndex=0\r\n";
    ASSERT_TRUE(ReadInternetShortcut(shortcut, L"C:\\Users\\me\\Desktop\\Right Site.URL", bundle));
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"Right Site");
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.url, L"https://right.example/a?b=1&c=2");
    ASSERT_TRUE(ReadInternetShortcut(
        "\xFF\xFE" + ToUtf16Le(L"[InternetShortcut]\nURL=https://w.example/\n"), L"", bundle));
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"w.example");
    EXPECT_FALSE(ReadInternetShortcut("[Other]\r\nURL=https://x.example/\r\n", L"x.url", bundle));
    EXPECT_FALSE(
        ReadInternetShortcut("[InternetShortcut]\r\nURL=javascript:alert(1)\r\n", L"x", bundle));

    // FILEGROUPDESCRIPTORW: one descriptor, its name 76 bytes in.
    std::string descriptor(4 + 592, '\0');
    descriptor[0] = 1;
    const std::string name = ToUtf16Le(L"Example Domain.url");
    descriptor.replace(76, name.size(), name);
    ASSERT_TRUE(ReadUrlDescriptor(ToUtf16Le(L"https://example.com/") + std::string(2, '\0'),
                                  descriptor, bundle));
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"Example Domain");
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.url, L"https://example.com/");
    ASSERT_TRUE(ReadUrlDescriptor(ToUtf16Le(L" https://example.com/page "), "", bundle));
    EXPECT_EQ(LinkAt(bundle, 0).mainLink.caption, L"example.com/page");
    ASSERT_TRUE(
        ReadUrlDescriptor(ToUtf16Le(L"https://example.com/"), descriptor.substr(0, 80), bundle));
    EXPECT_FALSE(ReadUrlDescriptor("", descriptor, bundle));
}

} // namespace
