/*
 * Runs the isigmet command against canned service answers, and tests two of its helpers on their
 * own: Advisories, which splits a raw answer into bulletins, and SummaryCells, which reads one
 * bulletin into the five cells of the summary table. The fixture derives from AdvisoryTest, whose
 * Answer registers a reply for a query and whose Targets lists the requests sent. SetUp registers
 * a default answer of two bulletins joined by a dashed line. Command tests compare both the
 * printed text and the requests, which shows that refusals send nothing and that filters work on
 * the answer rather than the query.
 */
#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "advisories/isigmetCommand.h"
#include "advisories/isigmetCommandParts.h"

namespace {

// Prefix of the recorded request targets, which start at the host and carry no scheme.
const std::string host = "aviationweather.gov/api/data/";
// The 22-dash line the service puts between bulletins. The full listing also prints it after every
// advisory, the last included.
const std::string dashes(22, '-');

// Two real bulletins in the service's raw form, without a trailing line end.
const std::string kualaLumpur =
    "Hazard: TS\nWSMS31 WMKK 162028\nWMFC SIGMET 11 VALID 162028/170025 WMKK-\nWMFC KUALA LUMPUR FIR EMBD TS\n"
    "OBS WI N0507 E09828 - N0555 E09843 - N0252 E10144 - N0223 E10120 -\nN0507 E09828 TOP FL540 MOV WNW 05KT INTSF=";
const std::string puntaArenas =
    "Hazard: TURB\nWSCH31 SCCI 161940\nSCCZ SIGMET 06 VALID 162020/170020 SCCI-\n"
    "SCCZ PUNTA ARENAS FIR SEV TURB FCST E OF LINE S4700 W07800 - S6000\nW07600 FL160/360 STNR NC=";
// The default answer: both bulletins with one separator line between them and none after.
const std::string answer = kualaLumpur + "\n" + dashes + "\n" + puntaArenas;

class IsigmetCommand : public AdvisoryTest {
protected:
    // Only the plain query is answered here. Tests asking other queries either register their own
    // answers or check only the targets.
    void SetUp() override {
        AdvisoryTest::SetUp();
        Answer("isigmet?format=raw", answer);
    }
    std::string Run(const std::string& line) {
        return RunLf(line, isigmetCommand::InterpretIsigmetCommand);
    }
};

// Only one hazard is accepted, so a comma list is refused, and --level must read as one number
// within range. 1,5 and 1,000e3 are refused even though 10,000 passes in AsksWithHazardThenLevel.
// With both options bad, only the hazard message prints.
TEST_F(IsigmetCommand, RefusesBadOptionsWithoutSendingAnything) {
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"isigmet --hazard fog", "Invalid value 'fog' for --hazard. Valid values: ts, turb, mtw, ice, ds, ss, tc, va.\n"},
        {"isigmet -z ts,va", "Invalid value 'ts,va' for --hazard. Valid values: ts, turb, mtw, ice, ds, ss, tc, va.\n"},
        {"isigmet --level high", "Option --level requires a number, but 'high' was given.\n"},
        {"isigmet -l 99999999", "Option --level is out of range: '99999999' was given.\n"},
        {"isigmet -l 1,5", "Option --level requires a number, but '1,5' was given.\n"},
        {"isigmet -l 1,000e3", "Option --level requires a number, but '1,000e3' was given.\n"},
        {"isigmet -z fog -l high", "Invalid value 'fog' for --hazard. Valid values: ts, turb, mtw, ice, ds, ss, tc, va.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

// The hazard goes lowercased before the level. The level is sent as a plain whole number whatever
// form it was written in: blanks are trimmed, the thousands comma is dropped, and exponents and a
// trailing .0 are worked out (1E3 gives 1000, +3.5e4 gives 35000). Search terms and --summary
// never reach the query.
TEST_F(IsigmetCommand, AsksWithHazardThenLevel) {
    struct Case {
        const char* line;
        std::string target;
    };
    const Case cases[] = {
        {"isigmet", host + "isigmet?format=raw"},
        {"isigmet -z TS", host + "isigmet?format=raw&hazard=ts"},
        {"isigmet --level 30000 --hazard Turb", host + "isigmet?format=raw&hazard=turb&level=30000"},
        {"isigmet -l ' 12000 '", host + "isigmet?format=raw&level=12000"},
        // The level goes as the number read, in plain digits.
        {"isigmet -l 10,000", host + "isigmet?format=raw&level=10000"},
        {"isigmet -l 1E3", host + "isigmet?format=raw&level=1000"},
        {"isigmet -l +3.5e4", host + "isigmet?format=raw&level=35000"},
        {"isigmet -l 12000.0", host + "isigmet?format=raw&level=12000"},
        {"isigmet --summary EGTT", host + "isigmet?format=raw"},
    };
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(Targets(), std::vector<std::string>{c.target}) << c.line;
    }
}

// Terms match bulletins in any letter case and may be comma lists. wmfc finds the Kuala Lumpur
// bulletin, and scci finds Punta Arenas by its issuing office. Each printed bulletin is followed
// by the dashed line. A miss names the terms uppercased and joined by a space, and the summary
// table ends with a count, singular for one.
TEST_F(IsigmetCommand, PrintsTheAdvisoriesThatMatchATerm) {
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"isigmet", kualaLumpur + "\n" + dashes + "\n" + puntaArenas + "\n" + dashes + "\n"},
        {"isigmet wmfc", kualaLumpur + "\n" + dashes + "\n"},
        {"isigmet EGTT,scci", puntaArenas + "\n" + dashes + "\n"},
        {"isigmet egtt,lfff", "No international SIGMETs match 'EGTT LFFF'.\n"},
        {"isigmet --summary egtt", "No international SIGMETs match 'EGTT'.\n"},
        {"isigmet --summary",
         "HAZARD  FIR   NUMBER  VALID (ddhhmm/ddhhmm Z)  AREA\n"
         "TS      WMFC  11      162028/170025            KUALA LUMPUR FIR\n"
         "TURB    SCCZ  06      162020/170020            PUNTA ARENAS FIR\n"
         "2 advisories. Leave out --summary for the full text.\n"},
        {"isigmet -s SCCZ",
         "HAZARD  FIR   NUMBER  VALID (ddhhmm/ddhhmm Z)  AREA\n"
         "TURB    SCCZ  06      162020/170020            PUNTA ARENAS FIR\n"
         "1 advisory. Leave out --summary for the full text.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

// A blank answer means none in effect, and an HTTP error is reported with its status and body. An
// answer of only separator lines and blanks is reported as matching '' rather than as none in
// effect.
TEST_F(IsigmetCommand, BlankFailedAndEmptyAnswers) {
    Answer("isigmet?format=raw&hazard=va", "\n  \n");
    Answer("isigmet?format=raw&hazard=ds", "Not found", 404);
    Answer("isigmet?format=raw&hazard=ss", dashes + "\n \n" + dashes);
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"isigmet -z va", "No international SIGMETs are currently in effect.\n"},
        {"isigmet -z ds", "The weather service returned an error (HTTP 404): Not found.\n"
                          "No information was obtained, so this says nothing about actual conditions.\n"},
        {"isigmet -z ss", "No international SIGMETs match ''.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

// A bulletin begins at each line that starts with "Hazard:" in its first column, in any letter
// case. An indented one opens nothing, and text before the first becomes a piece of its own. CRLF
// becomes LF, and trailing blanks and empty lines go while leading blanks stay. A later piece
// equal to an earlier one after that trimming, in any case, is dropped. A separator line stays
// with the piece before it, so two copies differ. Blank text gives no pieces.
TEST(IsigmetAdvisories, SplitAtHazardLinesEachOnce) {
    struct Case {
        const char* name;
        std::string raw;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two advisories", "Hazard: TS\nA=\nHazard: ICE\nB=\n", {"Hazard: TS\nA=", "Hazard: ICE\nB="}},
        {"text before the first hazard line", "PREAMBLE\nHazard: TS\nA=", {"PREAMBLE", "Hazard: TS\nA="}},
        {"repeat kept once in its first place", "Hazard: TS\nA=\nHazard: ICE\nB=\nhazard: ts\na= \t\n",
         {"Hazard: TS\nA=", "Hazard: ICE\nB="}},
        {"indented hazard line opens nothing", "Hazard: TS\n Hazard: ICE\nA=", {"Hazard: TS\n Hazard: ICE\nA="}},
        {"leading blanks stay, trailing go", "  Hazard: TS\r\n A=  \r\n\r\n", {"  Hazard: TS\n A="}},
        {"a copy with its separator differs", "Hazard: TS\nA=\n" + dashes + "\nHazard: TS\nA=",
         {"Hazard: TS\nA=\n" + dashes, "Hazard: TS\nA="}},
        {"blank text", " \n\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(isigmetCommand::Advisories(c.raw), c.expected) << c.name;
}

// The cells are hazard, FIR, number, validity and area, read from the hazard label and the line
// holding the SIGMET keyword in any letter case. The number is every word between the keyword and
// VALID, so HOTEL 2 stays whole. When there is no SIGMET line, the area is the second line cut to
// 60 characters. A first line without a hazard label is trimmed and becomes the hazard cell.
TEST(IsigmetSummary, CellsReadFromTheBulletinLines) {
    struct Case {
        const char* name;
        std::string advisory;
        std::vector<std::string> cells;
    };
    // The area is the first name ending in FIR found on the one or two lines after the SIGMET
    // line, with blanks collapsed and /UIR cut off. A FIR standing first on its line does not
    // count, and a name on the SIGMET line itself leaves the area empty.
    const Case cases[] = {
        {"hazard line only", "Hazard: TURB", {"TURB", "", "", "", ""}},
        {"identifier, number and validity", "Hazard: VA\nWVCO31 SKBO 091015\nSKED SIGMET 2 VALID 091030/091615 SKBO-\n"
                                            "SKED BOGOTA FIR VA MT VOLCAN PURACE=",
         {"VA", "SKED", "2", "091030/091615", "BOGOTA FIR"}},
        {"number of two words", "Hazard: TS\nWSNT01 KKCI 091200\nKZWY SIGMET HOTEL 2 VALID 091215/091615 KKCI-\n"
                                "NEW YORK OCEANIC FIR FRQ TS=",
         {"TS", "KZWY", "HOTEL 2", "091215/091615", "NEW YORK OCEANIC FIR"}},
        {"name on the SIGMET line itself", "Hazard: VA\nWVID21 WAAA 091120\n"
                                           "WAAF SIGMET 11 VALID 091120/091720 WAAA- WAAF UJUNG PANDANG FIR VA\n"
                                           "ERUPTION MT LEWOTOLOK PSN S0816 E12330\nSFC/FL080 MOV E 10KT NC=",
         {"VA", "WAAF", "11", "091120/091720", ""}},
        {"name on the SIGMET line after the issuing office",
         "Hazard: TS\nWSPA07 PHFO 162358\nKZAK SIGMET PAPA 3 VALID 162358/162355 PHFO-OAKLAND OCEANIC FIR FRQ TS",
         {"TS", "KZAK", "PAPA 3", "162358/162355", ""}},
        {"name on the SIGMET line after a dash standing apart",
         "Hazard: TS\nWSBZ31 SBAO 032330\nSBAO SIGMET 52 VALID 032330/040330 SBAO - SBAO ATLANTICO FIR EMBD TS\n"
         "FCST WI S0427 W02916 - S0524 W02828 TOP FL430=",
         {"TS", "SBAO", "52", "032330/040330", ""}},
        {"nothing before the keyword: no FIR, the name from the next line",
         "Hazard: TS\nWSNT03 KKCI 041500\nSIGMET TANGO 3 VALID 041500/042100 KNHC-\nMIAMI OCEANIC FIR FRQ TS",
         {"TS", "", "TANGO 3", "041500/042100", "MIAMI OCEANIC FIR"}},
        {"two FIRs: identifier and name of the first",
         "Hazard: TS\nWSNT04 KKCI 091530\nKZNY KZMA SIGMET ALFA 4 VALID 091530/091930 KKCI-\n"
         "NEW YORK OCEANIC FIR MIAMI OCEANIC FIR FRQ TS OBS",
         {"TS", "KZNY", "ALFA 4", "091530/091930", "NEW YORK OCEANIC FIR"}},
        {"two blanks before FIR", "Hazard: VA\nH\nWAAF SIGMET 12 VALID 091210/091810 WAAA-\nWAAF UJUNG PANDANG  FIR VA",
         {"VA", "WAAF", "12", "091210/091810", "UJUNG PANDANG FIR"}},
        {"FIR/UIR", "Hazard: ICE\nH\nLFEE SIGMET I01 VALID 091320/091600 LFPW-\n"
                    "LFEE REIMS FIR/UIR SEV ICE FCST WI N4715 E00715 - N4730 E00430 -",
         {"ICE", "LFEE", "I01", "091320/091600", "REIMS FIR"}},
        {"two words keep both", "Hazard: TS\nH\nVGFR SIGMET 02 VALID 091200/091600 VGHS-\nVGFR FIR EMBD TS",
         {"TS", "VGFR", "02", "091200/091600", "VGFR FIR"}},
        {"name on the second line after", "Hazard: TS\nH\nX SIGMET 1 VALID 091200/091600 Y-\nEMBD TS\nDHAKA FIR=",
         {"TS", "X", "1", "091200/091600", "DHAKA FIR"}},
        {"not on the third line after", "Hazard: TS\nH\nX SIGMET 1 VALID 091200/091600 Y-\nA\nB\nDHAKA FIR=",
         {"TS", "X", "1", "091200/091600", ""}},
        {"FIR at the start of a line does not count", "Hazard: TS\nH\nX SIGMET 1 VALID 091200/091600 Y-\n FIR A\nDHAKA FIR",
         {"TS", "X", "1", "091200/091600", "DHAKA FIR"}},
        {"no SIGMET line: start of the second line", "Hazard: TS\n" + std::string(70, 'x'), {"TS", "", "", "", std::string(60, 'x')}},
        {"SIGMET line opening with a blank", "Hazard: TS\n SIGMET 1 VALID 091200/091600 Y-\nDHAKA FIR",
         {"TS", "", "1", "091200/091600", " SIGMET 1 VALID 091200/091600 Y-"}},
        {"preamble without hazard line", "  PREAMBLE TEXT  \nSECOND", {"PREAMBLE TEXT", "", "", "", "SECOND"}},
        {"one-line bulletin: the identifier before SIGMET, not the WMO heading",
         "Hazard: TURB\nWSMA31 FIMP 091200 FIMM SIGMET F02 VALID 091145/091545 FIMP- FIMM MAURITIUS FIR SEV TURB=",
         {"TURB", "FIMM", "F02", "091145/091545", ""}},
        // Read as the line that opens with the keyword: no FIR, and no raw text in AREA.
        {"one-line bulletin opening with its heading: no FIR, no area",
         "Hazard: TS\nWSNT03 KKCI 041500 SIGMET TANGO 3 VALID 041500/042100 KNHC- MIAMI OCEANIC FIR FRQ TS",
         {"TS", "", "TANGO 3", "041500/042100", ""}},
        {"one-line bulletin opening with its heading, closed by its equals sign",
         "Hazard: TURB\nWSNT03 KKCI 041500 SIGMET TANGO 4 VALID 041500/042100 KNHC- MIAMI OCEANIC FIR SEV TURB=",
         {"TURB", "", "TANGO 4", "041500/042100", ""}},
        {"one-line bulletin opening with the keyword",
         "Hazard: TURB\nSIGMET TANGO 4 VALID 041500/042100 KNHC- MIAMI OCEANIC FIR SEV TURB=",
         {"TURB", "", "TANGO 4", "041500/042100", ""}},
        {"one-line bulletin with the SIGMET line under a heading line", "Hazard: TURB\nH\nWSMA31 FIMP  FIMM SIGMET F03 "
                                                                         "VALID 091145/091545 FIMP-\nFIMM MAURITIUS FIR",
         {"TURB", "FIMM", "F03", "091145/091545", "MAURITIUS FIR"}},
        {"letter case of the pattern ignored", "hazard: ice\nH\nABCD sigmet 3 valid 091200/091600 ABCD-",
         {"ice", "ABCD", "3", "091200/091600", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(isigmetCommand::SummaryCells(c.advisory), c.cells) << c.name;
}

}  // namespace
