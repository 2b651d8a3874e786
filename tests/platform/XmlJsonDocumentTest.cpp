// The XML reader's path selection, text content and limits, and the JSON
// reader's typed look-ups.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonDocument.h"
#include "platform/xml/XmlDocument.h"

namespace {

// A path starts with the root's own name and follows every matching branch, not just the first:
// the three Heyzap elements come from two different parents, one from the first and two from the
// second.
TEST(XmlDocumentTest, SelectsElementsByPathInDocumentOrder) {
  std::string error;
  auto doc = cs::XmlDocument::Parse(
      "<AdsData><AdID_Android><Heyzap>a</Heyzap></AdID_Android><Other/>"
      "<AdID_Android><Heyzap>b</Heyzap><Heyzap>c</Heyzap></AdID_Android></AdsData>",
      error);
  ASSERT_TRUE(doc) << error;
  const auto ids = doc->Select("AdsData/AdID_Android");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].Child("Heyzap").Text(), "a");
  EXPECT_EQ(ids[1].Child("Heyzap").Text(), "b") << "the first child of that name";
  EXPECT_EQ(doc->Select("AdsData/AdID_Android/Heyzap").size(), 3u);
  EXPECT_TRUE(doc->Select("Other/AdID_Android").empty()) << "the first name is the root's";
  EXPECT_TRUE(doc->Select("").empty());
  EXPECT_FALSE(ids[0].Child("Vantor")) << "a missing child is an empty handle";
}

// Text joins the content of nested elements in document order, so x, y and z give "xyz". CDATA is
// taken literally, references are decoded (&#65; is A), and an element holding only spaces keeps
// them.
TEST(XmlDocumentTest, TextIsTheWholeContentUntrimmed) {
  std::string error;
  auto doc = cs::XmlDocument::Parse(
      "<r><a>  spaced  </a><b>x<i>y</i>z</b><c><![CDATA[<raw>]]> &amp; &#65;</c><d>   </d>"
      "<e k='v'/></r>",
      error);
  ASSERT_TRUE(doc) << error;
  const cs::XmlElement r = doc->Root();
  EXPECT_EQ(r.Child("a").Text(), "  spaced  ");
  EXPECT_EQ(r.Child("b").Text(), "xyz");
  EXPECT_EQ(r.Child("c").Text(), "<raw> & A");
  EXPECT_EQ(r.Child("d").Text(), "   ");
  EXPECT_EQ(r.Child("e").Attribute("k"), "v");
  // The second argument is what comes back when the attribute is absent.
  EXPECT_EQ(r.Child("e").Attribute("missing", "none"), "none");
}

TEST(XmlDocumentTest, RefusesMalformedOversizeAndExpandsNoEntities) {
  std::string error;
  // Nothing at all, an unclosed element, a mismatched end tag, text without markup, and two roots.
  for (const char* bad : {"", "<a>", "<a></b>", "not xml", "<a/><b/>"}) {
    // Cleared so that a message left by the previous text cannot pass for this one.
    error.clear();
    EXPECT_FALSE(cs::XmlDocument::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // The text is 3 + 2000 + 4 = 2007 bytes and well formed, so only the limit of 1000 passed below
  // can refuse it.
  const std::string big = "<a>" + std::string(2000, 'x') + "</a>";
  EXPECT_FALSE(cs::XmlDocument::Parse(big, error, 1000));
  EXPECT_NE(error.find("more than the 1000 allowed"), std::string::npos);
  // A DOCTYPE's entities are never expanded: no file is read, no text grows.
  auto doc = cs::XmlDocument::Parse(
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\"><!ENTITY y \"yyyy\">]><r>x</r>",
      error);
  // Declaring entities is accepted as long as none is used; the next test shows that a reference
  // to a declared one is refused.
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->Root().Text(), "x");
}

TEST(XmlDocumentTest, AnyEntityBeyondXmlsFiveIsMalformed) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The second row holds unknown names in CDATA, a comment and a processing instruction, where an
  // ampersand starts no reference, so it must parse. Names known from HTML, or declared in the
  // document itself, are refused like any other.
  const Case cases[] = {
      {"<r>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;</r>", true},
      {"<r><![CDATA[&l9;]]><!-- &nbsp; --><?pi &x; ?></r>", true},
      {"<r>&l9;</r>", false},
      {"<r a='&nbsp;'/>", false},
      {"<!DOCTYPE r [<!ENTITY y \"yyyy\">]><r>&y;</r>", false},
      {"<r>&copy;</r>", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto doc = cs::XmlDocument::Parse(c.text, error);
    EXPECT_EQ(doc.has_value(), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      // Checks that the text was refused for its entity and not for some other flaw.
      EXPECT_NE(error.find("entity"), std::string::npos) << error;
    }
  }
}

TEST(XmlDocumentTest, InvalidUtf8InTextComesOutAsReplacementCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  // U+FFFD, the replacement character, in UTF-8.
  const std::string fffd = "\xEF\xBF\xBD";
  // Each bad byte becomes its own replacement: the two-byte overlong form gives two and the
  // three-byte surrogate three. Some literals are split because a hex escape takes in all the hex
  // digits after it: "\xFFb" would be read as a single escape.
  const Case cases[] = {
      {"caf\xC3\xA9 \xF0\x9F\x9A\x97", "caf\xC3\xA9 \xF0\x9F\x9A\x97"},  // valid stays
      {"a\xFF"
       "b",
       "a" + fffd + "b"},                    // a byte never in UTF-8
      {"\xC3", fffd},                        // cut short
      {"\xC0\xAF", fffd + fffd},             // overlong
      {"\xED\xA0\x80", fffd + fffd + fffd},  // a surrogate
      {"\x80"
       "x",
       fffd + "x"},  // a stray continuation
  };
  for (const Case& c : cases) {
    std::string error;
    auto doc = cs::XmlDocument::Parse("<r><n>" + c.in + "</n></r>", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->Root().Child("n").Text(), c.out);
  }
}

// A slash steps into a member. A wrong type, a missing name or a step below something that is not
// an object, as in status/deeper, gives an empty result without converting anything.
TEST(JsonDocumentTest, TypedLookUpsByMemberPath) {
  std::string error;
  auto doc = cs::JsonDocument::Parse(
      R"({ "status" : "success", "geo": {"countryCode": "DE", "lat": 52.5}, "ok": true })", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_TRUE(doc->IsObject());
  // Each fallback differs from the expected value, so a missing member cannot pass.
  EXPECT_EQ(doc->String("status").value_or(""), "success");
  EXPECT_EQ(doc->String("geo/countryCode").value_or(""), "DE");
  EXPECT_DOUBLE_EQ(doc->Number("geo/lat").value_or(0), 52.5);
  EXPECT_TRUE(doc->Bool("ok").value_or(false));
  EXPECT_FALSE(doc->String("geo/lat")) << "a number is not a string";
  EXPECT_FALSE(doc->String("missing"));
  EXPECT_FALSE(doc->String("status/deeper"));
  for (const char* bad : {"", "{", "{\"a\":}", "countryCode DE"})
    EXPECT_FALSE(cs::JsonDocument::Parse(bad, error)) << bad;
  EXPECT_FALSE(cs::JsonDocument::Parse("[1,2,3]", error, 3));
}

}  // namespace
