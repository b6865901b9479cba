// kolvex-sim's cockpit commands against the instrument: flown legs, the IGC reader, errors, the
// face drawn with characters and as a picture.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/instrument.h"
#include "tools/emulator/cockpit.h"
#include "tools/emulator/igc.h"
#include "tools/emulator/render.h"
#include "tools/emulator/scenario_player.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::testing {
namespace {

// Two points 10 minutes of latitude apart on one meridian. The first has kind "HTA", which
// contains H, so it is home, and the tests switch on south of it.
constexpr const char* kTurnpoints =
    "001,52:00.000N,010:00.000E,120M,HTA,Home Field,Winch\n"
    "002,52:10.000N,010:00.000E,200M,T,North Mast,\n";

// The cases fix the B record layout as parsed: hhmmss gives seconds since midnight (02:08:37 gives
// 7717); latitude is ddmm.mmm with N or S, and longitude dddmm.mmm with E or W; then a validity
// letter and two five-character altitudes, the second being gps_altitude_m (00180 gives 180, -0012
// gives -12). A trailing CR is accepted; a bad hemisphere letter, a short line, a record that is
// not a B record, or hour 60 is refused.
TEST(IgcRecords, FixesAreReadFromBRecordsOnly) {
  struct Case {
    const char* line;
    bool good;
    double seconds, lat, lon, gps;
  };
  const Case cases[] = {
      {"B0208373632997S14600455EA0017400180", true, 7717, -(36 + 32.997 / 60), 146 + 0.455 / 60,
       180},
      {"B2359595210500N00534567WA00100-0012\r", true, 86399, 52 + 10.5 / 60, -(5 + 34.567 / 60),
       -12},
      {"B0208373632997X14600455EA0017400180", false, 0, 0, 0, 0},  // no hemisphere
      {"B02083736329", false, 0, 0, 0, 0},                         // cut short
      {"HFDTE271209", false, 0, 0, 0, 0},
      {"B6008373632997S14600455EA0017400180", false, 0, 0, 0, 0},  // hour 60
  };
  for (const Case& c : cases) {
    emulator::IgcFix fix{};
    ASSERT_EQ(emulator::parse_b_record(c.line, fix), c.good) << c.line;
    if (c.good) {
      EXPECT_DOUBLE_EQ(fix.seconds, c.seconds) << c.line;
      EXPECT_NEAR(fix.lat_deg, c.lat, 1e-9) << c.line;
      EXPECT_NEAR(fix.lon_deg, c.lon, 1e-9) << c.line;
      EXPECT_DOUBLE_EQ(fix.gps_altitude_m, c.gps) << c.line;
    }
  }
}

// A time earlier than the one before it is moved a day on, so 00:00:05 after 23:59:55 becomes
// 86405 s. fix_at interpolates linearly between the fixes on either side. At 86400, half way
// between 1' and 0' of latitude and between altitudes 200 and 400, it gives 0.5' and 300. Before
// the first fix or after the last it gives that end fix.
TEST(IgcRecords, PositionsBetweenFixesAreInterpolatedAndMidnightIsPassed) {
  std::istringstream log(
      "AXXX\n"
      "B2359500000000N00000000EA0000000100\n"
      "B2359550000000N00001000EA0000000200\n"
      "B0000050001000N00001000EA0000000400\n");
  std::vector<emulator::IgcFix> fixes;
  std::string error;
  ASSERT_TRUE(emulator::read_igc(log, fixes, error)) << error;
  ASSERT_EQ(fixes.size(), 3u);
  EXPECT_DOUBLE_EQ(fixes[2].seconds, 86400 + 5);
  const emulator::IgcFix middle =
      emulator::fix_at(fixes, 86400);  // half way from 23:59:55 to 00:00:05
  EXPECT_NEAR(middle.lat_deg, 0.5 / 60, 1e-12);
  EXPECT_NEAR(middle.lon_deg, 1.0 / 60, 1e-12);
  EXPECT_NEAR(middle.gps_altitude_m, 300, 1e-9);
  EXPECT_DOUBLE_EQ(emulator::fix_at(fixes, 0).lat_deg, 0);             // before the log: its start
  EXPECT_NEAR(emulator::fix_at(fixes, 1e6).lat_deg, 1.0 / 60, 1e-12);  // after it: its end

  std::istringstream empty("AXXX\nHFDTE271209\n");
  // A log with no B record makes read_igc return false.
  EXPECT_FALSE(emulator::read_igc(empty, fixes, error));
}

// The player and the cockpit share the fixture's host and are both built with 100. Everything the
// cockpit prints is appended to printed.
class CockpitTest : public InstrumentTest {
 protected:
  bool run(const std::string& line) {
    // Cleared first, so error holds only the reason for this command.
    error.clear();
    return cockpit.run_line(line, error);
  }
  // Writes the turnpoint file, then sets units, places the aircraft, presses on and waits 2000 ms.
  // Every test that calls it therefore starts with the instrument running and the cockpit clock at
  // 2000 ms, which the replay test adds to.
  void switch_on_at(double lat, double lon) {
    write_file("KOL-VEX.dat", kTurnpoints);
    ASSERT_TRUE(run("units 2"));
    ASSERT_TRUE(run("position " + std::to_string(lat) + " " + std::to_string(lon)));
    ASSERT_TRUE(run("press on"));
    ASSERT_TRUE(run("wait 2000"));
  }

  std::string printed;
  std::string error;
  emulator::ScenarioPlayer player{host, 100};
  emulator::Cockpit cockpit{host, player, 100, emulator::CockpitOptions{},
                            [this](std::string_view text) { printed += text; }};
};

// Switched on south of home. A leg ending east of the line to home leaves the steer icon on a
// frame between 1 and 4, which points left, and a leg aimed straight at home puts it on frame 5,
// the middle.
TEST_F(CockpitTest, FlyMovesTheAircraftAtItsGroundSpeedAndTheInstrumentFollows) {
  switch_on_at(51.9, 10.0);  // home is due north
  // Off to the north-north-east: the steering bar points left, back to the line to home.
  ASSERT_TRUE(run("fly 51.95 10.03 100")) << error;
  EXPECT_LT(host.frame_of(kSteerIcon), 5);
  EXPECT_GT(host.frame_of(kSteerIcon), 0);
  // Straight at home: the bar stands in the middle.
  ASSERT_TRUE(run("fly 51.975 10.015 100")) << error;
  EXPECT_EQ(host.frame_of(kSteerIcon), 5);

  const std::int64_t before = cockpit.clock_ms();
  const double km = emulator::flat_earth_km(51.975, 10.015, 52.0, 10.0);
  ASSERT_TRUE(run("fly 52.0 10.0 90")) << error;
  EXPECT_NEAR(cockpit.latitude(), 52.0, 1e-9);
  EXPECT_NEAR(cockpit.longitude(), 10.0, 1e-9);
  // The time spent is the leg's flat-earth length divided by its speed: km / 90 hours, times 3 600
  // 000 ms, rounded by llround.
  EXPECT_EQ(cockpit.clock_ms() - before, std::llround(km / 90 * 3600 * 1000));
  EXPECT_EQ(host.text(kFirstLine), "Arrival!");
  char track[8];
  // The right readout is expected to show the last leg's track as three digits with leading zeros,
  // as "%03.0f" formats it.
  std::snprintf(track, sizeof track, "%03.0f",
                emulator::flat_earth_direction(51.975, 10.015, 52.0, 10.0));
  EXPECT_EQ(host.text(kRightReadout), track);
  ASSERT_TRUE(run("press up"));  // ground speed on the left readout
  ASSERT_TRUE(run("frame"));
  // 090 is the speed of the last leg, 90 km/h, shown after frame has redrawn the face.
  EXPECT_EQ(host.text(kLeftReadout), "090");

  ASSERT_TRUE(run("summary"));
  EXPECT_NE(printed.find("Arrival! Home Field"), std::string::npos) << printed;
}

// Each fly is one leg, with start, end, length, time and speed. From 51.9 to 51.95 is 3 minutes of
// arc, 5.6 km, taking 200 s (3 min 20 s) at 100 km/h. The target's distance is measured from the
// leg's end: 0.01 degrees, 1.1 km, for the second leg.
TEST_F(CockpitTest, TheSummaryTellsEachFlyWhereItWasFlownAndTheSwitchOnAsSuch) {
  switch_on_at(51.9, 10.0);
  // Two legs towards the same target, the second stopping 1.1 km short of it.
  ASSERT_TRUE(run("fly 51.95 10.0 100")) << error;
  ASSERT_TRUE(run("fly 51.99 10.0 100")) << error;
  ASSERT_TRUE(run("summary"));
  const char* wanted[] = {
      "Legs flown: 2 (one for each fly)\n",
      "   1  51:54.00N 010:00.00E to 51:57.00N 010:00.00E    5.6 km  3 min 20 s  100 km/h\n"
      "      the target then: Home Field, 5.6 km from the end\n",
      "   2  51:57.00N 010:00.00E to 51:59.40N 010:00.00E    4.4 km  2 min 40 s  100 km/h\n"
      "      the target then: Home Field, 1.1 km from the end\n",
      // Switched on 11 km from home: the face reads Arrival! until it has measured.
      "00:00:00  switched on, showing Home Field (Arrival! until the first measurement)\n",
      "  Close To Home Field\n",
  };
  for (const char* want : wanted) {
    EXPECT_NE(printed.find(want), std::string::npos) << want << "\nin\n" << printed;
  }
  // Arrival! may appear inside the switch-on line but not as an indented line of its own.
  EXPECT_EQ(printed.find("  Arrival!"), std::string::npos) << printed;
}

// A replay far from every turnpoint makes the summary say that none came within 50 km and name the
// nearest. A second cockpit then replays a log near the file's points on the same host and player,
// and its summary has no such line.
TEST_F(CockpitTest, AReplayFarFromEveryPointSaysHowFarTheNearestWas) {
  // A log over Benalla, Australia, with the turnpoint file of Lower Saxony.
  switch_on_at(52.0, 10.0);
  write_file("far.igc",
             "B0200003633075S14600328EA0017500200\n"
             "B0201003632075S14600328EA0017500300\n");
  ASSERT_TRUE(run("replay far.igc")) << error;
  ASSERT_TRUE(run("summary"));
  EXPECT_NE(
      printed.find("No point of KOL-VEX.dat came within 50 km of the flight log: the nearest, "),
      std::string::npos)
      << printed;
  // A replay where the file's points are.
  printed.clear();
  write_file("near.igc",
             "B1200005154000N01000000EA0000000300\n"
             "B1201005155000N01000000EA0000000600\n");
  emulator::Cockpit near_cockpit{host, player, 100, emulator::CockpitOptions{},
                                 [this](std::string_view text) { printed += text; }};
  ASSERT_TRUE(near_cockpit.run_line("replay near.igc", error)) << error;
  ASSERT_TRUE(near_cockpit.run_line("summary", error)) << error;
  EXPECT_EQ(printed.find("No point"), std::string::npos) << printed;
}

// Each bad command returns false and leaves its reason in error; the reason only has to appear
// somewhere in the message.
TEST_F(CockpitTest, BadCommandsAreRefusedWithTheReason) {
  switch_on_at(52.0, 10.0);
  const std::pair<const char*, const char*> cases[] = {
      {"fly 52 10", "'fly' takes LAT LON KMH"},
      {"fly 52 10 0", "'fly' needs a ground speed above 0 km/h"},
      {"fly 52 ten 90", "'ten' is not a number"},
      {"replay", "'replay' takes FILE"},
      {"replay no-such.igc", "cannot read flight log no-such.igc"},
      {"replay no-such.igc until 3:00", "'until' needs a log time hh:mm:ss"},
      {"replay no-such.igc fast", "'fast' is not a speed-up"},
      {"render", "'render' takes FILE.png"},
      {"summary now", "'summary' takes no arguments"},
      {"wait soon", "'soon' is not a count of milliseconds"},
      {"takeoff", "unknown command 'takeoff'"},
  };
  for (const auto& [line, reason] : cases) {
    EXPECT_FALSE(run(line)) << line;
    EXPECT_NE(error.find(reason), std::string::npos) << line << ": " << error;
  }
  // A log holding only an A record is read but has no fix, so replay refuses it.
  write_file("empty.igc", "AXXX\n");
  EXPECT_FALSE(run("replay empty.igc"));
  EXPECT_NE(error.find("no B record"), std::string::npos) << error;
}

// One minute of arc north and 300 m of altitude in 60 s. Replaying until 12:00:30 stops half way:
// half a minute north, host variable 73 at 450 (half way from 300 to 600), and the clock 30 s past
// switch-on.
TEST_F(CockpitTest, ReplayFollowsTheLogAndContinuesWhereItStopped) {
  switch_on_at(52.0, 10.0);
  // Two fixes 60 s apart, 1 minute of arc of latitude north (1.8525 km: 111.15 km/h).
  write_file("north.igc",
             "B1200005200000N01000000EA0000000300\n"
             "B1201005201000N01000000EA0000000600\n");
  ASSERT_TRUE(run("replay north.igc until 12:00:30")) << error;
  EXPECT_NEAR(cockpit.latitude(), 52.0 + 0.5 / 60, 1e-9);
  EXPECT_NEAR(host.var(73), 450, 1e-6);
  EXPECT_EQ(cockpit.clock_ms(), 2000 + 30000);
  ASSERT_TRUE(run("press up"));
  // Without from, the replay goes on from where the last one stopped. At the end the left readout
  // gives 111 (1.8525 km in one minute) and the right one track 000.
  ASSERT_TRUE(run("replay north.igc")) << error;  // on to the end of the log
  EXPECT_NEAR(cockpit.latitude(), 52.0 + 1.0 / 60, 1e-9);
  EXPECT_EQ(cockpit.clock_ms(), 2000 + 60000);
  EXPECT_EQ(host.text(kLeftReadout), "111");
  EXPECT_EQ(host.text(kRightReadout), "000");
  // from restarts at the given log time, so after 10 s the latitude is 10/60 of a minute north of
  // the start.
  ASSERT_TRUE(run("replay north.igc from 12:00:00 until 12:00:10")) << error;
  EXPECT_NEAR(cockpit.latitude(), 52.0 + (10.0 / 60) / 60, 1e-9);
}

// Frame 5 is the centre bars alone. Frames 1 to 4 add four down to one < on the left, 7 and 9 add
// two and four > on the right, and frame 0 is blank.
TEST_F(CockpitTest, TheFaceInCharactersShowsLinesReadoutsAndSteeringBar) {
  EXPECT_EQ(emulator::steering_row(0), "          ");
  EXPECT_EQ(emulator::steering_row(1), "<<<<||    ");
  EXPECT_EQ(emulator::steering_row(4), "   <||    ");
  EXPECT_EQ(emulator::steering_row(5), "    ||    ");
  EXPECT_EQ(emulator::steering_row(7), "    ||>>  ");
  EXPECT_EQ(emulator::steering_row(9), "    ||>>>>");

  // Switched on 5.5 km south of home and flown 1.1 km straight at it, so the face should show
  // bearing and track 000 and 4.4 km left.
  switch_on_at(51.95, 10.0);
  ASSERT_TRUE(run("fly 51.96 10.0 100")) << error;
  ASSERT_TRUE(run("face"));
  EXPECT_NE(printed.find("|  |       Navigate to        |  |\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("|  |       Home Field         |  |\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("|  |       [    ||    ]       |  |\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("|  |  Brg 000        Trk 000  |  |\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("|  |  Dist   4.4       ::::   |  |\n"), std::string::npos) << printed;
}

#if defined(KOLVEX_BITMAP_DIR) && !defined(_WIN32)
// Composes the face as a 315 by 315 RGBA picture from the bitmap folder and a console font. The
// test is skipped when no font is found.
TEST_F(CockpitTest, ThePictureCompositesFaceIconsAndCentredTexts) {
  if (emulator::default_font_path().empty()) {
    GTEST_SKIP() << "no Terminus console font installed";
  }
  emulator::BmpFolderBitmaps bitmaps(KOLVEX_BITMAP_DIR);
  host.set_bitmap_source(&bitmaps);
  host.install(0);  // again, now that the bitmaps can be measured
  switch_on_at(51.95, 10.0);

  emulator::FaceRenderer renderer(KOLVEX_BITMAP_DIR, emulator::default_font_path());
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(renderer.compose(host, rgba, width, height, error)) << error;
  ASSERT_EQ(width, 315);
  ASSERT_EQ(height, 315);
  // Packs the red, green and blue bytes of pixel (x, y) into 0xRRGGBB. Each row is width pixels of
  // 4 bytes.
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  };
  auto alpha = [&](int x, int y) {
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
  };

  EXPECT_EQ(alpha(0, 0), 0);  // the face's black corner is not drawn
  EXPECT_EQ(alpha(157, 157), 255);
  // The first line's box is erased to its background; its text is drawn in the text colour,
  // centred: "Navigate to" inked as far from the box's left edge as from its right.
  int left_ink = 1000;
  int right_ink = -1;
  // The first line's box is 240 by 34 pixels with its corner at (39, 83). Every pixel in it must
  // be the background 0xa5a5a5 or the text colour 0x101010, and the outermost ink columns are
  // kept.
  for (int y = 83; y < 83 + 34; ++y) {
    for (int x = 39; x < 39 + 240; ++x) {
      const std::uint32_t colour = rgb(x, y);
      ASSERT_TRUE(colour == 0xa5a5a5 || colour == 0x101010) << x << "," << y;
      if (colour == 0x101010) {
        left_ink = std::min(left_ink, x);
        right_ink = std::max(right_ink, x);
      }
    }
  }
  ASSERT_GE(right_ink, left_ink);
  // Centring is accepted when the left margin, left_ink − 39, and the right margin, 278 −
  // right_ink, differ by at most 16 pixels.
  EXPECT_NEAR(left_ink - 39, 39 + 240 - 1 - right_ink, 16);
  // Icons at the frame their callbacks returned: the satellites (frame 1) differ from the
  // empty frame 0 somewhere in their box.
  emulator::PaletteBitmap empty;
  ASSERT_TRUE(
      emulator::read_palette_bmp(std::string(KOLVEX_BITMAP_DIR) + "/24576.bmp", empty, error));
  bool differs = false;
  for (int y = 0; y < empty.height; ++y) {
    for (int x = 0; x < empty.width; ++x) {
      // The bitmap read above is compared pixel by pixel with the picture's box at offset (196,
      // 209).
      differs = differs || rgb(196 + x, 209 + y) != empty.colour(x, y);
    }
  }
  EXPECT_TRUE(differs);

  emulator::CockpitOptions options;
  options.bitmap_folder = KOLVEX_BITMAP_DIR;
  // A cockpit given the bitmap folder can render; what it prints is discarded.
  emulator::Cockpit pictured(host, player, 100, options, [](std::string_view) {});
  // A picture goes only into a folder that is there.
  EXPECT_FALSE(pictured.run_line("render out/face.png", error));
  EXPECT_FALSE(std::filesystem::exists("out"));
  std::filesystem::create_directory("out");
  ASSERT_TRUE(pictured.run_line("render out/face.png", error)) << error;
  // More than 1000 bytes shows that a picture was written to the file.
  EXPECT_TRUE(std::filesystem::file_size("out/face.png") > 1000);
}
#endif

}  // namespace
}  // namespace kolvex::testing
