// The Debian package cpack makes of this build: the program, every generated asset,
// the icon and the desktop entry where desktops look, and the libraries it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/hosts/clinic_run.h"

namespace {

namespace fs = std::filesystem;
using host_tests::exitStatus;

using host_tests::slurp;

// The shell's own lookup answers through its exit status, 0 when the program is found; what it
// prints is thrown away.
bool onPath(const std::string& program) { return exitStatus("command -v " + program + " >/dev/null 2>&1") == 0; }

// Splits text into a set of whole lines without their newlines. Order and duplicates are lost, and
// empty text gives an empty set, so callers can only ask whether an exact line is present.
std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

TEST(DebianPackage, HoldsTheGameItsArtIconAndEntryAndNamesWhatItNeeds) {
    // A machine without the Debian tools skips the test instead of failing it.
    if (!onPath("dpkg-deb") || !onPath("dpkg-shlibdeps")) GTEST_SKIP() << "needs dpkg-deb and dpkg-shlibdeps";
    host_tests::ScratchFolder scratch("mmc_deb_");
    const fs::path& dir = scratch.path;
    // The -B option puts the package in the scratch folder, where the search below looks for it.
    // The log is kept so that a failure can show cpack's output.
    ASSERT_EQ(exitStatus("cpack --config " + host_tests::quoted(MMC_CPACK_CONFIG) + " -G DEB -B " + host_tests::quoted(dir) + " >" +
                         host_tests::quoted(dir / "cpack.log") + " 2>&1"),
              0)
        << slurp(dir / "cpack.log");
    // The package is found by its extension, so the test need not know its full file name. The
    // path stays empty if cpack left none.
    fs::path deb;
    for (const auto& f : fs::directory_iterator(dir))
        if (f.path().extension() == ".deb") deb = f.path();
    ASSERT_FALSE(deb.empty()) << slurp(dir / "cpack.log");

    // The file names alone, one a line.
    ASSERT_EQ(exitStatus("dpkg-deb --fsys-tarfile " + host_tests::quoted(deb) + " | tar -t >" + host_tests::quoted(dir / "files.txt")), 0);
    // The archive stores its paths with a leading "./", so the expected names below carry it too.
    const std::set<std::string> files = lines(slurp(dir / "files.txt"));
    for (const char* file : {"./usr/bin/molar-clinic", "./usr/share/applications/molar-meadow-clinic.desktop",
                             "./usr/share/icons/hicolor/256x256/apps/molar-meadow-clinic.png"})
        EXPECT_TRUE(files.contains(file)) << file;
    // Counted so that an empty asset folder fails the test rather than passing because the loop
    // had nothing to check.
    int assets = 0;
    for (const auto& f : fs::directory_iterator(MMC_BUILT_ASSET_DIR)) {
        if (f.path().filename() == ".generated") continue;  // the build's stamp stays behind
        ++assets;
        EXPECT_TRUE(files.contains("./usr/share/molar-meadow-clinic/assets/" + f.path().filename().string()))
            << f.path().filename();
    }
    EXPECT_GT(assets, 0);
    EXPECT_FALSE(files.contains("./usr/share/molar-meadow-clinic/assets/.generated"));

    ASSERT_EQ(exitStatus("dpkg-deb -f " + host_tests::quoted(deb) + " Depends >" + host_tests::quoted(dir / "depends.txt")), 0);
    const std::string depends = slurp(dir / "depends.txt");
    // A substring search, because the field is one comma-separated line in which a package may be
    // followed by a version condition.
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libcairo2", "libfreetype6", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

    // The entry starts the installed program and names the installed icon.
    ASSERT_EQ(exitStatus("dpkg-deb --fsys-tarfile " + host_tests::quoted(deb) + " | tar -xO ./usr/share/applications/molar-meadow-clinic.desktop >" +
                         host_tests::quoted(dir / "entry.desktop")),
              0);
    const std::set<std::string> entry = lines(slurp(dir / "entry.desktop"));
    // Whole lines are compared, so an Exec line with extra arguments would not match. Exec is a
    // bare name found through the PATH, and Icon has no folder or extension because desktops look
    // it up in the icon theme.
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=molar-clinic", "Icon=molar-meadow-clinic"})
        EXPECT_TRUE(entry.contains(line)) << line;
}

}  // namespace
