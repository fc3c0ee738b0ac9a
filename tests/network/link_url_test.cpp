#include "network/link_url.h"

#include <gtest/gtest.h>

TEST(LinkUrl, DecodesReferencesAsABrowserDoesInAnAttribute)
{
    // Named references with ';', and the markup characters.
    EXPECT_EQ(DecodeAttributeReferences("a?x=1&amp;y=2"), "a?x=1&y=2");
    EXPECT_EQ(DecodeAttributeReferences("&lt;&gt;&quot;&apos;"), "<>\"'");
    EXPECT_EQ(DecodeAttributeReferences("&nbsp;&copy;&eacute;"), "\xC2\xA0\xC2\xA9\xC3\xA9");
    EXPECT_EQ(DecodeAttributeReferences("&hellip;&euro;"), "\xE2\x80\xA6\xE2\x82\xAC");
    // Numeric references, with or without ';'; C1 numbers as Windows-1252; nonsense as U+FFFD.
    EXPECT_EQ(DecodeAttributeReferences("&#65;&#x42;&#X43;&#68x"), "ABCDx");
    EXPECT_EQ(DecodeAttributeReferences("&#128;"), "\xE2\x82\xAC");
    EXPECT_EQ(DecodeAttributeReferences("&#0;&#xD800;&#x110000;&#99999999999;"),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // Legacy names without ';' decode, unless a letter, a digit or '=' follows.
    EXPECT_EQ(DecodeAttributeReferences("a&amp b"), "a& b");
    EXPECT_EQ(DecodeAttributeReferences("?a=1&copy=2&notit=3&amp=4"), "?a=1&copy=2&notit=3&amp=4");
    EXPECT_EQ(DecodeAttributeReferences("&copy-"), "\xC2\xA9-");
    // Names that need ';' stay as written without it; unknown names and a lone '&' stay.
    EXPECT_EQ(DecodeAttributeReferences("&apos &hellip &bogus; & &# &#x;"),
              "&apos &hellip &bogus; & &# &#x;");
    EXPECT_EQ(DecodeAttributeReferences("tail&"), "tail&");
}

namespace {

std::string Normalised(const std::string& address)
{
    HttpUrl url;
    std::string reason;
    UrlKind kind = ParseHttpUrl(address, url, reason);
    if (kind == UrlKind::NotChecked) return "not checked";
    if (kind == UrlKind::Bad) return "bad: " + reason;
    return url.ToString();
}

} // namespace

TEST(LinkUrl, ParsesHttpAddressesAsABrowser)
{
    EXPECT_EQ(Normalised("http://Example.COM"), "http://example.com/");
    EXPECT_EQ(Normalised("  HTTPS://example.com:443/a b?q=\"x\"#frag \n"),
              "https://example.com/a%20b?q=%22x%22");
    EXPECT_EQ(Normalised("http://example.com:80/"), "http://example.com/");
    EXPECT_EQ(Normalised("http://example.com:8080"), "http://example.com:8080/");
    EXPECT_EQ(Normalised("http:\\\\example.com\\a\\b"), "http://example.com/a/b");
    EXPECT_EQ(Normalised("http://user:secret@example.com/"), "http://example.com/");
    EXPECT_EQ(Normalised("http://ex\tam\nple.com/"), "http://example.com/");
    EXPECT_EQ(Normalised("http://example.com/a/./b/../c/.."), "http://example.com/a/");
    EXPECT_EQ(Normalised("http://[::1]:8080/x"), "http://[::1]:8080/x");
    EXPECT_EQ(Normalised("http://example.com/caf\xC3\xA9?q=\xC3\xA9'"),
              "http://example.com/caf%C3%A9?q=%C3%A9%27");
    // Non-ASCII host names go to the resolver in Punycode.
    EXPECT_EQ(Normalised("http://B\xC3\xBC\x63her.example/"), "http://xn--bcher-kva.example/");
    EXPECT_EQ(Normalised("http://\xE4\xBE\x8B\xE3\x81\x88.test/"), "http://xn--r8jz45g.test/");

    EXPECT_EQ(Normalised("mailto:someone@example.com"), "not checked");
    EXPECT_EQ(Normalised("javascript:void(0)"), "not checked");
    EXPECT_EQ(Normalised("ftp://example.com/"), "not checked");
    EXPECT_EQ(Normalised("/relative/page.html"), "not checked");
    EXPECT_EQ(Normalised(""), "not checked");

    EXPECT_EQ(Normalised("http://"), "bad: no host name");
    EXPECT_EQ(Normalised("http:///path"), "http://path/"); // slashes are skipped, as browsers do
    EXPECT_EQ(Normalised("http://?q"), "bad: no host name");
    EXPECT_EQ(Normalised("http://exa mple.com/"),
              "bad: the host name holds a character that is not allowed");
    EXPECT_EQ(Normalised("http://example.com:80a/"), "bad: the port is not a number");
    EXPECT_EQ(Normalised("http://example.com:65536/"), "bad: the port is larger than 65535");
    EXPECT_EQ(Normalised("http://[::1/"), "bad: an IPv6 address without its closing bracket");
    EXPECT_EQ(Normalised("http://\xFF\xFE.test/"), "bad: the host name is not valid text");
    // Found by fuzzing: a control character beside non-ASCII letters, and an overlong '|'.
    EXPECT_EQ(Normalised("http://b\xC3\xBC\x01.test/"),
              "bad: the host name holds a character that is not allowed");
    EXPECT_EQ(Normalised("http://c\xC1\xBC.test/"), "bad: the host name is not valid text");
}

TEST(LinkUrl, ResolvesLocationsAgainstTheAddressThatAnswered)
{
    HttpUrl base;
    std::string reason;
    ASSERT_EQ(ParseHttpUrl("http://example.com:8080/a/b/page?x=1", base, reason), UrlKind::Http);
    auto resolve = [&base](const std::string& location) {
        HttpUrl resolved;
        std::string absolute;
        bool usable = ResolveLocation(base, location, resolved, absolute);
        return (usable ? "" : "unusable: ") + absolute;
    };
    EXPECT_EQ(resolve("https://other.example/new"), "https://other.example/new");
    EXPECT_EQ(resolve("//other.example/new"), "http://other.example/new");
    EXPECT_EQ(resolve("/root"), "http://example.com:8080/root");
    EXPECT_EQ(resolve("sibling"), "http://example.com:8080/a/b/sibling");
    EXPECT_EQ(resolve("../up?y=2"), "http://example.com:8080/a/up?y=2");
    EXPECT_EQ(resolve("?y=2"), "http://example.com:8080/a/b/page?y=2");
    EXPECT_EQ(resolve("#part"), "http://example.com:8080/a/b/page?x=1");
    EXPECT_EQ(resolve("mailto:someone@example.com"), "unusable: mailto:someone@example.com");
}
