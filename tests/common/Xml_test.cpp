#include "common/Xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

std::vector<std::string> namesOf(const std::vector<const _xmlNode*>& nodes) {
    std::vector<std::string> names;
    for (const _xmlNode* node : nodes) names.push_back(Xml::Name(node));
    return names;
}

TEST(Xml, FindsElementsByNameInAnyLetterCase) {
    Xml::Document document = Xml::Document::Parse(
        "<response><data><METAR><raw_text>KTRI</raw_text></METAR><metar/> text <Metar><METAR/></Metar></data>"
        "<!-- a comment --></response>");
    ASSERT_TRUE(document.IsOpen());
    const _xmlNode* data = Xml::FirstChild(document.Root(), "DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Xml::Name(data), "data");
    EXPECT_EQ(namesOf(Xml::Children(data)), (std::vector<std::string>{"METAR", "metar", "Metar"}))
        << "elements only: no text or comment nodes";
    EXPECT_EQ(namesOf(Xml::Children(data, "metar")), (std::vector<std::string>{"METAR", "metar", "Metar"}));
    EXPECT_EQ(namesOf(Xml::Descendants(document.Root(), "metar")),
              (std::vector<std::string>{"METAR", "metar", "Metar", "METAR"}))
        << "document order, the outer element before the inner";
    EXPECT_EQ(Xml::FirstChild(data, "taf"), nullptr);
    EXPECT_TRUE(Xml::IsElement(data));
    EXPECT_FALSE(Xml::IsElement(nullptr));
    EXPECT_TRUE(Xml::Children(nullptr).empty());
}

TEST(Xml, TextAndAttributesOfElements) {
    Xml::Document document = Xml::Document::Parse(
        "<r><a>text</a><b/><c><![CDATA[<cdata>]]></c><d><e>inner</e></d><f x=\"1\" Y=\"two\"/></r>");
    ASSERT_TRUE(document.IsOpen());
    struct Case { const char* element; const char* text; bool children; };
    const Case cases[] = {{"a", "text", true}, {"b", "", false}, {"c", "<cdata>", true}, {"d", "", true}};
    for (const Case& c : cases) {
        const _xmlNode* node = Xml::FirstChild(document.Root(), c.element);
        EXPECT_EQ(Xml::Text(node), c.text) << c.element;
        EXPECT_EQ(Xml::HasChildren(node), c.children) << c.element;
    }
    const _xmlNode* f = Xml::FirstChild(document.Root(), "f");
    EXPECT_EQ(Xml::Attribute(f, "x"), "1");
    EXPECT_EQ(Xml::Attribute(f, "Y"), "two");
    EXPECT_EQ(Xml::Attribute(f, "z"), "");
    EXPECT_EQ(Xml::Text(nullptr), "");
    EXPECT_EQ(Xml::Attribute(nullptr, "x"), "");
}

TEST(Xml, RefusedTextsSayWhyAndWhere) {
    const char* texts[] = {"", "<a>", "<a></b>", "not xml at all", "<a>\n<b>\n</a>"};
    for (const char* text : texts) {
        Xml::Document document = Xml::Document::Parse(text);
        EXPECT_FALSE(document.IsOpen()) << text;
        EXPECT_EQ(document.Root(), nullptr) << text;
        EXPECT_FALSE(document.Error().empty()) << text;
    }
    Xml::Document broken = Xml::Document::Parse("<a>\n<b>\n</a>");
    EXPECT_EQ(broken.ErrorLine(), 3) << broken.Error();
}

TEST(Xml, EntitiesAreNotSubstitutedAndNothingOutsideIsRead) {
    ProgramRun::TempHome home;
    home.WriteFile("secret.txt", "SECRET");
    const std::string secret = home.Path() + "/secret.txt";
    const std::string texts[] = {
        // An external entity naming a local file.
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
        // An external DTD that would define the entity.
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r>&x;</r>",
        // An internal entity: kept as a reference, not replaced by its text.
        "<!DOCTYPE r [<!ENTITY x \"SECRET\">]><r>&x;</r>",
    };
    for (const std::string& text : texts) {
        Xml::Document document = Xml::Document::Parse(text);
        if (!document.IsOpen()) continue;  // refusing is as safe as not reading
        EXPECT_EQ(Xml::Text(document.Root()).find("SECRET"), std::string::npos) << text;
    }
}

TEST(Xml, ReadsFilesAndSaysWhenOneIsMissing) {
    ProgramRun::TempHome home;
    home.WriteFile("list.xml", "<response><Station><site>Bristol</site></Station></response>");
    Xml::Document document = Xml::Document::ReadFile(home.Path() + "/list.xml");
    ASSERT_TRUE(document.IsOpen());
    EXPECT_EQ(Xml::Text(Xml::FirstChild(Xml::FirstChild(document.Root(), "station"), "SITE")), "Bristol");
    Xml::Document missing = Xml::Document::ReadFile(home.Path() + "/none.xml");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Error(), "the file could not be read");
}

TEST(Xml, CopiesShareTheDocument) {
    Xml::Document copy;
    EXPECT_FALSE(copy.IsOpen());
    {
        Xml::Document original = Xml::Document::Parse("<r><a>kept</a></r>");
        copy = original;
    }
    ASSERT_TRUE(copy.IsOpen());
    EXPECT_EQ(Xml::Text(Xml::FirstChild(copy.Root(), "a")), "kept");
}

}  // namespace
