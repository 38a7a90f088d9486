// The Windows host layer's own rules, where Windows differs from POSIX: the device names that
// exist in every folder, the sharing of NIXOR.APP while a form has it open, and binary
// writing. Built only into the Windows test binary (run under Wine by make test-windows); the
// rules both systems share are tested by the common tests in the same binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "backends/headless/headless_device.h"
#include "host/app_file.h"
#include "host/folders.h"
#include "host/title_file.h"
#include "kit/graphics.h"
#include "kit/status.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;
constexpr int16_t kEga = 3;

class WindowsHostFiles : public test::TempDirTest {};

// Opening one of these would write to the null device, the console or a port (or wait on
// the console for keys); each is refused before it is opened, with the reason, and nothing
// of that name is created.
TEST_F(WindowsHostFiles, DeviceNamesAndFoldersAreRefusedAsApplicationFile) {
  fs::create_directory("sub");
  fs::create_directory("folder");
  for (const char* name : {"NUL", "nul", "CON", "con.txt", "NUL ", "sub\\NUL", "sub/aux.app",
                           "COM1", "LPT9", "CONOUT$", "\\\\.\\NUL", "folder"}) {
    SCOPED_TRACE(name);
    AppFile f;
    const Result<void> opened = f.open_for_append(name);
    ASSERT_FALSE(opened);
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(opened.error().text(), "Not an ordinary file");
    EXPECT_FALSE(f.write("lost"));
  }
  // Names that only look like devices are ordinary files.
  for (const char* name : {"NULL", "COM0", "CONSOLE.APP", "NIXOR.APP"}) {
    SCOPED_TRACE(name);
    AppFile f;
    const Result<void> opened = f.open_for_append(name);
    ASSERT_TRUE(opened) << opened.error().text();
    EXPECT_TRUE(f.write_line("kept"));
    f.close();
    EXPECT_EQ(test::read_file(name), "kept\r\n");
  }
}

TEST_F(WindowsHostFiles, PiecesAreAppendedAsBytesWithoutLineEndTranslation) {
  test::write_file("NIXOR.APP", std::string("old\n\x1a", 5));
  AppFile f;
  ASSERT_TRUE(f.open_for_append());
  ASSERT_TRUE(f.write("a\nb\r\n"));
  ASSERT_TRUE(f.write_line(std::string("\x82\xcd", 2)));
  f.close();
  EXPECT_EQ(test::read_file("NIXOR.APP"), std::string("old\n\x1a" "a\nb\r\n\x82\xcd\r\n", 14));
}

// While a form has the file open, others may read it and append to it, but not delete or
// rename it: the rest of the application can never go to a file that has lost the name.
TEST_F(WindowsHostFiles, AnOpenFileCanBeReadAndSharedButNotDeletedOrRenamed) {
  AppFile first, second;
  ASSERT_TRUE(first.open_for_append());
  ASSERT_TRUE(second.open_for_append());
  ASSERT_TRUE(first.write_line("one"));
  ASSERT_TRUE(second.write_line("two"));
  ASSERT_TRUE(first.write_line("three"));
  EXPECT_EQ(test::read_file("NIXOR.APP"), "one\r\ntwo\r\nthree\r\n");
  std::error_code ec;
  EXPECT_FALSE(fs::remove("NIXOR.APP", ec));
  fs::rename("NIXOR.APP", "OTHER.APP", ec);
  EXPECT_TRUE(ec);
  first.close();
  second.close();
  EXPECT_TRUE(fs::remove("NIXOR.APP"));
}

// The kit status of a failed load, Status::ok for a load that made the buffer.
Status status_of(const Result<void>& loaded) {
  return loaded ? Status::ok : loaded.error().kit_status().value();
}

TEST_F(WindowsHostFiles, TheTitleFileIsReadOnlyFromAnOrdinaryFile) {
  HeadlessDevice device;
  Graphics gfx(device);
  BufferDescriptor desc;
  fs::create_directory("NIXORAPP.OVL");
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEga)), Status::pcx_not_regular);
  for (const char* name : {"NUL", "CON", "CONIN$", "COM1", "nul.ovl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(status_of(load_pcx_file(gfx, 0, name, desc, kEga)), Status::pcx_not_regular);
  }
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "MISSING.OVL", desc, kEga)), Status::pcx_cannot_open);
  EXPECT_FALSE(desc.live);
  EXPECT_EQ(device.allocations(), 0);

  fs::copy_file(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL", "TITLE.OVL");
  EXPECT_TRUE(load_pcx_file(gfx, 0, "TITLE.OVL", desc, kEga));
  EXPECT_TRUE(desc.live);
  EXPECT_EQ(desc.max_x, 639);
}

// The zip puts the title picture beside the .exe: a start from another folder still finds it,
// and a file of that name in the current folder (even an odd one) comes first.
TEST_F(WindowsHostFiles, TheTitlePictureIsFoundInTheCurrentFolderElseBesideTheExe) {
  fs::create_directory("bin");
  const std::string exe = (fs::current_path() / "bin" / "nixorapp.exe").string();
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe), "NIXORAPP.OVL");
  test::write_file("bin/NIXORAPP.OVL", "picture");
  EXPECT_EQ(test::read_file(data_file("NIXORAPP.OVL", exe)), "picture");
  fs::create_directory("NIXORAPP.OVL");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe), "NIXORAPP.OVL");
}

TEST_F(WindowsHostFiles, DirMakesNixorInTheDocumentsFolderAndEntersIt) {
  const Result<std::string> folder = enter_user_folder();
  ASSERT_TRUE(folder) << folder.error().text();
  EXPECT_EQ(fs::path(*folder).filename(), "NIXOR");
  EXPECT_TRUE(fs::is_directory(*folder));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), *folder));
  fs::current_path(dir_);
  const Result<std::string> again = enter_user_folder();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *folder);  // an existing one is kept
  EXPECT_FALSE(enter_folder("no such folder"));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), *folder));
}

// The system takes a device name for a folder of that name in every folder: SetCurrentDirectory
// accepts "NUL", and every form would then fail with "The system cannot find the path
// specified". --dir refuses it with the cause, and the current folder stays.
TEST_F(WindowsHostFiles, ADeviceNameIsRefusedAsTheFolderToWorkIn) {
  const fs::path before = fs::current_path();
  for (const char* name : {"NUL", "nul", "CON", "PRN", "AUX", "COM1", "COM9", "LPT1", "LPT9",
                           "nul.txt", "CON.", "NUL ", "NUL\\", "NUL:", "C:\\Users\\NUL",
                           "sub/aux.dir", "\\\\.\\NUL", "COM\xc2\xb9"}) {
    SCOPED_TRACE(name);
    const Result<void> entered = enter_folder(name);
    ASSERT_FALSE(entered);
    EXPECT_EQ(entered.error().text(),
              "a device name (NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9), not a folder");
    EXPECT_EQ(fs::current_path(), before);
  }
  for (const char* name : {"NULL", "COM0", "CONSOLE", "LPT10", "nul-folder"}) {
    SCOPED_TRACE(name);
    fs::create_directory(name);
    ASSERT_TRUE(enter_folder(name));
    fs::current_path(before);
  }
}

}  // namespace
}  // namespace nixor
