// Link names, group names and web addresses; shell links that report their
// save; the group made in a scratch folder standing in for the Start menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ZKInstall.h"
#include "core/installer.h"
#include "core/paths.h"
#include "integration/shortcuts.h"
#include "platform/text.h"
#include "zktest/harness.h"

namespace {

// Writes a file, making its folder first.
void put(const std::string& path, const std::string& content) {
    zktest::makeDirs(path.substr(0, path.rfind('\\')));
    zktest::writeFile(path, content);
}

std::string field(const char* text, size_t cap) { return std::string(text, strnlen(text, cap)); }

TEST(LinkNames, EachNameIsOneComponent) {
    const struct {
        std::string name;
        const char* expected;  // the path in "C:\M", or "" when refused
    } cases[] = {
        {"Sky: Pirates?  ", "C:\\M\\Sky Pirates.lnk"},
        {"..", "C:\\M\\_.lnk"},
        {".", "C:\\M\\_.lnk"},
        {" . .", "C:\\M\\_.lnk"},
        {"", "C:\\M\\_.lnk"},
        {"..\\..\\StartUp\\Evil", "C:\\M\\....StartUpEvil.lnk"},
        {"C:\\Windows", "C:\\M\\CWindows.lnk"},
        {"Game...", "C:\\M\\Game.lnk"},
        {std::string(251, 'n'), "C:\\M\\" /* 5 + 251 + 4 = 260: refused */},
    };
    for (const auto& c : cases) {
        char out[260];
        bool fits = zk::linkFilePath("C:\\M", c.name.c_str(), ".lnk", out, sizeof out);
        if (strcmp(c.expected, "C:\\M\\") == 0) {
            EXPECT_FALSE(fits) << c.name;
            EXPECT_STREQ("", out);
        } else {
            EXPECT_TRUE(fits) << c.name;
            EXPECT_STREQ(c.expected, out) << c.name;
        }
    }
    // The start-menu folder takes the group and the product as one name each.
    char folder[260];
    zk::composeStartMenuFolder("C:\\Menu", "..", "..\\..\\Startup", folder);
    EXPECT_STREQ("C:\\Menu\\_\\....Startup", folder);
}

TEST(GroupNames, TheCheckOfTheStartMenuScreen) {
    const std::string longest(127, 'g');
    const struct {
        std::string name;
        const char* startup;
        bool valid;
    } cases[] = {
        {"Sky Games", "StartUp", true},  {longest, "StartUp", true},
        {longest + "g", "StartUp", false}, {"", "StartUp", false},
        {"startup games", "StartUp", false}, {"Start", "StartUp", true},
        {"Sky:Games", "StartUp", false}, {"Sky\\Games", "StartUp", false},
        {"Sky*", "StartUp", false},      {"..", "StartUp", false},
        {".", "StartUp", false},         {" .. ", "StartUp", false},
        {"Games.", "StartUp", true},
        // No Startup folder known: only the other rules apply.
        {"Sky Games", "", true},         {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, zk::isValidGroupName(c.name.c_str(), c.startup))
            << "'" << c.name << "' against '" << c.startup << "'";
}

TEST(WebAddress, SchemeKeptPrefixAddedBounded) {
    zk::CZKInstaller& s = zk::installer();
    const zk::CZKInstaller saved(s);
    s.m_supportFolder[0] = '\0';  // no Localization.ini
    const std::string longAddress(1100, 'w');
    const struct {
        std::string setting;
        std::string expected;
    } cases[] = {
        {"www.example.com/game", "http://www.example.com/game"},
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"svn+ssh://host/x", "svn+ssh://host/x"},
        {"1http://x", "http://1http://x"},
        {"mailto:team@example.com", "http://mailto:team@example.com"},
        {"", ""},
        {longAddress, "http://" + std::string(1023 - 7, 'w')},
    };
    for (const auto& c : cases) {
        zk::copyText(s.m_webURL, c.setting.c_str());
        char out[1024 + 16];
        memset(out, '#', sizeof out);
        zk::webAddress(s, out, 1024);
        EXPECT_EQ(c.expected, field(out, 1024)) << c.setting;
        EXPECT_EQ(std::string(16, '#'), std::string(out + 1024, 16)) << "wrote past 1024 bytes";
    }
    s = saved;
}

TEST(ShellLinks, TheAnswerIsTheSave) {
    zktest::ScratchDir dir("zklnk");
    put(dir / "target.exe", "x");
    const std::string longName = dir / (std::string(260 - dir.path().size() - 5, 'l') + ".lnk");
    const struct {
        std::string path;
        bool saved;
    } cases[] = {
        {dir / "plain.lnk", true},
        {dir / "no such folder\\x.lnk", false},
        {longName, false},  // 260 characters: a cut name would be another file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.saved, zk::createShellLink((dir / "target.exe").c_str(), c.path.c_str(),
                                               "d", nullptr, 0, nullptr, nullptr))
            << c.path;
        EXPECT_EQ(c.saved, zktest::exists(c.path)) << c.path;
    }
}

// A Start menu in a scratch folder, on a system that makes links.
class GroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zk::copyText(s.m_os, "Windows XP");
        zk::copyText(s.m_startMenuPath, (dir / "Menu\\Programs").c_str());
        zk::copyText(s.m_installFolder, (dir / "Game").c_str());
        zk::copyText(s.m_icon, "Bin\\game.ico");
        s.m_iconHasFolder = true;
        zk::copyText(s.m_executable, "game.exe");
        zk::copyText(s.m_productName, "Game");
        s.m_iconFolderBase[0] = '\0';
        s.m_debug = false;
        put(dir / "Game\\Bin\\game.exe", "x");
        for (const char* sentinel : {"Menu\\keep.lnk", "Menu\\Programs\\keep.lnk",
                                     "Menu\\Programs\\Group\\keep.lnk"})
            put(dir / sentinel, "sentinel");
    }
    void TearDown() override { s = saved; }

    zk::CZKInstaller& s = zk::installer();
    const zk::CZKInstaller saved{zk::installer()};
    zktest::ScratchDir dir{"zkgroup"};
};

TEST_F(GroupTest, OnlyAFolderInsideTheStartMenuIsEmptiedAndFilled) {
    // Folders as an earlier installation's registry entry may give them back.
    const struct {
        const char* folder;
        bool made;
    } cases[] = {
        {"Menu\\Programs\\Group\\Game", true},
        {"Menu\\Programs", false},
        {"Menu\\Programs\\Group\\..\\..", false},
        {"Menu\\Programs\\..", false},
        {"Menu\\ProgramsX\\Game", false},
    };
    for (const auto& c : cases) {
        zk::copyText(s.m_startMenuFolder, (dir / c.folder).c_str());
        zk::createStartMenuItems(s, "");
        EXPECT_EQ(c.made, zktest::exists(dir / c.folder + "\\Game.lnk")) << c.folder;
        for (const char* sentinel : {"Menu\\keep.lnk", "Menu\\Programs\\keep.lnk",
                                     "Menu\\Programs\\Group\\keep.lnk"})
            EXPECT_EQ("sentinel", zktest::readFile(dir / sentinel)) << c.folder;
    }
}

} // namespace
