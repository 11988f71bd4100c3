/*
 * Tests the Xml helpers in three ways: parsing a whole text into a Document, streaming a text or
 * file so a callback sees each element of a given name, and reading names, children, text,
 * attributes and written-out markup from nodes. The cases pin down letter-case-free name matching
 * and how text is gathered across comments, CDATA and child elements. Both readers must agree on
 * refusing NUL bytes, unconvertible encodings, too many attributes and trees past the parser's
 * memory limit. Cases bounded by memory run in a child process measured by PeakMemory.
 */
#include "common/Xml.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/LongAnswers.h"
#include "support/PeakMemory.h"
#include "support/ProgramRun.h"

namespace {

// What the kept elements of one text may take, as much as an answer may.
constexpr std::size_t answerRoom = std::size_t{10} << 20;

// Collects node names in order, so one vector comparison checks both the order and the letter case
// of a whole list.
std::vector<std::string> namesOf(const std::vector<const _xmlNode*>& nodes) {
    std::vector<std::string> names;
    for (const _xmlNode* node : nodes) names.push_back(Xml::Name(node));
    return names;
}

// The root holds a comment and data holds a text node, so the lists below show that only element
// nodes are returned. The METAR nested in Metar shows that Children stays one level deep while
// Descendants walks the whole subtree.
TEST(Xml, FindsElementsByNameInAnyLetterCase) {
    Xml::Document document = Xml::Document::Parse(
        "<response><data><METAR><raw_text>KTRI</raw_text></METAR><metar/> text <Metar><METAR/></Metar></data>"
        "<!-- a comment --></response>");
    ASSERT_TRUE(document.IsOpen());
    // The upper-case DATA still finds the lower-case element, and Name gives the name as written
    // in the text, not as asked.
    const _xmlNode* data = Xml::FirstChild(document.Root(), "DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Xml::Name(data), "data");
    EXPECT_EQ(namesOf(Xml::Children(data)), (std::vector<std::string>{"METAR", "metar", "Metar"}))
        << "elements only: no text or comment nodes";
    EXPECT_EQ(namesOf(Xml::Children(data, "metar")), (std::vector<std::string>{"METAR", "metar", "Metar"}));
    EXPECT_EQ(namesOf(Xml::Descendants(document.Root(), "metar")),
              (std::vector<std::string>{"METAR", "metar", "Metar", "METAR"}))
        << "document order, the outer element before the inner";
    // Lookups that find nothing, and a null node, give nullptr, false or an empty list rather than
    // failing.
    EXPECT_EQ(Xml::FirstChild(data, "taf"), nullptr);
    EXPECT_TRUE(Xml::IsElement(data));
    EXPECT_FALSE(Xml::IsElement(nullptr));
    EXPECT_TRUE(Xml::Children(nullptr).empty());
}

TEST(Xml, TextAndAttributesOfElements) {
    Xml::Document document = Xml::Document::Parse(
        "<r><a>text</a><b/><c><![CDATA[<cdata>]]></c><d><e>inner</e></d><f x=\"1\" Y=\"two\"/></r>");
    ASSERT_TRUE(document.IsOpen());
    // children tells whether HasChildren sees any child node at all. The text of a and the CDATA
    // of c count, while the empty b has none. Case d shows that Text takes the text of a child
    // element too.
    struct Case { const char* element; const char* text; bool children; };
    const Case cases[] = {{"a", "text", true}, {"b", "", false}, {"c", "<cdata>", true}, {"d", "inner", true}};
    for (const Case& c : cases) {
        const _xmlNode* node = Xml::FirstChild(document.Root(), c.element);
        EXPECT_EQ(Xml::Text(node), c.text) << c.element;
        EXPECT_EQ(Xml::HasChildren(node), c.children) << c.element;
    }
    const _xmlNode* f = Xml::FirstChild(document.Root(), "f");
    EXPECT_EQ(Xml::Attribute(f, "x"), "1");
    EXPECT_EQ(Xml::Attribute(f, "Y"), "two");
    // An attribute missing from f, or a null element, reads as an empty string.
    EXPECT_EQ(Xml::Attribute(f, "z"), "");
    EXPECT_EQ(Xml::Text(nullptr), "");
    EXPECT_EQ(Xml::Attribute(nullptr, "x"), "");
}

// Each element is wrapped in a root r and read alone. Blank-only text beside markup or after a
// comment is dropped as layout, but blanks that stand alone or sit within a run of text are kept.
// So "A <!-- c --> B" reads as "A  B", with two spaces.
TEST(Xml, TheTextOfAnElementIsWhole) {
    struct Case { const char* shape; std::string element; std::string text; };
    const Case cases[] = {
        {"one text", "<raw_text>KQ01 091453Z 27010KT</raw_text>", "KQ01 091453Z 27010KT"},
        {"split by a comment", "<raw_text>KQ01 <!-- c -->091453Z</raw_text>", "KQ01 091453Z"},
        {"split by a processing instruction", "<raw_text>KQ01 <?p x?>091453Z</raw_text>", "KQ01 091453Z"},
        {"text and CDATA", "<raw_text>KQ01 <![CDATA[<091453Z>]]> 27010KT</raw_text>", "KQ01 <091453Z> 27010KT"},
        {"around an element", "<raw_text>KQ01 <b>091453Z</b> 27010KT</raw_text>", "KQ01 091453Z 27010KT"},
        {"blanks alone", "<raw_text> \t </raw_text>", " \t "},
        {"blanks beside markup are layout", "<d>\n <e>A</e>\n <f>B</f>\n</d>", "AB"},
        {"blanks after a comment are layout", "<d><!-- c -->\n</d>", ""},
        {"blanks within a text are not", "<d>A <!-- c --> B</d>", "A  B"},
        {"an empty element", "<d/>", ""},
    };
    for (const Case& c : cases) {
        const Xml::Document document = Xml::Document::Parse("<r>" + c.element + "</r>");
        // The parser's reason is printed so that a refused case shows why.
        ASSERT_TRUE(document.IsOpen()) << c.shape << ": " << document.Error();
        const std::vector<const _xmlNode*> children = Xml::Children(document.Root());
        ASSERT_EQ(children.size(), 1u) << c.shape;
        EXPECT_EQ(Xml::Text(children[0]), c.text) << c.shape;
    }
}

TEST(Xml, TheTextsOfAStreamedElementAndOfItsMarkupReadAlike) {
    // Blanks between elements that the stream keeps and a parse of the whole
    // markup drops, or that stand beside an entity reference, are read alike.
    struct Case { const char* shape; std::string text; std::vector<std::string> texts; bool references; };
    // texts lists the METAR text first, then the text of each element inside it. In the first
    // case, the apostrophe and carriage return between a and b come back as an apostrophe and a
    // newline, while the tab after b is dropped.
    const Case cases[] = {
        {"blanks beside elements", "<r><METAR><a></a>'\r<b></b>\t</METAR></r>", {"'\n", "", ""}, false},
        {"blanks after elements", "<r><METAR><a>x</a> <b>y</b>\n\t</METAR></r>", {"xy", "x", "y"}, false},
        {"an entity in a text", "<!DOCTYPE r [<!ENTITY e \"1/2SM FG VV002\">]><r><METAR><raw_text>KQ01 &e; "
                                "11/04</raw_text></METAR></r>", {"KQ01 1/2SM FG VV002 11/04", "KQ01 1/2SM FG VV002 11/04"},
         true},
        {"blanks between entities", "<!DOCTYPE r [<!ENTITY a \"FG\"><!ENTITY b \"VV002\">]><r><METAR><raw_text>"
                                    "&a; &b; </raw_text></METAR></r>", {"FG VV002 ", "FG VV002 "}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> streamed, kept;
        bool references = false;
        std::string error;
        // keep writes the streamed METAR out as markup, parses that back as a document of its own,
        // and records the texts of the reparsed tree. room starts at MaxParserBytes, far above
        // these small texts.
        const auto keep = [&](const _xmlNode* report) {
            references = Xml::HoldsReferences(report);
            std::size_t room = Xml::MaxParserBytes;
            const Xml::Document whole = Xml::Document::Parse(Xml::Markup(report, room));
            // The empty name matches every element, and the list starts with the root itself, so
            // kept gets the METAR text followed by the texts inside it.
            for (const _xmlNode* element : Xml::Descendants(whole.Root(), "")) kept.push_back(Xml::Text(element));
            // The streamed node's own texts are compared only when it holds no entity references,
            // so references records which path a case took and must match the case.
            if (!references)
                for (const _xmlNode* element : Xml::Descendants(report, "")) streamed.push_back(Xml::Text(element));
            return true;
        };
        ASSERT_TRUE(Xml::StreamText(c.text, "METAR", keep, error)) << c.shape << ": " << error;
        EXPECT_EQ(references, c.references) << c.shape;
        EXPECT_EQ(kept, c.texts) << c.shape;
        if (!references) {
            EXPECT_EQ(streamed, c.texts) << c.shape;
        }
    }
}

// Each text holds or ends in a NUL byte and is built with an explicit length so the NUL stays in
// the string. Both readers must refuse it, and the stream must also give a reason.
TEST(Xml, ATextWithANulByteIsRefusedByEveryReader) {
    const std::string texts[] = {std::string("<e/>\0", 5), std::string("<r>\0</r>", 8),
                                 std::string("<r><METAR/></r>\0\0", 17)};
    for (const std::string& text : texts) {
        EXPECT_FALSE(Xml::Document::Parse(text).IsOpen()) << text.size();
        std::string error;
        EXPECT_FALSE(Xml::StreamText(text, "METAR", [](const _xmlNode*) { return true; }, error)) << text.size();
        EXPECT_FALSE(error.empty()) << text.size();
    }
}

// An answer of the fuzzing corpus of the streamed reader.
std::string corpusText(const std::string& name) {
    // Reads a named answer from the fuzz corpus of the streamed reader under the tests directory.
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fuzz/corpus/xmlstream_fuzz/" + name);
}

// What the step wrote on file descriptor 2, which is held by a temporary file meanwhile.
std::string standardErrorOf(const std::function<void()>& step) {
    // If no temporary file can be made, a marker text is returned. Any expectation of an empty
    // screen then fails instead of passing unchecked.
    std::FILE* caught = std::tmpfile();
    if (caught == nullptr) return "(standard error could not be caught)";
    // Flushed first so output already buffered goes to the real screen and not into the capture.
    std::fflush(stderr);
    // Descriptor 2 is kept in saved so it can be put back afterwards. dup2 then points descriptor
    // 2 at the temporary file, so the capture takes whatever is written there, not only what
    // passes through stderr.
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(caught), STDERR_FILENO);
    step();
    // Flushed again before restoring, so output the step left buffered lands in the file rather
    // than on the screen.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    // Rewound because the captured writes share the file's position and left it at the end.
    std::rewind(caught);
    for (int c = std::fgetc(caught); c != EOF; c = std::fgetc(caught)) written += static_cast<char>(c);
    std::fclose(caught);
    return written;
}

TEST(Xml, ATextItsDeclaredEncodingCannotConvertIsRefusedByBothReadersWithoutAWordOnTheScreen) {
    // A real answer declared as UTF-7: every byte of it converts, but a form
    // feed does not, wherever it stands, and the parse of the whole text would
    // otherwise take the part before it for the whole.
    std::string declared = corpusText("metar-kiad.xml");
    const std::string utf8 = "encoding=\"UTF-8\"";
    ASSERT_NE(declared.find(utf8), std::string::npos);
    // The declared encoding is replaced in place, so the same real answer is now declared as
    // UTF-7.
    declared.replace(declared.find(utf8), utf8.size(), "encoding=\"UTF-7\"");
    std::string formFeedInAReport = declared;
    // The form feed goes just before the report text so it stands inside a report element.
    formFeedInAReport.insert(formFeedInAReport.find("KIAD 192252Z"), "\f");
    // read says whether both readers accept the text. reports is how many METAR elements each must
    // then find: the stream counts them through its callback and the parse through Descendants.
    struct Case { const char* shape; std::string text; bool read; std::size_t reports; };
    const Case cases[] = {
        {"a form feed after an empty root, as fuzzing found it",
         corpusText("metar-utf7-byte-it-cannot-convert-after-the-root.xml"), false, 0},
        {"every byte converts", declared, true, 2},
        {"a form feed after the root", declared + "\f\n", false, 0},
        {"a form feed in a report", formFeedInAReport, false, 0},
    };
    for (const Case& c : cases) {
        Xml::Document document;
        bool streamed = false;
        std::string error;
        std::size_t reports = 0;
        // Both readers run inside the capture, so any message either one writes to descriptor 2
        // makes screen non-empty and fails the case.
        const std::string screen = standardErrorOf([&] {
            document = Xml::Document::Parse(c.text);
            // The callback counts each report and returns true, since ++reports > 0 holds for
            // every call, so the stream goes on to the end.
            streamed = Xml::StreamText(c.text, "METAR", [&](const _xmlNode*) { return ++reports > 0; }, error);
        });
        EXPECT_EQ(screen, "") << c.shape;
        EXPECT_EQ(document.IsOpen(), c.read) << c.shape << ": " << document.Error();
        EXPECT_EQ(streamed, c.read) << c.shape << ": " << error;
        if (c.read) {
            EXPECT_EQ(reports, c.reports) << c.shape;
            EXPECT_EQ(Xml::Descendants(document.Root(), "METAR").size(), c.reports) << c.shape;
            continue;
        }
        // A refused text must give this exact reason from the stream and the same one from the
        // parse.
        EXPECT_EQ(error, "the text holds bytes that the encoding it declares cannot convert") << c.shape;
        EXPECT_EQ(document.Error(), error) << c.shape << ": both readers give the same reason";
    }
}

TEST(Xml, RefusedTextsSayWhyAndWhere) {
    // The inputs are empty input, an unclosed element, a mismatched end tag, plain text and an end
    // tag that does not close the open element. Each must be refused with no root and a non-empty
    // reason.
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

// Each text tries to bring a local file's content, or an entity's replacement text, into the root.
// A document that opens must not hold SECRET anywhere in its text, and a refused one passes.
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

// station and SITE find Station and site despite the letter case. A missing file gives a fixed
// reason rather than a parse error.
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

// An element with that many attributes ("a1" to "aN"), as one start tag.
std::string withAttributes(std::size_t count, const std::string& value = "1") {
    // For count 2 this gives <data a1="1" a2="1">. Callers add the end tag themselves.
    std::string tag = "<data";
    for (std::size_t i = 1; i <= count; ++i) tag += " a" + std::to_string(i) + "=\"" + value + "\"";
    return tag + ">";
}

// most is the highest count accepted: one more makes both readers refuse the text with the same
// reason, and that reason names 32.
TEST(Xml, ElementsWithMoreAttributesThanAnyAnswerHoldsAreRefusedUnread) {
    const std::size_t most = Xml::MaxAttributes;
    struct Case { std::string text; bool read; };
    const Case cases[] = {
        {"<r>" + withAttributes(most) + "</data></r>", true},
        {"<r>" + withAttributes(most + 1) + "</data></r>", false},
        // What stands inside quoted values is no attribute: "=" and ">" there count for nothing.
        {"<r>" + withAttributes(most, "x=y>z=w") + "</data></r>", true},
        // "=" in text, comments and declarations is no attribute.
        {"<r>" + std::string(3 * most, '=') + "<!--" + std::string(3 * most, '=') + "--><?p " +
             std::string(3 * most, '=') + "?></r>",
         true},
        // A start tag is counted wherever it stands: in CDATA or an entity's text too.
        {"<r><![CDATA[" + withAttributes(most + 1) + "]]></r>", false},
        {"<!DOCTYPE r [<!ENTITY e '" + withAttributes(most + 1) + "</data>'>]><r>&e;</r>", false},
    };
    // Each case runs through both the parser and the stream, with data as the element to stream,
    // and both must agree on whether to accept it.
    for (const Case& c : cases) {
        const Xml::Document document = Xml::Document::Parse(c.text);
        EXPECT_EQ(document.IsOpen(), c.read) << c.text.substr(0, 60) << ": " << document.Error();
        std::string error;
        EXPECT_EQ(Xml::StreamText(c.text, "data", [](const _xmlNode*) { return true; }, error), c.read)
            << c.text.substr(0, 60) << ": " << error;
        if (c.read) continue;
        EXPECT_EQ(document.Error(), "an element has more than 32 attributes");
        EXPECT_EQ(error, "an element has more than 32 attributes");
    }
}

// 100,000 attributes go into the first data start tag of a stored forecast, which makes the text
// over 1 MB. The parse, the stream of the text and the stream of a file must each refuse it while
// peak memory grows by less than 100 MB.
TEST(Xml, AnElementWithAHundredThousandAttributesIsRefusedInLittleMemory) {
    // The forecast of one airport with 100,000 attributes added to its data element: about 1 MB.
    std::string forecast =
        ProgramRun::ReadFile(FakeServices::TestFixtures() + "/aviationweather.gov/api/data/taf?format=xml&ids=KTRI");
    const std::size_t data = forecast.find("<data");
    ASSERT_NE(data, std::string::npos);
    const std::string tag = withAttributes(100000);
    // data + 5 is just past "<data". The substring drops the generated tag's leading "<data" and
    // trailing ">", so only the attribute list is inserted.
    forecast.insert(data + 5, tag.substr(5, tag.size() - 6));
    ASSERT_GT(forecast.size(), std::size_t{1} << 20);
    ProgramRun::TempHome home;
    home.WriteFile("forecast.xml", forecast);
    const std::string file = home.Path() + "/forecast.xml";

    struct Case { const char* name; std::function<long()> read; };
    const Case cases[] = {
        {"parsed", [&] { return Xml::Document::Parse(forecast).IsOpen() ? 1L : 0L; }},
        {"streamed", [&] {
             std::string error;
             return Xml::StreamText(forecast, "TAF", [](const _xmlNode*) { return true; }, error) ? 1L : 0L;
         }},
        {"streamed from a file", [&] {
             std::string error;
             return Xml::StreamFile(file, "TAF", [](const _xmlNode*) { return true; }, error) ? 1L : 0L;
         }},
    };
    for (const Case& c : cases) {
        // Each read runs in a child process so its peak memory is measured alone. A growth of -2
        // means the peak could not be reset, and any other negative value means the child did not
        // report. result is 1 when the text was accepted.
        const PeakMemory::Outcome reading = PeakMemory::OfChild(c.read);
        ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
        ASSERT_GE(reading.growthKilobytes, 0) << c.name << ": the child could not report";
        EXPECT_EQ(reading.result, 0) << c.name << ": refused";
        EXPECT_LT(reading.growthKilobytes, 100 * 1024) << c.name;
    }
}

// A root holding count copies of a text.
std::string repeated(std::size_t count, const std::string& each) {
    // For count 2 and "<a/>" this gives "<r><a/><a/></r>". The extra 8 reserved bytes cover the
    // seven of the root's two tags.
    std::string text = "<r>";
    text.reserve(count * each.size() + 8);
    for (std::size_t i = 0; i < count; ++i) text += each;
    return text + "</r>";
}

// The exact reason both readers give when a tree would pass the parser's memory limit.
const std::string tooLarge = "the document would take more than 32 MB to read";

TEST(Xml, TextsWhoseTreeWouldTakeMoreThanTheParserMayHoldAreRefused) {
    // 2.4 million empty elements (9.6 MB, within an answer's size cap).
    const std::string tiny = repeated(2400000, "<a/>");
    struct Case { const char* what; std::string text; bool read; };
    // The 9.6 MB texts of empty elements are refused although 5 MB of real reports and 9.6 MB of
    // stations with text are read. This shows the limit falls on the tree built, not on the bytes
    // of the text.
    const Case cases[] = {
        {"real reports, 5 MB", LongAnswers::Reports(5u << 20), true},
        {"empty elements, 9.6 MB", tiny, false},
        {"one station of empty elements", "<list><Station>" + tiny + "</Station></list>", false},
        {"stations of empty elements, 9.6 MB", repeated(24000, "<Station>" + std::string(400, 'x') + "</Station>"), true},
    };
    for (const Case& c : cases) {
        const Xml::Document document = Xml::Document::Parse(c.text);
        std::string streamed;
        std::size_t visited = 0;
        // The stream looks for station elements, and any reason it gives is written into streamed.
        const bool read = Xml::StreamText(c.text, "station", [&](const _xmlNode*) { return ++visited > 0; }, streamed);
        if (c.read) {
            EXPECT_TRUE(document.IsOpen()) << c.what << ": " << document.Error();
            EXPECT_TRUE(read) << c.what << ": " << streamed;
            continue;
        }
        EXPECT_EQ(document.Error(), tooLarge) << c.what;
        // A stream holds one element at a time: only one that is itself too large is refused.
        const bool oneStation = c.text.rfind("<list>", 0) == 0;
        EXPECT_EQ(read, !oneStation) << c.what << ": " << streamed;
        if (oneStation) {
            EXPECT_EQ(streamed, tooLarge) << c.what;
        }
    }
    // What a refused or freed tree held is given back: the same real text is read again.
    EXPECT_TRUE(Xml::Document::Parse(cases[0].text).IsOpen());
    // kept stays open to the end of the test, so its tree still counts against the shared limit
    // when the next 4 MB text is parsed, and that second parse is refused.
    const Xml::Document kept = Xml::Document::Parse(LongAnswers::Reports(4u << 20));
    ASSERT_TRUE(kept.IsOpen());
    // Documents held at once share what the parser may hold.
    EXPECT_EQ(Xml::Document::Parse(LongAnswers::Reports(4u << 20)).Error(), tooLarge);
}

// Each read runs in a child process, and its peak growth must stay under PeakMemory's bound
// whether it accepts or refuses. The real reports parse, the text of empty elements is refused,
// and the one long station is refused by the stream.
TEST(Xml, TheLargestTextsItReadsOrRefusesStayWithinMemory) {
    const std::string real = LongAnswers::Reports(5u << 20);
    const std::string tiny = repeated(2400000, "<a/>");
    const std::string oneLongStation = "<list><Station>" + tiny + "</Station></list>";
    struct Case { const char* name; std::function<long()> read; long result; };
    const Case cases[] = {
        {"real reports read", [&] { return Xml::Document::Parse(real).IsOpen() ? 1L : 0L; }, 1},
        {"tiny elements refused", [&] { return Xml::Document::Parse(tiny).IsOpen() ? 1L : 0L; }, 0},
        {"one long station streamed", [&] {
             std::string error;
             return Xml::StreamText(oneLongStation, "Station", [](const _xmlNode*) { return true; }, error) ? 1L : 0L;
         }, 0},
    };
    for (const Case& c : cases) {
        const PeakMemory::Outcome reading = PeakMemory::OfChild(c.read);
        ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
        ASSERT_GE(reading.growthKilobytes, 0) << c.name << ": the child could not report";
        EXPECT_EQ(reading.result, c.result) << c.name;
        EXPECT_LT(reading.growthKilobytes, PeakMemory::ManyValuesBoundKilobytes) << c.name;
    }
}

// pause is called from time to time during a read. Throwing from it on the third call must end the
// read with that exception in the parser, in the text stream and in the file stream, with the
// count reset to 0 before each.
TEST(Xml, APauseThatThrowsEndsTheRead) {
    struct Stop {};
    // A few megabytes: the pause comes well before the end.
    std::string text = "<r>";
    while (text.size() < (std::size_t{4} << 20)) text += "<a b=\"1\">" + std::string(100, 'x') + "</a>";
    text += "</r>";
    int pauses = 0;
    const auto pause = [&pauses] {
        if (++pauses == 3) throw Stop{};
    };
    EXPECT_THROW(Xml::Document::Parse(text, pause), Stop);
    pauses = 0;
    std::string error;
    int visited = 0;
    EXPECT_THROW(Xml::StreamText(text, "a", [&](const _xmlNode*) { return ++visited > 0; }, error, pause), Stop);
    ProgramRun::TempHome home;
    home.WriteFile("list.xml", text);
    pauses = 0;
    EXPECT_THROW(
        Xml::StreamFile(home.Path() + "/list.xml", "a", [](const _xmlNode*) { return true; }, error, pause), Stop);
    // Without a pause that throws the same text is read whole.
    EXPECT_TRUE(Xml::Document::Parse(text, [] {}).IsOpen());
}

TEST(Xml, CopiesShareTheDocument) {
    // A default-made Document is not open.
    Xml::Document copy;
    EXPECT_FALSE(copy.IsOpen());
    {
        Xml::Document original = Xml::Document::Parse("<r><a>kept</a></r>");
        // Assigning keeps the parsed tree alive after original leaves scope, so the copy still
        // reads the text.
        copy = original;
    }
    ASSERT_TRUE(copy.IsOpen());
    EXPECT_EQ(Xml::Text(Xml::FirstChild(copy.Root(), "a")), "kept");
}

TEST(Xml, AKeptElementHoldsWhatTheEntitiesOfItsTextStandFor) {
    // Read back without the declarations of the text it came from.
    struct Case {
        const char* shape;
        std::string declarations;
        std::string taf;
        std::string expected;
    };
    // The expected markup shows this external entity written out as an empty a.
    const std::string secret = "/nonexistent/secret.txt";
    // In the last case, two hundred references to a 100,000-byte entity stand for 20,000,000
    // bytes. That is more than answerRoom's 10,485,760, so Markup gives an empty string and the
    // read-back parse is skipped.
    const Case cases[] = {
        {"an entity in a text", "<!ENTITY e \"BKN020 TEMPO\">", "<TAF><raw_text>TAF KTRI &e; SKC</raw_text></TAF>",
         "<TAF><raw_text>TAF KTRI BKN020 TEMPO SKC</raw_text></TAF>"},
        {"an entity within an entity, with an element", "<!ENTITY e \"BKN020\"><!ENTITY f \"x &e; <b>&e;</b>\">",
         "<TAF>&f;</TAF>", "<TAF>x BKN020 <b>BKN020</b></TAF>"},
        {"an entity in an attribute", "<!ENTITY e \"BKN\">", "<TAF><sky_condition sky_cover=\"&e;\"/></TAF>",
         "<TAF><sky_condition sky_cover=\"BKN\"/></TAF>"},
        {"an entity outside, never read", "<!ENTITY x SYSTEM \"file://" + secret + "\">", "<TAF><a>&x;</a></TAF>",
         "<TAF><a/></TAF>"},
        {"a long entity many times over", "<!ENTITY e \"" + std::string(100000, 'A') + "\">",
         "<TAF><raw_text>" + LongAnswers::Copies(200, "&e;") + "</raw_text></TAF>", ""},
    };
    for (const Case& c : cases) {
        const std::string text = "<!DOCTYPE response [" + c.declarations + "]><response>" + c.taf + "</response>";
        std::vector<std::string> kept;
        std::string error;
        std::size_t room = answerRoom;
        // Each TAF is written out as markup with its entities replaced by their text, drawing on
        // one room shared by the whole stream.
        const auto keep = [&](const _xmlNode* taf) {
            kept.push_back(Xml::Markup(taf, room));
            return true;
        };
        ASSERT_TRUE(Xml::StreamText(text, "TAF", keep, error)) << c.shape << ": " << error;
        ASSERT_EQ(kept.size(), 1u) << c.shape;
        EXPECT_EQ(kept[0], c.expected) << c.shape;
        if (!c.expected.empty()) {
            EXPECT_TRUE(Xml::Document::Parse(kept[0]).IsOpen()) << c.shape;
        }
    }
}

TEST(Xml, AnElementOfAStreamIsKeptAsItsMarkupAndReadBack) {
    // The real shape: a root that declares name spaces, texts with entities
    // and letters beyond ASCII, attributes, CDATA and an empty element.
    const std::string text =
        "<response xmlns:xsi=\"http://www.w3.org/2001/XML-Schema-instance\" version=\"1.2\"><data>"
        "<TAF><raw_text>TAF K&amp;Z 091123Z \u00c9T\u00c9</raw_text><sky_condition sky_cover=\"BKN\" "
        "cloud_base_ft_agl=\"2000\"/><remark><![CDATA[a < b]]></remark><empty/></TAF>"
        "<TAF><raw_text>second</raw_text></TAF></data></response>";
    std::vector<std::string> kept;
    std::string error;
    std::size_t room = answerRoom;
    const auto keep = [&](const _xmlNode* taf) {
        kept.push_back(Xml::Markup(taf, room));
        return true;
    };
    ASSERT_TRUE(Xml::StreamText(text, "TAF", keep, error)) << error;
    ASSERT_EQ(kept.size(), 2u);
    const Xml::Document first = Xml::Document::Parse(kept[0]);
    ASSERT_TRUE(first.IsOpen()) << kept[0];
    EXPECT_EQ(Xml::Name(first.Root()), "TAF");
    // The &amp; of the stream comes back as a plain ampersand, and the kept markup still parsed,
    // so Markup wrote it out escaped.
    EXPECT_EQ(Xml::Text(Xml::FirstChild(first.Root(), "raw_text")), "TAF K&Z 091123Z \u00c9T\u00c9");
    EXPECT_EQ(Xml::Attribute(Xml::FirstChild(first.Root(), "sky_condition"), "cloud_base_ft_agl"), "2000");
    EXPECT_EQ(Xml::Text(Xml::FirstChild(first.Root(), "remark")), "a < b");
    EXPECT_FALSE(Xml::HasChildren(Xml::FirstChild(first.Root(), "empty")));
    EXPECT_EQ(Xml::Text(Xml::FirstChild(Xml::Document::Parse(kept[1]).Root(), "raw_text")), "second");
    // A null element writes out as an empty string.
    EXPECT_EQ(Xml::Markup(nullptr, room), "");
}

TEST(Xml, TheKeptElementsOfOneTextShareOneRoom) {
    // Each element is written out in full or not at all: one that would take
    // more than is left is "", and so is every element after it.
    struct Case {
        const char* shape;
        std::string declarations;
        std::string elements;
        std::size_t room;
        std::vector<std::size_t> lengths;
        std::size_t left;
    };
    // taf writes out as 15 bytes, the unit most cases are measured against.
    const std::string taf = "<TAF>0123</TAF>";
    const std::string nineMegabytes = std::string(9u << 20, 'B');
    // In the second case, the first TAF takes 15 of 31 bytes, leaving 16. The next needs 17, so it
    // and the third give 0 bytes and room ends at 0, which shows a refusal also uses up what was
    // left. "<TAF>&e;&e;</TAF>" writes out as 5 + 20 + 6 = 31, so 45 leaves 14, too few for taf,
    // while 46 leaves exactly 15.
    const Case cases[] = {
        {"two within the room", "", taf + taf, 30, {15, 15}, 0},
        {"the second past what is left, and the third after it", "", taf + "<TAF>012345</TAF>" + taf, 31,
         {15, 0, 0}, 0},
        {"an entity written out counts what it stands for", "<!ENTITY e \"0123456789\">",
         "<TAF>&e;&e;</TAF>" + taf, 45, {31, 0}, 0},
        {"the same within the room", "<!ENTITY e \"0123456789\">", "<TAF>&e;&e;</TAF>" + taf, 46, {31, 15}, 0},
        {"a text written longer than it came", "", "<TAF>" + std::string(10, '>') + "</TAF>" + taf, 65, {51, 0}, 0},
        {"nested entities standing for a megabyte", "<!ENTITY e \"" + std::string(1000, 'A') +
             "\"><!ENTITY f \"" + LongAnswers::Copies(1000, "&e;") + "\">",
         "<TAF>&f;</TAF>" + taf, 64u << 10, {0, 0}, 0},
        {"nested entities within the room", "<!ENTITY e \"" + std::string(1000, 'A') + "\"><!ENTITY f \"" +
             LongAnswers::Copies(1000, "&e;") + "\">",
         "<TAF>&f;</TAF>" + taf, 2u << 20, {1000011, 15}, (2u << 20) - 1000026},
        {"a long text with a short entity", "<!ENTITY e \"SKC\">", "<TAF>" + nineMegabytes + "&e;</TAF>",
         answerRoom, {nineMegabytes.size() + 14}, answerRoom - nineMegabytes.size() - 14},
    };
    // Ten '>' write out as ten &gt; of four bytes each, 40 plus the tags' 11, which is the 51
    // expected. The nested entity stands for 1000 copies of 1000 A, so it writes out as 1,000,011
    // bytes, and with taf after it the two use 1,000,026.
    for (const Case& c : cases) {
        const std::string text = "<!DOCTYPE response [" + c.declarations + "]><response>" + c.elements + "</response>";
        std::vector<std::size_t> lengths;
        std::size_t room = c.room;
        std::string error;
        const auto keep = [&](const _xmlNode* element) {
            // Only the length is recorded, and room is read back after the stream to check what
            // the elements left.
            lengths.push_back(Xml::Markup(element, room).size());
            return true;
        };
        ASSERT_TRUE(Xml::StreamText(text, "TAF", keep, error)) << c.shape << ": " << error;
        EXPECT_EQ(lengths, c.lengths) << c.shape;
        EXPECT_EQ(room, c.left) << c.shape;
    }
}

}  // namespace
