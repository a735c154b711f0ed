// Unit tests of the Win32 layer's file system side: Windows paths over
// POSIX, the DLL search, wildcard search and the file calls.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "win32_internal.h"

namespace fs = std::filesystem;

namespace {

// Runs the Win32 file, DLL and wildcard search calls against a real temporary folder tree and
// checks the outcome through std::filesystem, dlopen and plain streams. LayerTest builds the tree
// and maps it as a drive through environment variables; LibraryTest adds copies of a fixture
// library that reports its own path, and FindTest adds a folder to search. The tests share
// process-wide state: the environment, the current folder, the DLL directory and the loaded
// modules. SetUp resets the first three, but libraries loaded through LoadLibrary stay loaded, so
// a new test that loads one needs a file name no other test has loaded.
void Write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Resolves symbolic links, so two spellings of one file compare equal even where the temporary
// folder is reached through a link. The path must exist: fs::canonical throws otherwise.
std::string Canonical(const fs::path& path) { return fs::canonical(path); }

// A temporary folder mapped as drive D:, the current folder inside it at
// D:\cur, and no other drive or module override, as the host starts.
class LayerTest : public ::testing::Test {
 protected:
  // The order matters: the old current folder is saved before the move into the new tree, and
  // drive D: is set after the loop that clears the drive letters.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "win32-XXXXXX");
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, and root_ can be
    // taken only after it.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root_ = pattern;
    saved_cwd_ = fs::current_path();
    // Drops mappings inherited from the caller's shell as well as those an earlier test set, such
    // as E: or F:, which would otherwise change the drive that a path is shown on.
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
      unsetenv(("WIN32_LAYER_DRIVE_" + std::string(1, drive)).c_str());
    }
    unsetenv("WIN32_LAYER_MODULE_PATH");
    setenv("WIN32_LAYER_DRIVE_D", root_.c_str(), 1);
    fs::create_directory(root_ / "cur");
    fs::current_path(root_ / "cur");
    // The DLL directory lives in the process, not the fixture; null brings back the search that
    // includes the current folder.
    SetDllDirectoryA(nullptr);
  }
  // The process leaves the tree before it is removed. If it stayed, its current folder would be
  // gone and the next SetUp's fs::current_path() would throw.
  void TearDown() override {
    SetDllDirectoryA(nullptr);
    fs::current_path(saved_cwd_);
    fs::remove_all(root_);
  }
  // The POSIX folder behind D:, spelled as mkdtemp gave it and not resolved; comparisons with a
  // loaded file's path or with getcwd go through Canonical.
  fs::path root_;
  fs::path saved_cwd_;
};

std::string PosixOf(const char* windowsPath) {
  std::string posix;
  return win32_layer::ToPosixPath(windowsPath, &posix) ? posix : "<none>";
}

// Relative input stays relative: a\b/c becomes a/b/c. A drive without a backslash depends on the
// current folder, here D:\cur: D:x becomes x, but Z:x starts at Z:'s root and gives /x. A leading
// backslash alone takes the current drive. In D:\Apps\..\..\..\x the first ".." removes Apps and
// the other two have nothing left to remove, so the result is x in D:'s folder.
TEST_F(LayerTest, WindowsPathsNamePosixPlaces) {
  const std::string d = root_.string();
  const struct {
    const char* windows;
    std::string posix;
  } cases[] = {
      {"Z:\\home\\a\\b", "/home/a/b"},
      {"z:/home//a/./b\\", "/home/a/b"},
      {"Z:\\..\\etc", "/etc"},
      {"D:\\", d},
      {"d:\\Apps\\x.dll", d + "/Apps/x.dll"},
      {"D:\\Apps\\..\\..\\..\\x", d + "/x"},  // never above the drive's root
      {"a\\b/c", "a/b/c"},
      {"D:x", "x"},  // the current folder is on D:
      {"Z:x", "/x"},
      {"\\x", d + "/x"},
      {"Z:\\B\xFCro",
       "/B\xC3\xBC"
       "ro"},
      {"E:\\x", "<none>"},  // unmapped
      {"\\\\server\\share", "<none>"},
      {"Z:\\a*.png", "<none>"},
      {"", "<none>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PosixOf(c.windows), c.posix) << c.windows;
}

TEST_F(LayerTest, PosixPathsShowAsWindowsPaths) {
  const std::string d = root_.string();
  fs::create_directories(root_ / "Apps" / "x");
  // E: lies inside D:'s folder, so two drives fit the same path and the longer mapping must win.
  // The trailing slash checks that a mapping written that way still matches.
  setenv("WIN32_LAYER_DRIVE_E", (d + "/Apps/").c_str(), 1);
  // With a root of /tmp/win32-ab this is Z:\tmp\win32-abx\y. A plain prefix comparison would
  // wrongly put it on D:, so a match must end at a folder boundary.
  std::string sibling = "Z:" + d + "x\\y";
  std::replace(sibling.begin(), sibling.end(), '/', '\\');
  const struct {
    std::string posix;
    std::string windows;
  } cases[] = {
      {"/", "Z:\\"},
      {"/home/a/b", "Z:\\home\\a\\b"},
      {d, "D:\\"},
      {d + "/cur", "D:\\cur"},
      {d + "x/y", sibling},  // a longer name beside D:'s folder is not on D:
      {d + "/Apps/x", "E:\\x"},  // the most specific drive
      {"/B\xC3\xBCro", "Z:\\B\xFCro"},
      {"/\xE6\x97\xA5", "Z:\\?"},
      {"a/b", "a\\b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win32_layer::ToWindowsPath(c.posix), c.windows) << c.posix;
  }
}

TEST_F(LayerTest, ModuleFileNameIsTheHostAsWindowsNamesIt) {
  fs::path exe = fs::read_symlink("/proc/self/exe");
  // No mapped drive holds the test program yet, so it shows on Z:, the whole POSIX tree, with .exe
  // added to its real name.
  std::string expected = "Z:" + exe.string() + ".exe";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  char buffer[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, MAX_PATH), expected.size());
  EXPECT_STREQ(buffer, expected.c_str());

  // The mapping is changed between two calls in one process, so the layer has to read the
  // variables at the time of the call and not keep an earlier answer.
  setenv("WIN32_LAYER_DRIVE_D", exe.parent_path().c_str(), 1);
  GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  EXPECT_EQ(buffer, "D:\\" + exe.filename().string() + ".exe");

  // The override comes back exactly as written: nothing is appended, and the file it names does
  // not exist.
  setenv("WIN32_LAYER_MODULE_PATH", "D:\\Apps\\Caster\\caster.exe", 1);
  GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  EXPECT_STREQ(buffer, "D:\\Apps\\Caster\\caster.exe");
}

TEST_F(LayerTest, ModuleFileNameTruncatesToTheBuffer) {
  setenv("WIN32_LAYER_MODULE_PATH", "D:\\Apps\\caster.exe", 1);  // 18
  // The name has 18 characters. Size 18 holds 17 of them and the terminator, and returns 18; size
  // 19 holds the whole name and also returns 18. A result equal to the size therefore means the
  // name was cut, and even a cut name ends in a terminator.
  const struct {
    DWORD size;
    DWORD result;
    const char* text;
  } cases[] = {{5, 5, "D:\\A"},
               {18, 18, "D:\\Apps\\caster.ex"},
               {19, 18, "D:\\Apps\\caster.exe"}};
  for (const auto& c : cases) {
    char buffer[32];
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(LayerTest, CurrentDirectoryShowsItsDrive) {
  char buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 6u);
  EXPECT_STREQ(buffer, "D:\\cur");
  // A drive's root keeps its backslash, giving 3 characters, while a deeper folder such as D:\cur
  // has none at its end.
  fs::current_path(root_);
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 3u);
  EXPECT_STREQ(buffer, "D:\\");
  // getcwd names real folders; a drive mapped through a link still counts.
  fs::create_directory_symlink(root_ / "cur", root_ / "alias");
  // F: is set to the link, but getcwd will report the link's target. The layer must resolve the
  // mapping before comparing; then F: fits more closely than D: and the folder is F:'s root.
  setenv("WIN32_LAYER_DRIVE_F", (root_ / "alias").c_str(), 1);
  fs::current_path(root_ / "cur");
  GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, "F:\\");
  unsetenv("WIN32_LAYER_DRIVE_F");
  fs::current_path(root_);
  // Without D: only Z: is left. The expected text uses the resolved root because getcwd reports it
  // that way.
  unsetenv("WIN32_LAYER_DRIVE_D");
  std::string expected = "Z:" + Canonical(root_);
  std::replace(expected.begin(), expected.end(), '/', '\\');
  GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_EQ(buffer, expected);
}

// Unlike GetModuleFileNameA, this call never cuts the text. D:\cur needs 6 characters and a
// terminator, so sizes 0 and 6 return 7 and leave the buffer alone, while size 7 succeeds and
// returns 6, the length without the terminator.
TEST_F(LayerTest, CurrentDirectoryTooSmallGivesTheSizeNeeded) {
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 7u);
  EXPECT_EQ(GetCurrentDirectoryA(6, buffer), 7u);
  EXPECT_STREQ(buffer, "xxxxxxx");
  EXPECT_EQ(GetCurrentDirectoryA(7, buffer), 6u);
  EXPECT_STREQ(buffer, "D:\\cur");
}

// Folder names in UTF-8 with what the W calls and the A calls make of them:
// 1252 keeps ü, and has '?' for what it lacks.
const struct {
  const char* folder;
  std::u16string wide;
  // One '?' stands for one character, not for one UTF-16 unit or UTF-8 byte: the third folder is 4
  // bytes and 2 units but a single '?'.
  const char* ansi;
} kNonAnsiFolders[] = {
    {"\xE7\x94\xA8\xE6\x88\xB7", u"\u7528\u6237", "??"},
    {"B\xC3\xBCro \xCE\xA9", u"B\u00FCro \u03A9", "B\xFCro ?"},
    {"\xF0\x9D\x84\x9E", u"\U0001D11E", "?"},  // a surrogate pair
};

TEST_F(LayerTest, WideCallsKeepWhatTheCodePageLacks) {
  for (const auto& c : kNonAnsiFolders) {
    fs::create_directory(root_ / c.folder);
    fs::current_path(root_ / c.folder);
    WCHAR wide[MAX_PATH];
    char ansi[MAX_PATH];
    std::u16string folder = u"D:\\" + c.wide;
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, wide), folder.size()) << c.folder;
    EXPECT_EQ(std::u16string(wide), folder);
    GetCurrentDirectoryA(MAX_PATH, ansi);
    EXPECT_EQ(std::string(ansi), std::string("D:\\") + c.ansi);

    // The override variable holds UTF-8, so the W call can return characters that the A call has
    // to replace.
    std::string host = std::string("D:\\") + c.folder + "\\caster.exe";
    setenv("WIN32_LAYER_MODULE_PATH", host.c_str(), 1);
    // The 11 added units are the backslash and the 10 characters of caster.exe.
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, MAX_PATH), folder.size() + 11);
    EXPECT_EQ(std::u16string(wide), folder + u"\\caster.exe");
    GetModuleFileNameA(nullptr, ansi, MAX_PATH);
    EXPECT_EQ(std::string(ansi), std::string("D:\\") + c.ansi + "\\caster.exe");
  }
  // Without an override the host is named in full as well.
  unsetenv("WIN32_LAYER_MODULE_PATH");
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  // Larger than MAX_PATH, so that a test program built in a deep folder is not cut short here.
  WCHAR wide[4096];
  DWORD n = GetModuleFileNameW(nullptr, wide, 4096);
  EXPECT_EQ(win32_layer::Utf8FromWide(wide),
            win32_layer::Utf8WindowsPath(exe) + ".exe");
  EXPECT_EQ(n, std::u16string(wide).size());
}

// Sizes count UTF-16 units, not characters or UTF-8 bytes: D:\<U+1D11E>
// is 5 units, D:\用户\caster.exe 16.
TEST_F(LayerTest, WideBuffersCountUtf16Units) {
  fs::create_directory(root_ / "\xF0\x9D\x84\x9E");
  fs::current_path(root_ / "\xF0\x9D\x84\x9E");
  WCHAR buffer[8] = u"xxxxxxx";
  // The needed size counts the terminator: 3 units for D:\, 2 for the surrogate pair and 1 more
  // make 6.
  EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 6u);
  EXPECT_EQ(GetCurrentDirectoryW(5, buffer), 6u);
  EXPECT_EQ(std::u16string(buffer), u"xxxxxxx");
  EXPECT_EQ(GetCurrentDirectoryW(6, buffer), 5u);
  EXPECT_EQ(std::u16string(buffer), u"D:\\\U0001D11E");

  setenv("WIN32_LAYER_MODULE_PATH", "D:\\\xE7\x94\xA8\xE6\x88\xB7\\caster.exe",
         1);
  // Size 5 leaves room for 4 units, so the cut falls between the two folder characters; size 16
  // loses just the last letter, and 17 fits the full name.
  const struct {
    DWORD size;
    DWORD result;
    std::u16string text;
  } cases[] = {{5, 5, u"D:\\\u7528"},
               {16, 16, u"D:\\\u7528\u6237\\caster.ex"},
               {17, 16, u"D:\\\u7528\u6237\\caster.exe"}};
  for (const auto& c : cases) {
    WCHAR name[32];
    EXPECT_EQ(GetModuleFileNameW(nullptr, name, c.size), c.result) << c.size;
    EXPECT_EQ(std::u16string(name), c.text);
  }
}

// Copies of the fixture library, which names the file it was loaded from.
class LibraryTest : public LayerTest {
 protected:
  // The fixture lies beside the test program, which is the host folder that a bare-name search
  // tries first.
  static std::string Fixture() {
    return fs::read_symlink("/proc/self/exe").parent_path() /
           "win32_fixture.dll";
  }
  // Makes a real copy because the loader treats links to one file as the same library, which would
  // hide which place was chosen. fs::copy_file throws if the target exists, so a name can be
  // placed only once in a folder.
  void Place(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    fs::copy_file(Fixture(), folder / name);
  }
  // The file that a module came from, or "" for no module.
  static std::string Origin(HMODULE module) {
    if (module == nullptr) return "";
    // Through void (*)(), the type that casts to any other without a warning.
    auto origin =
        reinterpret_cast<const char* (*)()>(reinterpret_cast<void (*)()>(
            GetProcAddress(module, "Win32FixtureOrigin")));
    return origin != nullptr ? Canonical(origin()) : "?";
  }
};

TEST_F(LibraryTest, BareNameSearchesHostFolderThenCurrentFolder) {
  Place(root_ / "cur", "probe_cwd.dll");
  // A decoy: the host folder holds a library of this name too, and that one must win.
  Place(root_ / "cur", "win32_fixture.dll");
  EXPECT_EQ(Origin(LoadLibraryA("probe_cwd.dll")),
            Canonical(root_ / "cur/probe_cwd.dll"));
  EXPECT_EQ(Origin(LoadLibraryA("probe_cwd")),  // .dll is implied
            Canonical(root_ / "cur/probe_cwd.dll"));
  EXPECT_EQ(Origin(LoadLibraryA("win32_fixture.dll")), Canonical(Fixture()));
  EXPECT_EQ(LoadLibraryA("probe_missing.dll"), nullptr);
  // Once loaded, the name is that library, wherever the search would go.
  Place(root_ / "other", "probe_cwd.dll");
  // The current folder now holds a different probe_cwd.dll, so a fresh search would find the wrong
  // copy. The upper-case request also shows that loaded names are compared without regard to case.
  fs::current_path(root_ / "other");
  EXPECT_EQ(Origin(LoadLibraryA("PROBE_CWD.DLL")),
            Canonical(root_ / "cur/probe_cwd.dll"));
}

TEST_F(LibraryTest, DllDirectoryReplacesTheCurrentFolder) {
  Place(root_ / "cur", "probe_a.dll");
  Place(root_ / "cur", "probe_b.dll");
  Place(root_ / "lib", "probe_a.dll");
  // Another decoy: even with a DLL directory set, the host folder still comes first.
  Place(root_ / "lib", "win32_fixture.dll");
  EXPECT_TRUE(SetDllDirectoryA("D:\\lib"));
  EXPECT_EQ(Origin(LoadLibraryA("probe_a.dll")),
            Canonical(root_ / "lib/probe_a.dll"));
  // probe_b.dll exists only in the current folder, which is not searched while a DLL directory is
  // set.
  EXPECT_EQ(LoadLibraryA("probe_b.dll"), nullptr);
  EXPECT_EQ(Origin(LoadLibraryA("win32_fixture.dll")), Canonical(Fixture()));
  SetDllDirectoryA("");
  EXPECT_EQ(Origin(LoadLibraryA("probe_b.dll")),
            Canonical(root_ / "cur/probe_b.dll"));
}

// The ANSI calls reach no folder whose name the code page lacks; the wide
// ones reach it by a bare name through the DLL folder, or by a path.
TEST_F(LibraryTest, WideNamesReachFoldersTheCodePageLacks) {
  int i = 0;
  for (const auto& c : kNonAnsiFolders) {
    // Names of their own: a loaded name would answer without a search.
    std::string n = std::to_string(i++);
    std::u16string w(n.begin(), n.end());
    fs::path lib = root_ / c.folder / "lib";
    Place(lib, "probe_ansi" + n + ".dll");
    Place(lib, "probe_wide" + n + ".dll");
    Place(lib, "probe_path" + n + ".dll");
    SetDllDirectoryA((std::string("D:\\") + c.ansi + "\\lib").c_str());
    EXPECT_EQ(LoadLibraryA(("probe_ansi" + n + ".dll").c_str()), nullptr)
        << c.folder;

    std::u16string folder = u"D:\\" + c.wide + u"\\lib";
    EXPECT_TRUE(SetDllDirectoryW(folder.c_str()));
    EXPECT_EQ(Origin(LoadLibraryW((u"probe_wide" + w + u".dll").c_str())),
              Canonical(lib / ("probe_wide" + n + ".dll")));
    // One module list for both: the A call knows the name now.
    EXPECT_EQ(Origin(LoadLibraryA(("PROBE_WIDE" + n).c_str())),
              Canonical(lib / ("probe_wide" + n + ".dll")));
    // With the DLL directory cleared, the next load can succeed only through the full path.
    SetDllDirectoryW(nullptr);
    EXPECT_EQ(
        Origin(LoadLibraryW((folder + u"\\probe_path" + w + u".dll").c_str())),
        Canonical(lib / ("probe_path" + n + ".dll")));
  }
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(LoadLibraryW(u""), nullptr);
}

TEST_F(LibraryTest, PathNamesLoadThatFileOnly) {
  Place(root_ / "lib", "p1.dll");
  Write(root_ / "lib/text.dll", "not a library");
  std::string zPath = "Z:" + (root_ / "lib/p1.dll").string();
  // The order of rows matters: p1.dll is already loaded when D:\p1.dll is tried, so its failure
  // shows that a path is never answered from the list of loaded names. text.dll exists but is no
  // library, and E: is unmapped.
  const struct {
    std::string name;
    bool loads;
  } cases[] = {{"D:\\lib\\p1.dll", true},  {zPath, true},
               {"..\\lib\\p1", true},      {"D:\\p1.dll", false},
               {"E:\\lib\\p1.dll", false}, {"D:\\lib\\text.dll", false}};
  for (const auto& c : cases) {
    std::string expected = c.loads ? Canonical(root_ / "lib/p1.dll") : "";
    EXPECT_EQ(Origin(LoadLibraryA(c.name.c_str())), expected) << c.name;
  }
  // A loaded library answers to its bare name; a path still loads its file.
  EXPECT_EQ(Origin(LoadLibraryA("p1")), Canonical(root_ / "lib/p1.dll"));
  Place(root_ / "deep/lib", "p1.dll");
  fs::create_directories(root_ / "deep/cur");
  // From deep/cur, ..\lib\p1.dll means deep/lib/p1.dll, a second file with the name of a loaded
  // one; the path must win over that name.
  fs::current_path(root_ / "deep/cur");
  EXPECT_EQ(Origin(LoadLibraryA("..\\lib\\p1.dll")),
            Canonical(root_ / "deep/lib/p1.dll"));
  HMODULE module = LoadLibraryA("D:\\lib\\p1.dll");
  EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
  // A null module has to be refused before it reaches dlsym, where a null handle means a search
  // through the global scope.
  EXPECT_EQ(GetProcAddress(nullptr, "Win32FixtureOrigin"), nullptr);
}

// A library that the host loaded and then lets go of, as a host does with
// an addon when the thread that loaded it ends: the references that
// GetModuleHandleExA counted, or its pin, keep it loaded.
TEST_F(LibraryTest, ModuleHandlesCountAndPinReferences) {
  // The host's dlopen counts one reference. counted.dll gets a second from the call, so one
  // dlclose leaves it loaded and two, as for counted_twice.dll, unload it. The unchanged flag adds
  // none, so a single dlclose is enough. A pinned library survives even three.
  const struct {
    const char* name;
    DWORD flags;
    int closes;  // the host's dlclose, and then as many more
    bool loaded;
  } cases[] = {
      {"counted.dll", GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, 1, true},
      {"counted_twice.dll", GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, 2, false},
      {"unchanged.dll",
       GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
       1, false},
      {"pinned.dll",
       GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
       3, true},
  };
  for (const auto& c : cases) {
    Place(root_ / "lib", c.name);
    std::string path = (root_ / "lib" / c.name).string();
    void* host = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(host, nullptr) << c.name;
    HMODULE module = nullptr;
    // With the from-address flag the name argument is not text but an address inside the wanted
    // module, here that of its exported function.
    EXPECT_TRUE(GetModuleHandleExA(
        c.flags, static_cast<LPCSTR>(dlsym(host, "Win32FixtureOrigin")),
        &module))
        << c.name;
    EXPECT_EQ(static_cast<void*>(module), host) << c.name;
    for (int i = 0; i < c.closes; ++i) dlclose(host);
    // RTLD_NOLOAD finds the library only if it is still loaded and never loads it anew. A hit adds
    // a reference, which is why it is closed again below.
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still != nullptr, c.loaded) << c.name;
    if (still != nullptr) dlclose(still);
  }
  // By the name that LoadLibraryA loaded it under; pin and unchanged count
  // do not go together; an address in no module names none.
  HMODULE loaded = LoadLibraryA("D:\\lib\\counted.dll");
  HMODULE module = nullptr;
  EXPECT_TRUE(GetModuleHandleExA(0, "COUNTED", &module));
  EXPECT_EQ(module, loaded);
  // module still holds the handle found above, so the null check after this call shows that a
  // failure clears the output.
  EXPECT_FALSE(GetModuleHandleExA(0, "never_loaded.dll", &module));
  EXPECT_EQ(module, nullptr);
  int local = 0;
  // The address is a valid one in the test program, so the failure comes from the flags alone.
  EXPECT_FALSE(GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN |
          GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&Canonical), &module));
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                  reinterpret_cast<LPCSTR>(&local), &module));
  EXPECT_EQ(module, nullptr);
}

// A folder of icons as the bridge leaves them, under D:\icons.
class FindTest : public LayerTest {
 protected:
  // The base SetUp must run first, since it creates root_. The search folder then becomes the
  // current one, so bare patterns such as 1*.png have something to find.
  void SetUp() override {
    LayerTest::SetUp();
    fs::create_directories(root_ / "icons/sub");
    for (const char* name :
         {"11.png", "12.png", "13.png", "2.PNG", "readme", "B\xC3\xBCro.txt",
          "\xE6\x97\xA5.txt", "a\\b.png"}) {
      // A file's content is its own name, so its size is known: readme has 6 bytes.
      Write(root_ / "icons" / name, name);
    }
    fs::current_path(root_ / "icons");
  }
  // The names that a whole search returns, or the errno of a failed start.
  static std::vector<std::string> Names(const char* pattern) {
    _finddata_t data;
    errno = 0;
    intptr_t handle = _findfirst(pattern, &data);
    if (handle == -1) return {"errno " + std::to_string(errno)};
    std::vector<std::string> names;
    do {
      names.push_back(data.name);
    } while (_findnext(handle, &data) == 0);
    // ENOENT sets the normal end of a search apart from one broken off by another error.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findclose(handle), 0);
    return names;
  }
};

TEST_F(FindTest, PatternsMatchAsOnWindows) {
  using List = std::vector<std::string>;
  // The order is part of the check: entries are sorted by their converted names. The name shown as
  // ?.txt starts with byte E6 on disk but sorts as '?', after the digits and before the capitals.
  const List all = {".",      "..",    "11.png", "12.png",
                    "13.png", "2.PNG", "?.txt",  "B\xFCro.txt",
                    "readme", "sub"};  // never the name holding a '\'
  const List ones = {"11.png", "12.png", "13.png"};
  const List none = {"errno " + std::to_string(ENOENT)};
  // *.* also matches names without a dot, such as readme and sub, and a '?' takes exactly one
  // character. Case is ignored beyond ASCII too: DC matches FC in B\xDCRO. No match, a missing
  // folder, an unmapped drive and a pattern with no name part all end in ENOENT.
  const struct {
    const char* pattern;
    List names;
  } cases[] = {
      {"D:\\icons\\1*.png", ones},
      {"D:/icons/1?.png", ones},
      {"..\\icons\\1*.PNG", ones},  // a relative folder, any case
      {"1*.png", ones},
      {"*.png", {"11.png", "12.png", "13.png", "2.PNG"}},
      {"?.png", {"2.PNG"}},
      {"*", all},
      {"*.*", all},
      {"read*.*", {"readme"}},
      {"b\xDCRO.*", {"B\xFCro.txt"}},
      {"*.bmp", none},
      {"D:\\none\\*", none},
      {"E:\\icons\\*", none},
      {"D:\\icons\\", none},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
}

TEST_F(FindTest, EntriesCarryAttributesAndSizes) {
  _finddata_t data;
  intptr_t handle = _findfirst("D:\\icons\\s*", &data);
  ASSERT_NE(handle, -1);
  // The folder reports 0x10 and size 0, whatever size the file system gives it; the plain file
  // further down reports 0x20 and its length in bytes.
  EXPECT_EQ(data.attrib, 0x10u);
  EXPECT_EQ(data.size, 0u);
  _findclose(handle);
  handle = _findfirst("D:\\icons\\readme", &data);
  ASSERT_NE(handle, -1);
  EXPECT_EQ(data.attrib, 0x20u);
  EXPECT_EQ(data.size, 6u);
  // Running out of entries does not close the search: the handle must still be closed once. After
  // that both a second close and a further step return -1.
  EXPECT_EQ(_findnext(handle, &data), -1);
  EXPECT_EQ(_findclose(handle), 0);
  EXPECT_EQ(_findclose(handle), -1);
  EXPECT_EQ(_findnext(handle, &data), -1);
}

TEST_F(FindTest, SearchesFromSeveralThreadsStayApart) {
  std::vector<std::future<bool>> runs;
  for (int t = 0; t < 4; ++t) {
    // If searches shared a position or a result list, the threads would take each other's entries
    // and some list would come out short or mixed.
    runs.push_back(std::async(std::launch::async, [] {
      bool same = true;
      for (int i = 0; i < 200; ++i) {
        same =
            same && Names("D:\\icons\\1*.png") ==
                        std::vector<std::string>{"11.png", "12.png", "13.png"};
      }
      return same;
    }));
  }
  // get() waits for its thread, so the searches are over before TearDown removes the folder.
  for (auto& run : runs) EXPECT_TRUE(run.get());
}

TEST_F(LayerTest, DeleteFileRemovesFilesOnly) {
  Write(root_ / "a.png", "x");
  Write(root_ / "cur/b.png", "x");
  fs::create_directory(root_ / "icons");
  EXPECT_TRUE(DeleteFileA("D:\\a.png"));
  EXPECT_FALSE(fs::exists(root_ / "a.png"));
  EXPECT_FALSE(DeleteFileA("D:\\a.png"));
  // A wildcard is refused as a path and is not expanded into the files it would match.
  EXPECT_FALSE(DeleteFileA("D:\\*.png"));
  EXPECT_FALSE(DeleteFileA("D:\\icons"));
  EXPECT_TRUE(fs::is_directory(root_ / "icons"));
  EXPECT_TRUE(DeleteFileA("b.png"));
  EXPECT_FALSE(fs::exists(root_ / "cur/b.png"));
}

TEST_F(LayerTest, MoveFileReplacesFilesOnly) {
  // The rows cover an existing target, a free one, relative names, a folder on either side, a
  // missing source and an unmapped drive. The last row has a valid source and a free target, so
  // only the missing flag can make it fail.
  const struct {
    const char* from;
    const char* to;
    DWORD flags;
    bool moved;
  } cases[] = {
      {"D:\\new.tmp", "D:\\old.png", MOVEFILE_REPLACE_EXISTING, true},
      {"D:\\new.tmp", "D:\\none.png", MOVEFILE_REPLACE_EXISTING, true},
      {"new.tmp", "..\\old.png", MOVEFILE_REPLACE_EXISTING, true},
      {"D:\\new.tmp", "D:\\icons", MOVEFILE_REPLACE_EXISTING, false},
      {"D:\\icons", "D:\\old.png", MOVEFILE_REPLACE_EXISTING, false},
      {"D:\\gone.tmp", "D:\\old.png", MOVEFILE_REPLACE_EXISTING, false},
      {"D:\\new.tmp", "E:\\old.png", MOVEFILE_REPLACE_EXISTING, false},
      {"D:\\new.tmp", "D:\\none.png", 0, false},  // unsupported
  };
  // Rebuilds the same tree for each row, since a successful move consumes new.tmp and may replace
  // old.png. The folder cur itself is kept because it is the process's current folder; only its
  // contents go.
  for (const auto& c : cases) {
    for (const fs::path& folder : {root_, root_ / "cur"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path() != root_ / "cur") fs::remove_all(entry.path());
      }
    }
    fs::create_directory(root_ / "icons");
    Write(root_ / "new.tmp", "new");
    Write(root_ / "cur/new.tmp", "new");
    Write(root_ / "old.png", "old");
    EXPECT_EQ(MoveFileExA(c.from, c.to, c.flags), c.moved ? TRUE : FALSE)
        << c.from << " " << c.to;
    std::string from = PosixOf(c.from);
    std::string to = PosixOf(c.to);
    if (c.moved) {
      std::ifstream in(to, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
      EXPECT_FALSE(fs::exists(from)) << c.from;
    } else {
      // A refused move must change nothing: the folder, the old content and the source are still
      // there.
      EXPECT_TRUE(fs::is_directory(root_ / "icons"));
      std::ifstream in(root_ / "old.png", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
      EXPECT_TRUE(fs::exists(root_ / "new.tmp"));
    }
  }
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST_F(LayerTest, FsopenOpensByWindowsPath) {
  FILE* file = _fsopen("D:\\B\xFCro.png", "wb", _SH_DENYNO);
  ASSERT_NE(file, nullptr);
  // The first byte lies outside ASCII; reading it back unchanged shows that the content is not
  // converted, although the file's name is.
  std::fputs("\x89PNG", file);
  std::fclose(file);
  std::ifstream in(root_ / "B\xC3\xBCro.png", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\x89PNG");
  // Cleared so that the ENOENT below must come from the failed open on the unmapped drive.
  errno = 0;
  EXPECT_EQ(_fsopen("E:\\x.png", "wb", _SH_DENYNO), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
