// convert: what the converter makes of .cup and GPX input, and of bad input.
#include "tools/kolvex-tp/convert.h"
#include "database/turnpoint_store.h"
#include "tests/tools/kolvex-tp/tp_test_support.h"
#include "tools/kolvex-tp/instrument_view.h"
#include "tools/kolvex-tp/legs.h"

namespace kolvex::tp::testing {
namespace {

// Folder of the fixture files, taken from the macro KOLVEX_TP_FIXTURES.
const std::string kFixtures = KOLVEX_TP_FIXTURES;

// Runs convert_bytes under the input name "in", so messages read like "in:2: error: ...". Messages
// are cleared first, so a test sees only this call's messages. The status it returns is 0 when
// nothing was wrong, 1 when problems were found and 2 when the input cannot be read.
int convert(std::string_view bytes, bool gpx, std::string& output, std::string& messages,
            const ConvertOptions& options = {}) {
  messages.clear();
  return convert_bytes(bytes, gpx, "in", options, output, messages);
}

// flight.cup converts with status 1 because its task 'Missing' uses the point 'Nowhere' and is
// left out. The result therefore has tasks A and B but no C.
TEST(Convert, CupTasksBecomeTaskLinesWithTheInstrumentsLegs) {
  std::string output;
  std::string messages;
  EXPECT_EQ(convert_file(kFixtures + "/flight.cup", ConvertOptions{}, output, messages), 1)
      << messages;
  // Codes without A-J kept (CROW has a C), numbers for the rest; style 4 the home and a
  // landing place, the outlanding field a landing place only, feet as metres.
  const std::string expected_points =
      "KOLV,52:00.000N,010:00.000E,120M,HTA,Kolvex Field,123.450\r\n"
      "002,52:07.250N,010:04.100E,210M,T,Alder Mill,Mill pond\r\n"
      "1,52:05.800N,010:14.600E,185M,L,Brook Farm,Long strip\r\n"
      "2,51:56.400N,010:12.300E,198M,T,Crow Tower,Mast 80 m\r\n";
  ASSERT_EQ(output.substr(0, expected_points.size()), expected_points);
  const std::string tasks = output.substr(expected_points.size());
  // The first 18 characters are "A0,KOLV,0" (9), "\r\n" (2) and "A1,002," (7). Task A starts at
  // the home with leg 0 and goes first to the point coded 002.
  EXPECT_EQ(tasks.substr(0, 18), "A0,KOLV,0\r\nA1,002,");
  EXPECT_NE(tasks.find("A3,KOLV,"), std::string::npos) << tasks;
  EXPECT_NE(tasks.find("B0,KOLV,0\r\nB1,2,"), std::string::npos) << tasks;
  EXPECT_NE(tasks.find("B2,KOLV,"), std::string::npos) << tasks;
  // Task C would have been 'Missing'. Its absence shows a left-out task does not leave an empty
  // slot.
  EXPECT_EQ(tasks.find("C0"), std::string::npos) << tasks;
  EXPECT_NE(messages.find("'Missing' left out: its point 'Nowhere'"), std::string::npos);
  EXPECT_NE(messages.find("task A: 'Triangle', 4 points"), std::string::npos) << messages;

  // Every leg is the instrument's own distance: check finds nothing wrong, and legs changes
  // nothing.
  const CheckReport report = check_text(output);
  EXPECT_EQ(report.errors, 0) << format_report(report, "converted");
  EXPECT_EQ(report.task_lines, 7);
  std::string relegged;
  std::string legs_messages;
  // legs_of reads the written temporary file. Returning 0 with the output unchanged shows every
  // converted leg already matches the legs tool's measure.
  EXPECT_EQ(legs_of(output, write_temp(output), relegged, legs_messages), 0);
  EXPECT_EQ(relegged, output);
}

// Found by the fuzz target: a .cup code that reads as a position in a task line ("A1,0:02,14.2")
// made check take the task line for a turnpoint, and the conversion fail.
TEST(Convert, TaskPointCodesAreOnesNoTaskLineIsMisreadThrough) {
  // Alder Mill gets code "1" here. The expected output has no code that could be read as a
  // position inside a task line.
  std::string output;
  std::string messages;
  ASSERT_EQ(convert_file(kFixtures + "/task-code-0-02.cup", ConvertOptions{}, output, messages), 0)
      << messages;
  EXPECT_EQ(output,
            "KOLV,52:00.000N,010:00.000E,120M,HTA,Kolvex Field,123.450\r\n"
            "1,52:07.250N,010:04.100E,210M,T,Alder Mill,Mill pond\r\n"
            "A0,KOLV,0\r\nA1,1,14.2\r\nA2,KOLV,14.2\r\n");
  const CheckReport report = check_text(output);
  // Errors and warnings must both be zero. Before, the task line was taken for a turnpoint, which
  // made the check fail.
  EXPECT_EQ(report.errors + report.warnings, 0) << format_report(report, "converted");
  // And the instrument flies Alder Mill as point 1.
  EXPECT_EQ(instrument_task_point(0, 1), 1);
}

// Both points have style 1, so the output has no landing place. The conversion still succeeds with
// status 0 and writes output, but it warns.
TEST(Convert, AResultWithoutLandingPlacesIsWarnedAbout) {
  const std::string turnpoints_only =
      "name,code,country,lat,lon,elev,style\n"
      "\"Start Line\",ST,,5200.000N,01000.000E,120m,1\n"
      "\"Alder Mill\",AM,,5207.250N,01004.100E,210m,1\n";
  std::string output;
  std::string messages;
  EXPECT_EQ(convert(turnpoints_only, false, output, messages), 0) << messages;
  EXPECT_NE(messages.find("warning: in names no landing place"), std::string::npos) << messages;
  EXPECT_NE(output, "");
  // task-code-0-02.cup has a home of kind HTA, which counts as a landing place, so no
  // landing-place message may appear.
  messages.clear();
  ASSERT_EQ(convert_file(kFixtures + "/task-code-0-02.cup", ConvertOptions{}, output, messages), 0);
  EXPECT_EQ(messages.find("landing place"), std::string::npos) << messages;
}

// 400 points at 50 degrees north: i / 600 is always 0, so P000 sits at 50:00.0 and P399 at
// 50:39.9, 0.1 minute apart. Every fifth point, 80 in all, is an outlanding field (style 3).
TEST(Convert, KeepsTheNearestWhenThereAreTooMany) {
  std::string cup = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  for (int i = 0; i < 400; ++i) {
    char line[128];
    // Points 0.1 minute apart going north from 50:00; every fifth an outlanding field.
    std::snprintf(line, sizeof line, "\"P%03d\",,,%02d%06.3fN,00800.000E,100m,%d,,,,\n", i,
                  50 + i / 600, (i % 600) * 0.1, i % 5 == 0 ? 3 : 1);
    cup += line;
  }
  std::string output;
  std::string messages;
  ConvertOptions options;
  // Centring on 50.5 degrees, that is 50:30.0, puts the centre on P300. The points kept are then
  // counted by distance from there.
  options.around = true;
  options.around_lat_deg = 50.5;  // P300
  options.around_lon_deg = 8.0;
  ASSERT_EQ(convert(cup, false, output, messages, options), 0) << messages;
  const CheckReport report = check_text(output);
  EXPECT_EQ(report.errors, 0) << format_report(report, "converted");
  EXPECT_EQ(report.turnpoints, 256);
  // 256 turnpoints plus all 80 outlanding fields make 336 records. The outlanding fields are not
  // cut.
  EXPECT_EQ(report.records, 336);  // 256 turnpoints and the 80 outlanding fields
  EXPECT_NE(output.find(",P300,"), std::string::npos);
  EXPECT_NE(output.find(",P399,"), std::string::npos);
  // P000 is the first outlanding field and becomes the home, kind HL. It is kept even though, 30
  // minutes south, it is the farthest point from P300.
  EXPECT_NE(output.find(",HL,P000,"), std::string::npos);  // the home is always kept
  EXPECT_EQ(output.find(",P079,"), std::string::npos);
  // P079 lies 22.1 minutes south of P300, about 40.9 km at 1.852 km a minute, which is reported as
  // 41 km.
  EXPECT_NE(messages.find("left out P079 (41 km)"), std::string::npos) << messages;
}

// The input has names longer than 12 characters, two names that begin the same way, codes holding
// A or a '*', duplicate codes, lower-case names, non-ASCII letters and a comma inside a
// description.
TEST(Convert, NamesCodesAndTextFitTheInstrument) {
  const std::string cup =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
      "\"Gleitschirm Nord\",\"A1\",,5000.000N,00800.000E,100m,1,,,,\"a, b\"\n"
      "\"Gleitschirm Nordwest\",\"12\",,5001.000N,00800.000E,100m,1,,,,\n"
      "\"\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x82\xAC\",\"12\",,5002.000N,00800.000E,100m,1,,,,\n"
      "\"zell am see\",\"*1\",,5003.000N,00800.000E,100m,1,,,,\n"
      "\"Zell am See\",\"\",,5004.000N,00800.000E,100m,1,,,,\n";
  std::string output;
  std::string messages;
  ASSERT_EQ(convert(cup, false, output, messages), 0) << messages;
  // "Gleitschirm Nord" is cut to 12 characters and loses its trailing space. "Gleitschirm
  // Nordwest" would cut to the same name and becomes "Gleitschir~2". Code "A1" holds a task letter
  // and "*1" a star, so both get numbers, as does the second "12". Lower-case "zell am see" is
  // upper-cased, and its twin becomes "ZELL AM SE~2". The comma in "a, b" is dropped. In "Łódź €",
  // ó and € become single bytes, while Ł and ź become plain L and z.
  EXPECT_EQ(output,
            "1,50:00.000N,008:00.000E,100M,HT,Gleitschirm,a b\r\n"
            "12,50:01.000N,008:00.000E,100M,T,Gleitschir~2,\r\n"
            "2,50:02.000N,008:00.000E,100M,T,L\xF3"
            "dz \x80,\r\n"
            "3,50:03.000N,008:00.000E,100M,T,ZELL AM SEE,\r\n"
            "4,50:04.000N,008:00.000E,100M,T,ZELL AM SE~2,\r\n");
  const CheckReport report = check_text(output);
  // The converted text must pass the check with no errors or warnings. This shows the renaming
  // above leaves nothing for the check to report.
  EXPECT_EQ(report.errors + report.warnings, 0) << format_report(report, "converted");
}

TEST(Convert, ReadsGpxWaypoints) {
  // KOLVEX_TP_GPX is false when there is no XML reader, and then the GPX path cannot be tested.
  if (!KOLVEX_TP_GPX) {
    GTEST_SKIP() << "built without an XML reader";
  }
  const std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      " <wpt lat=\"52.5\" lon=\"-0.25\"><ele>60.4</ele><name>M&#252;hle</name>"
      "<desc>Old mill</desc></wpt>\n"
      " <wpt lat=\"52.6\" lon=\"-0.3\"><name>Fen Field</name><sym>Airport</sym></wpt>\n"
      " <wpt lat=\"95\" lon=\"0\"><name>Nowhere</name></wpt>\n"
      "</gpx>\n";
  std::string output;
  std::string messages;
  // Status 1 because one waypoint is left out. The other two are still written.
  EXPECT_EQ(convert(gpx, true, output, messages), 1);
  // 52.5 becomes 52:30.000N, and -0.25 becomes 000:15.000W, with the sign turned into W. Elevation
  // 60.4 is written as 60M. The character reference ü becomes the single byte 0xFC. Fen Field has
  // the Airport symbol and becomes the home, kind HTA. It has no ele element, so its elevation
  // field is empty.
  EXPECT_EQ(output,
            "1,52:30.000N,000:15.000W,60M,T,M\xFChle,Old mill\r\n"
            "2,52:36.000N,000:18.000W,,HTA,Fen Field,\r\n");
  EXPECT_NE(messages.find("in:5: error: waypoint left out"), std::string::npos) << messages;
}

// Every row must also produce empty output: a failed conversion writes nothing.
TEST(Convert, BadInputGetsAMessageAndFails) {
  // Waypoints that cannot be read are problems found (1); XML that cannot be read is input
  // that cannot be read (2).
  struct Case {
    std::string bytes;
    bool gpx;
    int status;
    const char* message;
  };
  // Latitude "52.5" lacks the DDMM.mmmN form, "5260.000N" has 60 minutes, and longitude
  // "18100.000E" is 181 degrees; each of these is reported and status 1 follows. Empty GPX input
  // and broken XML give status 2. Without an XML reader, the broken-XML message only carries "in:
  // error:".
  const Case cases[] = {
      {"", false, 1, "no waypoint could be read"},
      {std::string("\x00\xff\x1a\r\n\"\x80", 6), false, 1, "no waypoint could be read"},
      {"name,code,country,lat,lon,elev,style\n", false, 1, "no waypoint could be read"},
      {"name,code,country,lat,lon\n\"A\",,,52.5,8.1\n", false, 1,
       "in:2: error: 'A' left out: latitude '52.5' is not"},
      {"name,code,country,lat,lon\n\"A\",,,5260.000N,00800.000E\n", false, 1, "is not DDMM.mmmN"},
      {"name,code,country,lat,lon\n\"A\",,,5200.000N,18100.000E\n", false, 1, "is not DDDMM.mmmE"},
      {"name,code,country,lat,lon\n,,,5200.000N,00800.000E\n", false, 1, "no name"},
      {"<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>x</wpt></gpx>", true, 2,
       KOLVEX_TP_GPX ? "in:2: error: mismatched tag" : "in: error:"},
      {"", true, 2, ": error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string output;
    std::string messages;
    EXPECT_EQ(convert(c.bytes, c.gpx, output, messages), c.status);
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    EXPECT_EQ(output, "");
  }
}

TEST(Convert, UnknownHomeAndUnreadableInputAreUsageErrors) {
  std::string output;
  std::string messages;
  ConvertOptions options;
  options.home = "Nowhere";
  // An unknown --home is a usage error, status 2, even though the file itself is readable.
  EXPECT_EQ(convert_file(kFixtures + "/flight.cup", options, output, messages), 2);
  EXPECT_NE(messages.find("--home 'Nowhere' names no point"), std::string::npos) << messages;
  messages.clear();
  // A missing input file is also status 2, with a "cannot read" message.
  EXPECT_EQ(convert_file(kFixtures + "/missing.cup", ConvertOptions{}, output, messages), 2);
  EXPECT_NE(messages.find("cannot read"), std::string::npos);
  options.home = "crow";
  messages.clear();
  // "crow" matches Crow Tower by its code, which becomes the home, kind HT. The status stays 1
  // because flight.cup's task 'Missing' is still left out.
  EXPECT_EQ(convert_file(kFixtures + "/flight.cup", options, output, messages), 1) << messages;
  EXPECT_NE(output.find("2,51:56.400N,010:12.300E,198M,HT,Crow Tower"), std::string::npos);
}

}  // namespace
}  // namespace kolvex::tp::testing
