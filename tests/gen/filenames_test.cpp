// The names of the generated files: each lands in the output folder, is
// built by the go tool on every system, meets no other name (ignoring case)
// and fits the file system; every ordinary name stays byte for byte.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/view/generate/filenames.h"
#include "shared/tools/utf8.h"
#include "support/files.h"
#include "support/gotool.h"
#include "support/process.h"

using namespace mg::generate;

namespace {

struct Case {
  std::string why;
  std::vector<std::string> in;
  std::vector<std::string> want;
  size_t kept = 0;
};

// What every settled list must hold, whatever its input: each name but the
// kept ones built everywhere, whole UTF-8 where the input was, short enough,
// and no two alike ignoring case.
void ExpectSettled(const std::vector<std::string>& names, size_t kept, const std::string& why) {
  std::set<std::string> folds;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(folds.insert(FileNameFold(names[i])).second) << why << ": " << names[i] << " meets an earlier name";
    if (i < kept) continue;
    EXPECT_TRUE(GoBuildsEverywhere(names[i])) << why << ": " << names[i];
    EXPECT_LE(names[i].size(), kMaxFileNameBytes) << why << ": " << names[i];
    EXPECT_EQ(std::string::npos, names[i].find('/')) << why << ": " << names[i];
  }
}

TEST(OutputFileNames, GoRulesPathsAndCollisions) {
  const Case cases[] = {
      {"ordinary names stay",
       {"shop.go", "gen.base.go", "shop.gen.user.go", "shop.gen.Order.Item.go", "shop.gen.员工.go"},
       {"shop.go", "gen.base.go", "shop.gen.user.go", "shop.gen.Order.Item.go", "shop.gen.员工.go"}},
      // Only the model file of a test database ends in "_test.go"; the part
      // before the first dot of the others names no system.
      {"a test database", {"shop_test.go", "gen.base.go", "shop_test.gen.user.go"},
       {"shop_test_.go", "gen.base.go", "shop_test.gen.user.go"}},
      {"a database named after a system", {"app_windows.go", "gen.base.go", "app_windows.gen.user.go"},
       {"app_windows_.go", "gen.base.go", "app_windows_.gen.user.go"}},
      {"a table named like a test", {"db.gen.ab_test.go", "db.gen.push_android.go", "db.gen.x_windows_test.go"},
       {"db.gen.ab_test_.go", "db.gen.push_android.go", "db.gen.x_windows_test_.go"}},
      {"systems and architectures beyond the released ports",
       {"x_linux_amd64.go", "x_hurd.go", "x_zos_test.go", "x_armbe.go", "x_wasip1.go", "x_windows_test.go"},
       {"x_linux_amd64_.go", "x_hurd_.go", "x_zos_test_.go", "x_armbe_.go", "x_wasip1_.go", "x_windows_test_.go"}},
      // The go tool reads nothing before the first "_", only the last piece
      // (with "_test" aside), and the names with their case.
      {"names the go tool builds everywhere",
       {"linux.go", "x_linux_foo.go", "x_Windows.go", "x_test_linux_x.go", "xtest.go", "x_test.gen.go", "x.go_test"},
       {"linux.go", "x_linux_foo.go", "x_Windows.go", "x_test_linux_x.go", "xtest.go", "x_test.gen.go", "x.go_test"}},
      {"a leading \"_\" or \".\"", {"_x.go", ".x.go", ".go", ".gen.t.go", "_linux.go"},
       {"X_x.go", "X.x.go", "X.go", "X.gen.t.go", "X_linux_.go"}},
      {"a database name that climbs out", {"../esc.go", "gen.base.go", "../esc.gen.t.go", "..\\esc.gen.u.go"},
       {"X.._esc.go", "gen.base.go", "X.._esc.gen.t.go", "X.._esc.gen.u.go"}},
      {"control characters", {"sh\x1b]0;x\x07op.go", "sh\x1b]0;x\x07op.gen.t\nu.go", "db.gen.c1\xc2\x9b.go"},
       {"sh_]0_x_op.go", "sh_]0_x_op.gen.t_u.go", "db.gen.c1_.go"}},
      // The go command's rule for the files of a module: ASCII letters,
      // digits, blank and !#$%&()+,-.=@[]^_{}~, and letters beyond ASCII.
      {"characters a module cannot hold",
       {"db.gen.it's.go", "db.gen.star*x.go", "db.gen.q\"uote.go", "db.gen.semi;colon.go", "db.gen.back`tick.go",
        "db.gen.pipe|x.go", "db.gen.lt<gt>.go", "db.gen.qm?.go", "db.gen.colon:x.go"},
       {"db.gen.it_s.go", "db.gen.star_x.go", "db.gen.q_uote.go", "db.gen.semi_colon.go", "db.gen.back_tick.go",
        "db.gen.pipe_x.go", "db.gen.lt_gt_.go", "db.gen.qm_.go", "db.gen.colon_x.go"}},
      {"every other character a module can hold stays",
       {"db.gen.a !#$%&()+,-.=@[]^_{}~z.go", "db.gen.Ωμέγα.go", "db.gen.ǅ.go", "数据库.gen.表.go"},
       {"db.gen.a !#$%&()+,-.=@[]^_{}~z.go", "db.gen.Ωμέγα.go", "db.gen.ǅ.go", "数据库.gen.表.go"}},
      // Combining marks, digits, symbols, spaces and format characters
      // beyond ASCII are no letters; each bad byte is a character of its own.
      {"non-letters beyond ASCII and bad bytes",
       {"db.gen.Cafe\u0301.go", "db.gen.\u0663\u00B2.go", "db.gen.\u20AC5.go", "db.gen.a\u00A0b\u3000c.go",
        "db.gen.x\u200Dy.go", "db.gen.z\xff\xfe.go", "db.gen.v\xc3(.go"},
       {"db.gen.Cafe_.go", "db.gen.__.go", "db.gen._5.go", "db.gen.a_b_c.go", "db.gen.x_y.go", "db.gen.z__.go",
        "db.gen.v_(.go"}},
      // Windows keeps these names for its devices, whatever follows the
      // first dot and in any case.
      {"a database named like a device", {"aux.go", "gen.base.go", "aux.gen.aux.go", "aux.gen.t.go"},
       {"aux_.go", "gen.base.go", "aux_.gen.aux.go", "aux_.gen.t.go"}},
      {"device names", {"CON.go", "prn.go", "Nul.go", "com1.go", "COM9.go", "lPt1.go", "lpt9.x.go", "con..go"},
       {"CON_.go", "prn_.go", "Nul_.go", "com1_.go", "COM9_.go", "lPt1_.go", "lpt9_.x.go", "con_..go"}},
      {"names near a device name stay",
       {"auxx.go", "com0.go", "com10.go", "lpt.go", "con_x.go", "db.gen.con.go", "xaux.go", "aux_.go"},
       {"auxx.go", "com0.go", "com10.go", "lpt.go", "con_x.go", "db.gen.con.go", "xaux.go", "aux_.go"}},
      {"a database named like the base file", {"gen.base.go", "gen.base.go", "gen.base.gen.t.go"},
       {"gen.base.go", "gen.base_.go", "gen.base.gen.t.go"}},
      {"tables whose names clean alike", {"db.gen.a/b.go", "db.gen.a\\b.go", "db.gen.a_b.go", "db.gen.a_b_.go"},
       {"db.gen.a_b.go", "db.gen.a_b_.go", "db.gen.a_b__.go", "db.gen.a_b___.go"}},
      {"names that differ in case", {"db.gen.Node.go", "db.gen.node.go", "db.gen.NODE.go", "db.gen.node_.go"},
       {"db.gen.Node.go", "db.gen.node_.go", "db.gen.NODE__.go", "db.gen.node___.go"}},
      // Unicode simple case folding, as the go tool compares: É/é, the
      // Kelvin sign and k, the three sigmas; bad bytes all become "_".
      {"case beyond ASCII",
       {"db.gen.É.go", "db.gen.é.go", "db.gen.k.go", "db.gen.\u212A.go", "db.gen.Σσ.go", "db.gen.ςΣ.go",
        "db.gen.a\xff.go", "db.gen.a\xfe.go", "db.gen.İ.go", "db.gen.i.go"},
       {"db.gen.É.go", "db.gen.é_.go", "db.gen.k.go", "db.gen.\u212A_.go", "db.gen.Σσ.go", "db.gen.ςΣ_.go",
        "db.gen.a_.go", "db.gen.a__.go", "db.gen.İ.go", "db.gen.i.go"}},
      {"a configured model-file name stays as written", {"../m_test.go", "gen.base.go", "../m_test.gen.t.go"},
       {"../m_test.go", "gen.base.go", "X.._m_test.gen.t.go"}, 1},
      {"a later name yields to a configured one", {"shop.gen.user.go", "gen.base.go", "shop.gen.user.go"},
       {"shop.gen.user.go", "gen.base.go", "shop.gen.user_.go"}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = OutputFileNames(c.in, c.kept);
    EXPECT_EQ(c.want, got) << c.why;
    ExpectSettled(got, c.kept, c.why);
  }
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

bool WholeUTF8(const std::string& s) {
  for (size_t i = 0; i < s.size(); i += mg::utf8::Decode(s, i).len) {
    if (!mg::utf8::Decode(s, i).valid) return false;
  }
  return true;
}

TEST(OutputFileNames, LongNamesAreCutAndKeptApart) {
  const std::string t300 = Repeat("t", 300);
  const std::string db40 = Repeat("数据库名称", 8);  // 40 characters, 120 bytes
  const std::string tab45 = Repeat("员工信息表", 9);  // 45 characters, 135 bytes
  const std::string at255 = "db.gen." + Repeat("x", 245) + ".go";
  const std::vector<std::string> in = {
      db40 + ".go",  at255,
      "db.gen." + t300 + "a.go", "db.gen." + t300 + "b.go",                         // apart by the hash
      "db.gen.a/" + t300 + ".go", "db.gen.a_" + t300 + ".go",                       // alike once cleaned
      "db.gen.N" + t300 + ".go", "db.gen.n" + t300 + ".go",                         // apart in case only
      db40 + ".gen." + tab45 + ".go", db40 + ".gen." + tab45.substr(3) + "甲.go",  // cut inside a character, apart past it
      Repeat("x_windows", 30) + ".go",
  };
  const std::vector<std::string> got = OutputFileNames(in, 0);
  ExpectSettled(got, 0, "long names");
  ASSERT_EQ(in.size(), got.size());
  EXPECT_EQ(in[0], got[0]);
  EXPECT_EQ(in[1], got[1]);  // exactly 255 bytes: not cut
  // A cut name: the start of the cleaned name, cut on a character boundary
  // no further than needed, then "_", eight hex digits and ".go".
  static const RE2 cutName("(.*)_[0-9a-f]{8}\\.go");
  for (size_t i = 2; i < got.size(); ++i) {
    std::string start;
    ASSERT_TRUE(RE2::FullMatch(got[i], cutName, &start)) << got[i];
    EXPECT_TRUE(WholeUTF8(got[i])) << got[i];
    EXPECT_GE(got[i].size(), kMaxFileNameBytes - 2) << got[i];
    const std::string cleaned = i == 4 ? "db.gen.a_" + t300 : in[i];
    EXPECT_EQ(cleaned.substr(0, start.size()), start) << got[i];
  }
  EXPECT_EQ(kMaxFileNameBytes, got[2].size());
  // The same input gives the same names: the hash is of the name alone.
  EXPECT_EQ(got, OutputFileNames(in, 0));
}

// A module folder holding an empty Go file of each name.
struct GoFolder {
  mg::testsupport::TempDir dir{"mg-gofiles"};
  explicit GoFolder(const std::vector<std::string>& names) {
    mg::testsupport::WriteFile(dir / "go.mod", "module example.com/names\n\ngo 1.19\n");
    for (const std::string& n : names) mg::testsupport::WriteFile(dir / n, "package names\n");
  }
  std::pair<int, std::string> Go(const std::string& commands) const {
    return mg::testsupport::Shell(mg::testsupport::GoShell(dir.path()) + commands);
  }
};

// The rules are the go tool's own: over names that it treats in every way,
// GoBuildsEverywhere is true exactly for those that `go list` counts among
// the package's files for every system and architecture that it can build.
// ("wasip1", a port newer than this go tool, is left out here.)
TEST(OutputFileNames, GoToolAgrees) {
  const std::vector<std::string> names = {
      "a.go",           "linux.go",        "a_test.go",        "_a.go",             ".a.go",
      "a_linux.go",     "a_amd64.go",      "a_linux_amd64.go", "a_windows_test.go", "a_386_test.go",
      "a_hurd.go",      "a_zos.go",        "a_armbe.go",       "a_nacl.go",         "a_test_linux.go",
      "a_linux_x.go",   "b_Linux.go",      "a.b_linux.go",     "a_x.b_linux.go",    "a_linux.gen.t.go",
      "a_android.go",   "a_illumos.go",    "a_ios_arm64.go",   "a_js_wasm.go",      "c_test_.go",
      "c_linux_.go",    "c_linux_.gen.go", "X_a.go",           "X.a.go",            "a__.go",
  };
  const GoFolder folder(names);
  const auto [status, out] = folder.Go(mg::testsupport::GoListEveryPlatform("{{join .GoFiles \",\"}}"));
  ASSERT_EQ(0, status) << out;
  // How many of the listings hold each name.
  std::map<std::string, size_t> held;
  size_t listings = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line); ++listings) {
    std::istringstream files(line);
    for (std::string f; std::getline(files, f, ',');) ++held[f];
  }
  ASSERT_GT(listings, 10u) << out;
  for (const std::string& n : names) {
    EXPECT_EQ(held[n] == listings, GoBuildsEverywhere(n)) << n << " is built in " << held[n] << " of " << listings;
  }
}

// The go tool refuses a package whose file names are alike ignoring case
// (by Unicode simple folding); the settled names never are.
TEST(OutputFileNames, GoToolSeesNoCaseCollision) {
  const std::vector<std::string> names = {"n.gen.Node.go", "n.gen.node.go", "n.gen.É.go", "n.gen.é.go",
                                          "n.gen.k.go",    "n.gen.\u212A.go", "n.gen.Σσ.go", "n.gen.ςΣ.go",
                                          "n.gen.a\xff.go", "n.gen.a\xfe.go"};
  for (size_t i = 0; i < names.size(); i += 2) {
    const GoFolder raw({names[i], names[i + 1]});
    const auto [status, out] = raw.Go("go list .");
    EXPECT_NE(std::string::npos, out.find("case-insensitive file name collision")) << names[i] << "\n" << out;
  }
  const GoFolder settled(OutputFileNames(names, 0));
  const auto [status, out] = settled.Go("go list -f '{{len .GoFiles}}' .");
  EXPECT_EQ(0, status) << out;
  EXPECT_EQ(std::to_string(names.size()) + "\n", out);
}

}  // namespace
